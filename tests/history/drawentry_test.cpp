/*
 * Follows a draw from text or typed boxes into the 历史记录 table. The steps covered are normalisation
 * and parsing, validation of hand-typed input, storing through SaveDrawRecord and EnterDrawByHand,
 * bulk import of fetched text, and the answer UpdateHistoryByDownload shows. Most database tests
 * end by comparing the whole table with what ComputeDrawStatistics writes over every draw, so a
 * stale statistic in any later draw shows up. Write failures come from SQLite triggers that RAISE
 * ABORT (one statement) or ROLLBACK (the whole transaction) on a chosen issue. TextFetcher answers
 * each fetch with a fixed result, and the messages shown are read back from ScriptedPrompt.
 */
#include "history/attributes.h"
#include "history/download.h"
#include "history/drawentry.h"
#include "history/upkeep.h"
#include "history/window.h"
#include "support/scriptedprompt.h"
#include "support/testdb.h"
#include "support/upkeepfolder.h"

#include <QSqlRecord>
#include <QTest>

using namespace pk;
using pk::test::LoadedAttributes;
using pk::test::TempDb;

// Lets DrawNumbers be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(pk::DrawNumbers)

namespace {

// Every column of every draw, in issue order.
QList<QVariantList> historyRows(Db& db) {
    QList<QVariantList> rows;
    Query q = db.exec(QStringLiteral("SELECT * FROM 历史记录 ORDER BY 总期数"));
    while (q.next()) {
        QVariantList row;
        // Every column as a QVariant, so two snapshots compare equal only if every stored
        // statistic matches.
        for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
        rows << row;
    }
    return rows;
}

// The history as ComputeDrawStatistics writes it over every draw (computed, then undone).
QList<QVariantList> freshlyComputed(Db& db, const NumberAttributes& a) {
    // Recompute inside a transaction that is never committed; the rows are read while it is open,
    // so they show a full recomputation without keeping it.
    Transaction t(db);
    ComputeDrawStatistics(db, a, 0, INT_MAX);
    return historyRows(db);
}

int column(Db& db, const QString& col, int issue) {
    // The -1 default marks an issue that is not stored, which import() uses to show a draw was
    // left out.
    return db.scalar(QStringLiteral("SELECT %1 FROM 历史记录 WHERE 总期数=?").arg(col), {issue}, -1).toInt();
}

class TextFetcher : public Fetcher {
public:
    FetchResult result;
    int calls = 0;
    // A failed result has an empty body like a real failed transfer; the error text is left empty.
    explicit TextFetcher(const QByteArray& body, bool ok = true) { result = {ok, ok ? body : QByteArray(), {}}; }
    FetchResult get(const QUrl&) override {
        // The count lets a test check that a pass fetched exactly once.
        ++calls;
        return result;
    }
};

// A text the way the server serves it: one draw a line.
QByteArray linesOf(const QList<std::pair<int, DrawNumbers>>& draws, const QByteArray& header = {}) {
    QByteArray out = header;
    for (const auto& [issue, n] : draws)
        out += QByteArray::number(issue) + QByteArray(" ") +
               QString::asprintf("%02d %02d %02d %02d %02d\r\n", n[0], n[1], n[2], n[3], n[4]).toLatin1();
    return out;
}

} // namespace

class DrawEntryTest : public QObject {
    Q_OBJECT
private slots:
    void normalize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        // Each run of non-digits becomes one '#' and digits stay; text that starts with a digit
        // gets no leading '#'.
        QTest::newRow("line") << "2003130 03 08 15 19 22\n" << "2003130#03#08#15#19#22#";
        QTest::newRow("runs of separators") << "  ab2003130,\t03--08" << "#2003130#03#08";
        // Full-width digits count as separators: ０３ is swallowed with 期： into one '#'.
        QTest::newRow("chinese and full-width digits") << "第2003130期：０３ 08" << "#2003130#08";
        QTest::newRow("no digits") << "\r\n" << "#";
        // Empty text stays empty, while text with no digits still gives one '#'.
        QTest::newRow("empty") << "" << "";
    }
    void normalize() {
        QFETCH(QString, text);
        QTEST(NormalizeDrawText(text), "normalised");
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("issue");
        QTest::addColumn<bool>("found");
        QTest::addColumn<DrawNumbers>("numbers");
        const DrawNumbers none{};
        const DrawNumbers d{3, 8, 15, 19, 22};
        QTest::newRow("line among others") << "2003129 01 02 03 04 05\n2003130 03 08 15 19 22\n" << 2003130 << true << d;
        // The numbers come back in text order, not sorted.
        QTest::newRow("numbers kept in their order") << "x 2003130 22 03 19 08 15" << 2003130 << true
                                                    << DrawNumbers{22, 3, 19, 8, 15};
        QTest::newRow("draw at the very start") << "2003130 03 08 15 19 22\n" << 2003130 << true << d;
        QTest::newRow("fifth number ends the text") << "x 2003130 03 08 15 19 22" << 2003130 << true << d;
        // The five numbers must follow the issue directly; here 2003 comes next and is no number
        // of 1..22.
        QTest::newRow("date between issue and numbers") << "x 2003130 2003-05-10 03 08 15 19 22\n" << 2003130 << false << none;
        QTest::newRow("repeated number") << "x 2003130 03 03 15 19 22\n" << 2003130 << false << none;
        QTest::newRow("number 0") << "x 2003130 00 08 15 19 22\n" << 2003130 << false << none;
        QTest::newRow("number 23") << "x 2003130 03 08 15 19 23\n" << 2003130 << false << none;
        QTest::newRow("fewer than five numbers") << "x 2003130 03 08 15" << 2003130 << false << none;
        QTest::newRow("issue absent") << "x 2003131 03 08 15 19 22" << 2003130 << false << none;
        // The issue must be a whole run of digits: 12003130 contains it and 02003130 equals it
        // with a leading zero, yet neither matches.
        QTest::newRow("issue digits inside a longer run") << "x 12003130 03 08 15 19 22 02003130 01 02 03 04 05" << 2003130
                                                         << false << none;
        // Leading zeros are read away however many there are: 24 digits ending in 3 give 3, while
        // a nonzero 24-digit value is out of range.
        QTest::newRow("24-digit number with leading zeros") << "x 2003130 000000000000000000000003 08 15 19 22" << 2003130
                                                           << true << d;
        QTest::newRow("24-digit number") << "x 2003130 123456789012345678901234 08 15 19 22" << 2003130 << false << none;
        // 10000 * 2^64 + 2003130: wraps to the issue in 64-bit arithmetic.
        QTest::newRow("24-digit run that wraps to the issue") << "x 184467440737095518163130 03 08 15 19 22" << 2003130
                                                             << false << none;
        // A zero-padded run is read whole rather than cut at some width, so the trailing 22 still
        // counts.
        QTest::newRow("long number not cut short") << "x 2003130 0000000000000003 08 15 19 0000000000000022" << 2003130
                                                  << true << d;
        // The first mention of the issue is followed by text, not five numbers, so the search goes
        // on to the draw line.
        QTest::newRow("issue named in a header") << "最新一期: 2003130 开奖\n2003129 01 02 03 04 05\n2003130 03 08 15 19 22\n"
                                                << 2003130 << true << d;
        // When two lines carry the issue, the first valid one is taken.
        QTest::newRow("first valid occurrence wins") << "x 2003130 03 08 15 19 22\n2003130 01 02 03 04 05\n" << 2003130 << true << d;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, issue);
        QFETCH(bool, found);
        DrawNumbers n{};
        // On failure n must still equal none, so a rejected line leaves no partial numbers behind.
        QCOMPARE(ParseDrawLine(issue, NormalizeDrawText(text), n), found);
        QTEST(n, "numbers");
        // The text need not be normalised first.
        DrawNumbers raw{};
        QCOMPARE(ParseDrawLine(issue, text, raw), found);
        QCOMPARE(raw, n);
    }

    void validate_data() {
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("valid");
        // Boxes are read as numbers: 01 is 1, and 5 with 05 is a repeat.
        QTest::newRow("valid") << "2026001" << QStringList{"1", "2", "3", "4", "22"} << true;
        QTest::newRow("leading zero") << "2026001" << QStringList{"01", "2", "3", "4", "22"} << true;
        QTest::newRow("5 and 05 are one number") << "2026001" << QStringList{"5", "05", "3", "4", "22"} << false;
        QTest::newRow("empty box") << "2026001" << QStringList{"1", "", "3", "4", "22"} << false;
        QTest::newRow("number 0") << "2026001" << QStringList{"1", "0", "3", "4", "22"} << false;
        QTest::newRow("number 23") << "2026001" << QStringList{"1", "2", "3", "4", "23"} << false;
        QTest::newRow("letters") << "2026001" << QStringList{"1", "ab", "3", "4", "22"} << false;
        QTest::newRow("issue empty") << "" << QStringList{"1", "2", "3", "4", "22"} << false;
        QTest::newRow("issue 0") << "0" << QStringList{"1", "2", "3", "4", "22"} << false;
        // Seven digits at most: 9999999 passes, 10000000 does not.
        QTest::newRow("issue of seven digits") << "9999999" << QStringList{"1", "2", "3", "4", "22"} << true;
        QTest::newRow("issue of eight digits") << "10000000" << QStringList{"1", "2", "3", "4", "22"} << false;
        // Read as 2147483647 it would make the next issue overflow.
        QTest::newRow("issue overflowing") << "99999999999999999999" << QStringList{"1", "2", "3", "4", "22"} << false;
        // The value typed counts, not its rounding: a paste or a script can bring a fraction.
        QTest::newRow("fraction below 1") << "2026001" << QStringList{"0.6", "2", "3", "4", "22"} << false;
        QTest::newRow("fraction above 22") << "2026001" << QStringList{"1", "2", "3", "4", "22.5"} << false;
        QTest::newRow("fraction inside") << "2026001" << QStringList{"1", "2", "3.4", "5", "22"} << false;
        QTest::newRow("issue with a fraction") << "2026312.6" << QStringList{"1", "2", "3", "4", "22"} << false;
        // 22.0 passes because its value is the whole number 22.
        QTest::newRow("whole number with a point") << "2026001" << QStringList{"1", "2", "3", "4", "22.0"} << true;
    }
    void validate() {
        QFETCH(QString, issue);
        QFETCH(QStringList, numbers);
        ManualDrawInput in;
        in.issue = issue;
        for (size_t i = 0; i < 5; ++i) in.numbers[i] = numbers[qsizetype(i)];
        QTEST(ValidateManualDraw(in), "valid");
    }

    // Corrections and filled gaps leave no later draw with stale statistics.
    void laterDrawsFollowAnOlderOne_data() {
        QTest::addColumn<QList<int>>("order");  // issues in the order they are stored; the last one twice
        QTest::newRow("ascending") << QList<int>{2017356, 2017357, 2017358, 2018001, 2018002, 2018003};
        QTest::newRow("gap filled across the year") << QList<int>{2017356, 2017357, 2018001, 2018002, 2018003, 2017358};
        QTest::newRow("first draw last") << QList<int>{2017357, 2017358, 2018001, 2018002, 2018003, 2017356};
        QTest::newRow("correction") << QList<int>{2017356, 2017357, 2017358, 2018001, 2018002, 2018003, 2017357};
    }
    void laterDrawsFollowAnOlderOne() {
        QFETCH(QList<int>, order);
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        int k = 0;
        for (int issue : order) {
            ++k;
            // k grows with every save, so each save, the repeated issue included, stores other
            // numbers than before.
            const DrawNumbers n{k, k + 1, k + 8, 22 - k, 15};
            QString error;
            QVERIFY2(SaveDrawRecord(t.db, a, issue, n, &error), qPrintable(error));
        }
        // In any order every stored statistic must equal a full recomputation, so saving an older
        // issue must also recount the later ones.
        QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));
        // The latest stays 2018003 even when an older issue is saved last, and a repeated issue
        // replaces its row: six rows, not seven.
        QCOMPARE(GetLatestIssue(t.db), 2018003);
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录")).toInt(), 6);
    }

    void correctionChangesLaterRepeats() {
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        QVERIFY(SaveDrawRecord(t.db, a, 2020002, {1, 2, 3, 4, 5}));
        QVERIFY(SaveDrawRecord(t.db, a, 2020003, {1, 2, 3, 4, 5}));
        // Three identical draws: 2020002 repeats all five numbers of 2020001.
        QCOMPARE(column(t.db, QStringLiteral("重号"), 2020002), 5);
        ScriptedPrompt prompt;
        ManualDrawInput in{QStringLiteral("2020001"), {"18", "19", "20", "21", "22"}};
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {18, 19, 20, 21, 22}));
        // Correcting 2020001 to 18..22 recounts 2020002 against it: no number in common, so 0.
        QCOMPARE(column(t.db, QStringLiteral("重号"), 2020002), 0);
        QCOMPARE(column(t.db, QStringLiteral("号码1"), 2020001), 18);
        // Typing the same draw again by hand is a plain success with no message.
        const EntryOutcome out = EnterDrawByHand(t.db, a, nullptr, in, prompt);
        QVERIFY(out.succeeded);
        QCOMPARE(out.nextIssue, 2020004);  // the latest + 1, not the corrected issue + 1
        QVERIFY(prompt.shown.empty());
        QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));
    }

    void manualEntry_data() {
        QTest::addColumn<QString>("failing");  // trigger condition that makes a write fail
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        // 2020002 falls between the stored 2020001 and 2020003; its sum is 3 + 8 + 15 + 19 + 22 =
        // 67.
        const QStringList good{"2020002", "3", "8", "15", "19", "22"};
        QTest::newRow("stored") << QString() << good << QString();
        QTest::newRow("refused input") << QString() << QStringList{"2020002", "3", "3", "15", "19", "22"}
                                       << QStringLiteral("输入有误或不完整,请核对后重新输入!");
        QTest::newRow("write of the draw fails")
            << QStringLiteral("BEFORE INSERT ON 历史记录 WHEN NEW.总期数=2020002") << good
            << QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!");
        QTest::newRow("write of its statistics fails")
            << QStringLiteral("BEFORE UPDATE OF 和值 ON 历史记录 WHEN NEW.总期数=2020002") << good
            << QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!");
        // Entering 2020001 again recounts the later 2020003, and a failure there must undo the
        // entry as well.
        QTest::newRow("recount of a later draw fails")
            << QStringLiteral("BEFORE UPDATE OF 和值 ON 历史记录 WHEN NEW.总期数=2020003")
            << QStringList{"2020001", "3", "8", "15", "19", "22"} << QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!");
    }
    void manualEntry() {
        QFETCH(QString, failing);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        pk::test::UpkeepFolder folder;
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        QVERIFY(SaveDrawRecord(t.db, a, 2020003, {6, 7, 9, 10, 11}));
        if (!failing.isEmpty())
            t.db.exec(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(failing));
        // A distribution database on its own connection named fenbu, handed to EnterDrawByHand.
        Db dist = Db::openExisting(CreateDistributionDatabase(), QStringLiteral("fenbu"));
        const QList<QVariantList> before = historyRows(t.db);

        ManualDrawInput in;
        in.issue = boxes[0];
        for (size_t i = 0; i < 5; ++i) in.numbers[i] = boxes[qsizetype(i) + 1];
        ScriptedPrompt prompt;
        const EntryOutcome out = EnterDrawByHand(t.db, a, &dist, in, prompt);

        const int distRows = dist.scalar(QStringLiteral("SELECT COUNT(*) FROM 号码分布")).toInt();
        // Drop the handle before closing the named connection, so no open handle is left on it.
        dist = Db();
        Db::closeConnection(QStringLiteral("fenbu"));
        if (message.isEmpty()) {
            QVERIFY(out.succeeded);
            QVERIFY(prompt.shown.empty());
            QCOMPARE(out.nextIssue, 2020004);
            // Three rows, as many as the draws now stored.
            QCOMPARE(distRows, 3);
            QCOMPARE(column(t.db, QStringLiteral("和值"), 2020002), 67);
            QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));
        } else {
            QVERIFY(!out.succeeded);
            QCOMPARE(prompt.texts(), QStringList{message});
            QCOMPARE(prompt.shown.front().icon, BoxIcon::Critical);
            QCOMPARE(historyRows(t.db), before);  // nothing half-written
            QCOMPARE(distRows, 0);                // not rebuilt
        }
    }

    void import() {
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        // The latest stored is 2017357, so the import reaches up to 2017357 + 3000 = 2020357, and
        // 2020358 lies just beyond.
        QVERIFY(SaveDrawRecord(t.db, a, 2017357, {1, 2, 3, 4, 5}));
        const QByteArray text = linesOf({{2017340, {9, 9, 9, 9, 9}},       // before the window
                                         {2017357, {4, 6, 8, 10, 12}},     // corrected by the file
                                         {2017358, {1, 3, 5, 7, 9}},
                                         {2018001, {2, 4, 6, 8, 10}},      // the year changes
                                         {2018002, {3, 3, 15, 19, 22}},    // repeated number
                                         {2018003, {3, 8, 15, 19, 23}},    // out of range
                                         {2018004, {11, 12, 13, 14, 22}},
                                         {2020358, {1, 2, 3, 4, 6}}});     // beyond +3000
        TextFetcher fetcher(text);
        const OnlineUpdate u = UpdateHistoryOnline(t.db, a, fetcher);
        QVERIFY(u.arrived);
        // Stored counts 2017357, 2017358, 2018001 and 2018004; added leaves out the corrected
        // 2017357; rejected counts 2018002 and 2018003; the lines for 2017340 and 2020358 count in
        // neither.
        QCOMPARE(u.import.stored, 4);
        QCOMPARE(u.import.added, 3);
        QCOMPARE(u.import.rejected, 2);
        QCOMPARE(u.import.failed, 0);
        QCOMPARE(u.import.latestBefore, 2017357);
        QCOMPARE(u.import.latestAfter, 2018004);
        QCOMPARE(column(t.db, QStringLiteral("号码1"), 2017357), 4);
        // -1 from column(): neither a rejected draw nor the one beyond the window got a row.
        QCOMPARE(column(t.db, QStringLiteral("号码1"), 2018002), -1);
        QCOMPARE(column(t.db, QStringLiteral("号码1"), 2020358), -1);
        QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));

        // The next pass reaches the draw that lay beyond the window.
        const OnlineUpdate next = UpdateHistoryOnline(t.db, a, fetcher);
        // The latest is now 2018004, whose window reaches 2021004, so 2020358 is added.
        QCOMPARE(next.import.added, 1);
        QCOMPARE(next.import.latestAfter, 2020358);
    }

    void downloadAnswers_data() {
        QTest::addColumn<bool>("transferOk");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failing");      // trigger condition that makes a write fail
        QTest::addColumn<bool>("endsTransaction");  // SQLite undoes the whole transaction, as on a full disk
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");  // draws in the history afterwards
        // Three new draws after the stored 2020001.
        const QByteArray body = linesOf({{2020002, {3, 8, 15, 19, 22}}, {2020003, {1, 2, 3, 4, 5}}, {2020004, {6, 7, 8, 9, 10}}});
        const QString ok = QStringLiteral("已成功更新!");
        const QString busy = QStringLiteral("服务器忙或网络链接断开,无法完成更新!");
        const QString nothingStored = QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!");
        QTest::newRow("new draws") << true << body << QString() << false << true << ok << 4;
        // A text with no draw is no failure: success, with only the one stored draw.
        QTest::newRow("nothing new") << true << QByteArray("没有新的开奖数据\n") << QString() << false << true << ok << 1;
        QTest::newRow("transfer failed") << false << QByteArray() << QString() << false << false << busy << 1;
        // An empty text counts as a failed transfer and gets the busy message.
        QTest::newRow("empty text") << true << QByteArray() << QString() << false << false << busy << 1;
        // With ABORT only the insert of 2020003 fails; 2020002 and 2020004 still go in, giving 3
        // rows, a message naming one unsaved draw, and a pass still counted as a success.
        QTest::newRow("one draw cannot be written")
            << true << body << QStringLiteral("BEFORE INSERT ON 历史记录 WHEN NEW.总期数=2020003") << false << true
            << QStringLiteral("有1期开奖号码未能保存,请稍后重新更新!") << 3;
        // The whole pass is undone: nothing of it stays, and the answer says so.
        QTest::newRow("statistics cannot be written")
            << true << body << QStringLiteral("BEFORE UPDATE OF 和值 ON 历史记录 WHEN NEW.总期数=2020003") << false << false
            << nothingStored << 1;
        // The draws before it went with the transaction, and no later draw may commit on its own.
        QTest::newRow("a draw's write ends the transaction")
            << true << body << QStringLiteral("BEFORE INSERT ON 历史记录 WHEN NEW.总期数=2020003") << true << false
            << nothingStored << 1;
        QTest::newRow("the statistics' write ends the transaction")
            << true << body << QStringLiteral("BEFORE UPDATE OF 和值 ON 历史记录 WHEN NEW.总期数=2020004") << true << false
            << nothingStored << 1;
    }
    void downloadAnswers() {
        QFETCH(bool, transferOk);
        QFETCH(QByteArray, body);
        QFETCH(QString, failing);
        QFETCH(bool, endsTransaction);
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        if (!failing.isEmpty())
            t.db.exec(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(%2, 'disk full'); END")
                          .arg(failing, endsTransaction ? QStringLiteral("ROLLBACK") : QStringLiteral("ABORT")));
        const QList<QVariantList> before = historyRows(t.db);
        TextFetcher fetcher(body, transferOk);
        ScriptedPrompt prompt;
        // The address goes unused, as TextFetcher ignores its URL.
        const EntryOutcome out = UpdateHistoryByDownload(t.db, a, nullptr, fetcher, prompt, noProgress(),
                                                         QStringLiteral("http://127.0.0.1:9"));
        QCOMPARE(fetcher.calls, 1);
        QTEST(out.succeeded, "succeeded");
        QFETCH(QString, message);
        QCOMPARE(prompt.texts(), QStringList{message});
        // Only the success text comes with the information icon; a partial success that reports a
        // count still shows as critical.
        QCOMPARE(prompt.shown.front().icon, message == QStringLiteral("已成功更新!") ? BoxIcon::Information : BoxIcon::Critical);
        QTEST(t.db.scalar(QStringLiteral("SELECT COUNT(*) FROM 历史记录")).toInt(), "stored");
        if (out.succeeded) QCOMPARE(out.nextIssue, GetLatestIssue(t.db) + 1);
        Query q = t.db.exec(QStringLiteral("SELECT 总期数,号码1,号码2,号码3,号码4,号码5 FROM 历史记录 WHERE 总期数>2020001"));
        while (q.next()) {  // each draw with its own numbers, whatever failed before it
            DrawNumbers inText{};
            // Each stored issue is parsed from the text again, so a draw stored under a
            // neighbour's numbers would show.
            QVERIFY(ParseDrawLine(q.value(0).toInt(), QString::fromLatin1(body), inText));
            QCOMPARE((DrawNumbers{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()}),
                     inText);
        }
        // The trigger must go before freshlyComputed rewrites 和值, or the recomputation would hit
        // it.
        t.db.exec(QStringLiteral("DROP TRIGGER IF EXISTS fail"));
        if (!out.succeeded) QCOMPARE(historyRows(t.db), before);  // nothing half-written
        else QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));
    }

    // The counts of a pass that SQLite undid are the true ones: nothing was stored.
    void undoneImportCountsNothing() {
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        t.db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON 历史记录 WHEN NEW.总期数=2020003 "
                                 "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END"));
        // The import runs straight on normalised text, without a fetch.
        const DrawText text(NormalizeDrawText(QString::fromLatin1(
            linesOf({{2020002, {3, 8, 15, 19, 22}}, {2020003, {1, 2, 3, 4, 6}}, {2020004, {6, 7, 8, 9, 10}}}))));
        const ImportResult r = ImportDrawText(t.db, a, text);
        QVERIFY(r.aborted);
        QCOMPARE(r.stored, 0);
        QCOMPARE(r.added, 0);
        // All three count as failed and none as stored, since the rollback took back whatever the
        // pass had written.
        QCOMPARE(r.failed, 3);
        QCOMPARE(r.latestAfter, 2020001);
        // The error is the message the trigger raised.
        QCOMPARE(r.error, QStringLiteral("disk full"));
        QVERIFY(!Transaction::broken(t.db));  // the connection is sound again for the next stage
        // After the rollback a plain save works again.
        QVERIFY(SaveDrawRecord(t.db, a, 2020002, {3, 8, 15, 19, 22}));
    }

    // The text arrived, but the pass could not even start: that is no success.
    void passThatCannotStartIsNoSuccess() {
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        // With 已完成 renamed the pass stops before any draw: the answer is the not-saved message,
        // not the busy one, and the latest stays 2020001.
        t.db.exec(QStringLiteral("ALTER TABLE 历史记录 RENAME COLUMN 已完成 TO 完成"));  // the draw write cannot be prepared
        TextFetcher fetcher(linesOf({{2020002, {3, 8, 15, 19, 22}}}));
        ScriptedPrompt prompt;
        const EntryOutcome out = UpdateHistoryByDownload(t.db, a, nullptr, fetcher, prompt, noProgress(),
                                                         QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(!out.succeeded);
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("开奖号码未能保存,历史数据没有改动,请稍后重试!")});
        QCOMPARE(prompt.shown.front().icon, BoxIcon::Critical);
        QCOMPARE(GetLatestIssue(t.db), 2020001);
    }

    void emptyHistoryStoresNothing_data() {
        QTest::addColumn<QByteArray>("body");
        // With nothing stored the window is 1..3000, so 2020001 and 2020002 are out of reach.
        QTest::newRow("one draw a line") << linesOf({{2020001, {3, 8, 15, 19, 22}}, {2020002, {1, 2, 3, 4, 5}}});
        // 2020 and 10 lie in the window 1..3000 and are followed by five numbers of 1..22,
        // yet neither is an issue: issues have seven digits.
        QTest::newRow("a date between issue and numbers")
            << QByteArray("2020001 2020-05-10 03 08 15 19 22\n2020002 2020-05-12 01 02 03 04 05\n");
    }
    void emptyHistoryStoresNothing() {
        QFETCH(QByteArray, body);
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        TextFetcher fetcher(body);
        ScriptedPrompt prompt;
        const EntryOutcome out = UpdateHistoryByDownload(t.db, a, nullptr, fetcher, prompt, noProgress(),
                                                         QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(out.succeeded);
        QCOMPARE(out.nextIssue, 1);  // the first draw must be typed by hand
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("已成功更新!")});
        QCOMPARE(GetLatestIssue(t.db), 0);
    }

    void stopKeepsWhatWasWritten() {
        struct StopAt : Progress {
            // Asks to stop once step() has reported at least at; the total is ignored.
            qint64 at;
            qint64 last = 0;
            explicit StopAt(qint64 n) : at(n) {}
            void step(qint64 done, qint64) override { last = done; }
            bool stopRequested() const override { return last >= at; }
        };
        TempDb t = TempDb::make();
        const NumberAttributes a = LoadedAttributes(t.db);
        QVERIFY(SaveDrawRecord(t.db, a, 2020001, {1, 2, 3, 4, 5}));
        const DrawText text(NormalizeDrawText(QString::fromLatin1(
            linesOf({{2020002, {3, 8, 15, 19, 22}}, {2020003, {1, 2, 3, 4, 6}}, {2020004, {6, 7, 8, 9, 10}}}))));
        StopAt stop(ImportBefore + 2);  // after issue 2020002
        const ImportResult r = ImportDrawText(t.db, a, text, stop);
        // The draw written before the stop is kept, and every statistic still matches a full
        // recomputation.
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.latestAfter, 2020002);
        QCOMPARE(historyRows(t.db), freshlyComputed(t.db, a));
    }

    void historyTextUrl_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("url");
        // The file name pelorapkhistory.txt is appended to the server address.
        QTest::newRow("host") << "http://history.example" << "http://history.example/pelorapkhistory.txt";
        QTest::newRow("trailing slash and port") << "https://127.0.0.1:8443/" << "https://127.0.0.1:8443/pelorapkhistory.txt";
        QTest::newRow("base path") << "http://h.example/files" << "http://h.example/files/pelorapkhistory.txt";
        // A base path is kept, a trailing slash is not doubled, and a bare host gets the http
        // scheme.
        QTest::newRow("bare host") << "h.example" << "http://h.example/pelorapkhistory.txt";
    }
    void historyTextUrl() {
        QFETCH(QString, server);
        QTEST(HistoryTextUrl(server).toString(), "url");
    }
};

QTEST_GUILESS_MAIN(DrawEntryTest)
#include "drawentry_test.moc"
