/*
 * Performs one GET that appears to block but runs a local event loop until the reply finishes. A
 * single-shot timer and the request's transfer timeout bound the wait, and the readyRead handler
 * collects the body as it arrives. The handlers share the timedOut and tooLarge flags through
 * giveUp, and finished quits the loop. After the loop, the flags, the reply's error and the HTTP
 * status become one FetchResult, checked in this order: timeout, size, transport error, non-2xx
 * status.
 */
#include "platform/http_fetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pk {

FetchResult HttpFetcher::get(const QUrl& url) {
    FetchResult result;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        result.error = QStringLiteral("not an http(s) address: %1").arg(url.toString());
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);  // also covers a silent server at the socket level
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;

    // The flag is set and the reply aborted only while the transfer is still running, so a timer
    // or header arriving after completion cannot mark a whole transfer as failed.
    auto giveUp = [&](bool& flag) {
        if (reply->isFinished()) return;
        flag = true;
        reply->abort();
    };
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { giveUp(timedOut); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        // With a known Content-Length over the limit, the transfer is dropped before any body is
        // read. A missing or unparsable header leaves known false, and the readyRead check applies
        // instead.
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes_) giveUp(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Read as it comes, so at most the limit plus one chunk is ever held.
        body += reply->readAll();
        if (body.size() > maxBytes_) giveUp(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    deadline.start(timeoutMs_);
    // A reply already finished is not waited for, since its finished signal has already gone.
    if (!reply->isFinished()) loop.exec();
    deadline.stop();

    // Data left after the last readyRead is read only for a transfer that was not abandoned. The
    // size is checked again because this last read can cross the limit.
    if (!tooLarge && !timedOut) body += reply->readAll();
    if (body.size() > maxBytes_) tooLarge = true;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The request's own transfer timeout shows only as OperationCanceledError with neither flag
    // set, so it is counted as a timeout too.
    if (!tooLarge && reply->error() == QNetworkReply::OperationCanceledError) timedOut = true;  // the request's own timeout
    if (timedOut) {
        result.error = QStringLiteral("no answer within %1 ms").arg(timeoutMs_);
    } else if (tooLarge) {
        result.error = QStringLiteral("body larger than %1 bytes").arg(maxBytes_);
    } else if (reply->error() != QNetworkReply::NoError && (status < 200 || status > 299)) {
        result.error = status ? QStringLiteral("HTTP status %1").arg(status) : reply->errorString();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (status < 200 || status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
    } else {
        result.ok = true;
        result.body = std::move(body);
    }
    delete reply;
    return result;
}

} // namespace pk
