// The real transfer against an HTTP server on 127.0.0.1 that the test runs itself.

#include "history/attributes.h"
#include "history/download.h"
#include "history/window.h"
#include "platform/http_fetcher.h"
#include "support/scriptedprompt.h"
#include "platform/settings.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace pk;

namespace {

// Ways LocalServer can answer; Late waits 300 ms and then answers as Ok.
enum class Serve { Ok, NotFound, Silent, DeclaredTooLarge, StreamedTooLarge, Late };

// Answers every request after its header has arrived, the way `mode` says.
class LocalServer {
public:
    Serve mode = Serve::Ok;
    QByteArray body;
    // First line of a request whose header was complete, kept to check what the fetcher sent.
    QByteArray requestLine;

    LocalServer() {
        // Port 0 lets the system pick a free port, read back through serverPort().
        if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("cannot listen on 127.0.0.1");
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Bytes of one connection, shared by every call of its readyRead handler.
                auto received = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, received] {
                    // Answer only on the read that completes the header: had is already true once
                    // the blank line was seen, so body bytes or extra data never bring a second
                    // answer.
                    const bool had = received->contains("\r\n\r\n");
                    *received += s->readAll();
                    if (had || !received->contains("\r\n\r\n")) return;
                    requestLine = received->left(received->indexOf("\r\n"));
                    answer(s);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QUrl url() const { return QUrl(address() + QStringLiteral("/pelorapkhistory.txt")); }

private:
    void answer(QTcpSocket* s) {
        switch (mode) {
        case Serve::Ok:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
            break;
        case Serve::NotFound:
            // The 404 body is a valid 26-byte draw line, so a fetcher that ignored the status
            // would hand it back; the test expects an empty body.
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 26\r\nConnection: close\r\n\r\n2020001 01 02 03 04 05\r\n\r\n");
            s->disconnectFromHost();
            break;
        // Never answers, so the fetcher must end the wait on its own timeout.
        case Serve::Silent: break;
        case Serve::DeclaredTooLarge:
            // Declares 16 MiB + 1 bytes but sends only 1000 and leaves the connection open; the
            // transfer must end without ok.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(16 * 1024 * 1024 + 1) + "\r\n\r\n" +
                     QByteArray(1000, '1'));
            break;
        case Serve::StreamedTooLarge:
            // No length: the body ends when the connection closes.
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            // 16 MiB + 4096 bytes, past the size that bodyAtTheLimitArrives shows is still
            // accepted at exactly 16 MiB.
            s->write(QByteArray(16 * 1024 * 1024 + 4096, '7'));
            s->disconnectFromHost();
            break;
        case Serve::Late:
            // The timer is parented to the socket, so it goes with it; after 300 ms the mode turns
            // Ok and the same socket gets the normal answer.
            QTimer::singleShot(300, s, [this, s] {
                mode = Serve::Ok;
                answer(s);
            });
            break;
        }
    }
    QTcpServer server_;
};

} // namespace

class DownloadTest : public QObject {
    Q_OBJECT
private slots:
    void transfer_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::newRow("success") << int(Serve::Ok) << true;
        QTest::newRow("404") << int(Serve::NotFound) << false;
        QTest::newRow("timeout") << int(Serve::Silent) << false;
        QTest::newRow("declared too large") << int(Serve::DeclaredTooLarge) << false;
        QTest::newRow("streamed too large") << int(Serve::StreamedTooLarge) << false;
    }
    void transfer() {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        LocalServer server;
        server.mode = Serve(mode);
        server.body = "2020001 01 02 03 04 05\n";
        HttpFetcher fetcher(500);  // short, so the silent server ends the wait soon
        const FetchResult r = fetcher.get(server.url());
        QCOMPARE(r.ok, ok);
        // Every mode receives the request, so even a failure shows that a GET for the file path
        // went out.
        QCOMPARE(server.requestLine, QByteArray("GET /pelorapkhistory.txt HTTP/1.1"));
        if (ok) {
            QCOMPARE(r.body, server.body);
        } else {
            // A failure carries no body, not even the 404 one, and some error text.
            QVERIFY(r.body.isEmpty());
            QVERIFY(!r.error.isEmpty());
        }
    }

    void bodyAtTheLimitArrives() {
        LocalServer server;
        server.body = QByteArray(16 * 1024 * 1024, '5');
        // Exactly 16 MiB is accepted; the long timeout leaves room for the large body.
        const FetchResult r = HttpFetcher(20000).get(server.url());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.body.size(), 16 * 1024 * 1024);
    }

    void connectionRefused() {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        const FetchResult r = HttpFetcher(5000).get(QUrl(QStringLiteral("http://127.0.0.1:%1/pelorapkhistory.txt").arg(port)));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }

    void onlyHttpAddresses() {
        for (const QString& u : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x"), QString()}) {
            const FetchResult r = HttpFetcher(1000).get(QUrl(u));
            QVERIFY2(!r.ok, qPrintable(u));
        }
    }

    void eventsRunWhileWaiting() {
        LocalServer server;
        server.mode = Serve::Late;
        server.body = "2020001 01 02 03 04 05\n";
        bool ran = false;
        // The server lives in this thread, so get() must run the event loop while it waits: both
        // the server's delayed answer and this 20 ms timer need it.
        QTimer::singleShot(20, [&ran] { ran = true; });
        const FetchResult r = HttpFetcher(5000).get(server.url());
        QVERIFY(r.ok);
        QVERIFY(ran);
    }

    // 自动更新 from the server the setting names, down to the stored draws.
    void updateFromTheConfiguredServer() {
        QTemporaryDir dir;
        settings::setLocation(dir.filePath(QStringLiteral("settings.ini")));
        LocalServer server;
        // A header line and three draws; 2020001 is stored below, so only 2020002 and 2020003 are
        // new and the next issue is 2020004.
        server.body = "开奖公告\r\n2020001 03 08 15 19 22\r\n2020002 01 02 03 04 05\r\n2020003 06 07 09 10 11\r\n";
        // The setting holds only the base address; the request line check shows the file name was
        // appended.
        settings::setValue(QStringLiteral("network/historyServer"), server.address());
        test::TempDb t = test::TempDb::make();
        NumberAttributes a;
        QVERIFY(LoadNumberAttributes(t.db, a));
        t.addDraw(2020001, {3, 8, 15, 19, 22});
        HttpFetcher fetcher;
        ScriptedPrompt prompt;
        const EntryOutcome out = UpdateHistoryByDownload(t.db, a, nullptr, fetcher, prompt);
        QVERIFY(out.succeeded);
        QCOMPARE(out.nextIssue, 2020004);
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("已成功更新!")});
        QCOMPARE(server.requestLine, QByteArray("GET /pelorapkhistory.txt HTTP/1.1"));

        // A second pass against a 404 fails with the busy message and leaves the latest issue at
        // 2020003.
        server.mode = Serve::NotFound;
        const EntryOutcome failed = UpdateHistoryByDownload(t.db, a, nullptr, fetcher, prompt);
        QVERIFY(!failed.succeeded);
        QCOMPARE(prompt.texts().last(), QStringLiteral("服务器忙或网络链接断开,无法完成更新!"));
        QCOMPARE(GetLatestIssue(t.db), 2020003);
        // Undo the location set at the start, before dir is removed.
        settings::setLocation(QString());
    }
};

QTEST_GUILESS_MAIN(DownloadTest)
#include "download_test.moc"
