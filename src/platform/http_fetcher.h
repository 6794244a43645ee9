#pragma once
// One GET of a URL, waiting with events processed. The history download uses it
// through the Fetcher interface so that tests can stand in for the network.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace pk {

struct FetchResult {
    bool ok = false;   // the whole body arrived with a 2xx status
    QByteArray body;   // empty unless ok
    QString error;     // why the transfer failed, for logs and tests
};

class Fetcher {
public:
    virtual ~Fetcher() = default;
    virtual FetchResult get(const QUrl& url) = 0;
};

// HTTP(S) over QtNetwork. The wait runs a local event loop, so the window stays
// responsive; callers disable what must not start a second transfer meanwhile.
class HttpFetcher : public Fetcher {
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxBytes = 16 * 1024 * 1024;

    // timeoutMs bounds the whole transfer, from the request to the last byte.
    explicit HttpFetcher(int timeoutMs = DefaultTimeoutMs, qint64 maxBytes = DefaultMaxBytes)
        : timeoutMs_(timeoutMs), maxBytes_(maxBytes) {}

    FetchResult get(const QUrl& url) override;

private:
    int timeoutMs_;
    qint64 maxBytes_;
};

} // namespace pk
