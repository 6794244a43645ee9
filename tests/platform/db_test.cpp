/*
 * Tests the database layer that the history screens use. Opening an existing file must refuse a
 * missing file, plain text or a database without a required table, without creating the file or
 * keeping the named connection. Nested Transaction objects roll back unless committed: the inner
 * ones act as savepoints, and Transaction::broken reports a transaction that SQLite has already
 * ended. The tests also check that a DbError holds both its statement and its message, that a
 * GridModel keeps the rows it shows when a reload fails, that bound values stay values, and the
 * shipped schema and seed rows. Each test builds its own database with TempDb::make.
 */
#include "platform/db.h"
#include "platform/gridmodel.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlRecord>
#include <QTest>
#include <utility>

using namespace pk;
using pk::test::TempDb;

class DbTest : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatIsNotAHistoryDatabase_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<bool>("dropTable");
        QTest::newRow("missing file") << QByteArray() << false;
        // The line is 34 bytes repeated 200 times, so the file holds 6800 bytes of text and is not
        // a database.
        QTest::newRow("not a database") << QByteArray("this is not a database, just text\n").repeated(200) << false;
        // This row takes the dropTable branch, which never reads content.
        QTest::newRow("a table missing") << QByteArray("db") << true;
    }
    void refusesWhatIsNotAHistoryDatabase() {
        QFETCH(QByteArray, content);
        QFETCH(bool, dropTable);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("x.db"));
        // Builds a real database, drops 分析表 and closes its connection, so openExisting sees only
        // the file on disk.
        if (dropTable) {
            TempDb t = TempDb::make();
            t.db.exec(QStringLiteral("DROP TABLE 分析表"));
            path = t.path;
            // The Db handle is released first, then the named connection is closed and its name
            // cleared, so nothing still refers to the connection once it is gone.
            t.db = Db();
            Db::closeConnection(t.connection);
            t.connection.clear();
            // 分析表 is one of mainTables(), so the open throws, and the next line checks that the
            // file is left where it was.
            QVERIFY_THROWS_EXCEPTION(DbError, Db::openExisting(path, QStringLiteral("c"), mainTables()));
            QVERIFY(QFile::exists(path));
            return;
        }
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Db::openExisting(path, QStringLiteral("c"), mainTables()));
        // Never creates the file it was asked to open.
        QCOMPARE(QFile::exists(path), !content.isEmpty());
        // A failed open leaves no connection registered under "c", so the name can be used again.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("c")));
    }

    // A Transaction that is destroyed without commit() undoes its work: the first block leaves a
    // count of 0 and the committed second block leaves 1.
    void transactionRollsBackUnlessCommitted() {
        TempDb t = TempDb::make();
        {
            Transaction tr(t.db);
            t.addDraw(2020001, {1, 2, 3, 4, 5});
        }
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt(), 0);
        {
            Transaction tr(t.db);
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            tr.commit();
        }
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt(), 1);
    }

    // Trace: 2020001 is kept, 2020002 is lost with its uncommitted inner block, and 2020003 is
    // committed inside the committed outer block, giving 2. In the second round 2020004 is
    // committed only at the inner level, so the count stays 2.
    void innerTransactionIsASavepoint() {
        TempDb t = TempDb::make();
        auto count = [&] { return t.db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt(); };
        {
            Transaction outer(t.db);
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            {
                Transaction inner(t.db);
                t.addDraw(2020002, {1, 2, 3, 4, 6});
            }  // inner rolled back alone
            QCOMPARE(count(), 1);
            {
                Transaction inner(t.db);
                t.addDraw(2020003, {1, 2, 3, 4, 7});
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(count(), 2);
        {
            Transaction outer(t.db);
            {
                Transaction inner(t.db);
                t.addDraw(2020004, {1, 2, 3, 4, 8});
                inner.commit();
            }
        }  // the outer rollback takes the committed inner work with it
        QCOMPARE(count(), 2);
        Transaction again(t.db);  // depth is back to zero: a real BEGIN
        again.commit();
    }

    // A statement that fails inside a transaction: refused alone while the transaction
    // lives, or, when SQLite undoes the whole transaction (as on a full disk or an I/O
    // error), the end of the stage: nothing of it may be stored, before or after.
    void failedStatementInsideATransaction_data() {
        // In SQLite, RAISE(ABORT) undoes only the failing statement, while RAISE(ROLLBACK) undoes
        // the whole open transaction.
        QTest::addColumn<QString>("raise");
        QTest::addColumn<bool>("endsTransaction");
        QTest::newRow("refused") << QStringLiteral("ABORT") << false;
        QTest::newRow("transaction undone") << QStringLiteral("ROLLBACK") << true;
    }
    void failedStatementInsideATransaction() {
        QFETCH(QString, raise);
        QFETCH(bool, endsTransaction);
        TempDb t = TempDb::make();
        auto count = [&] { return t.db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt(); };
        // The trigger fires only for issue 2020003, and its text 'disk full' becomes the DbError
        // message.
        t.db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON 历史记录 WHEN NEW.总期数=2020003 "
                                 "BEGIN SELECT RAISE(%1, 'disk full'); END").arg(raise));
        {
            Transaction outer(t.db);
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            {
                Transaction one(t.db);
                t.addDraw(2020002, {1, 2, 3, 4, 6});
                one.commit();
            }
            {
                Transaction one(t.db);
                // The failing insert runs inside its own savepoint, which is rolled back when the
                // block ends.
                QVERIFY_THROWS_EXCEPTION(DbError, t.addDraw(2020003, {1, 2, 3, 4, 7}));
            }
            // broken is true only when SQLite itself ended the transaction, which is the ROLLBACK
            // row.
            QCOMPARE(Transaction::broken(t.db), endsTransaction);
            if (endsTransaction) {
                // Every later statement fails with the first failure's reason, no savepoint
                // opens (outside a transaction it would begin and commit one), and so does the commit.
                try {
                    t.addDraw(2020004, {1, 2, 3, 4, 8});
                    QFAIL("a statement ran after SQLite had undone its transaction");
                } catch (const DbError& e) {
                    QCOMPARE(e.message(), QStringLiteral("disk full"));
                }
                QVERIFY_THROWS_EXCEPTION(DbError, Transaction{t.db});
                QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
            } else {
                t.addDraw(2020004, {1, 2, 3, 4, 8});
                outer.commit();
            }
        }
        // With ABORT, 2020001, 2020002 and 2020004 are committed, giving 3. With ROLLBACK
        // everything is undone, giving 0.
        QCOMPARE(count(), endsTransaction ? 0 : 3);
        // Once the stage has ended, the connection works as before.
        QVERIFY(!Transaction::broken(t.db));
        {
            Transaction again(t.db);
            t.addDraw(2020005, {1, 2, 3, 4, 9});
            again.commit();
        }
        // The transaction after the failure adds 2020005, so the count is 0+1 or 3+1.
        QCOMPARE(count(), endsTransaction ? 1 : 4);
    }

    // However the transaction went, a savepoint never begins one of its own.
    void savepointNeverBeginsATransaction() {
        TempDb t = TempDb::make();
        {
            Transaction outer(t.db);
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            QSqlQuery(QSqlDatabase::database(t.connection, false)).exec(QStringLiteral("ROLLBACK"));  // ended behind the layer's back
            // A nested Transaction throws here instead of starting a new transaction, and the
            // insert on the next line is refused too, so 2020001 is gone and nothing replaces it.
            QVERIFY_THROWS_EXCEPTION(DbError, Transaction{t.db});
            QVERIFY(Transaction::broken(t.db));
            QVERIFY_THROWS_EXCEPTION(DbError, t.addDraw(2020002, {1, 2, 3, 4, 6}));
        }
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 历史记录")).toInt(), 0);
    }

    void errorCarriesStatementAndMessage() {
        TempDb t = TempDb::make();
        t.addDraw(2020001, {1, 2, 3, 4, 5});
        try {
            // A second row with the same 总期数 breaks the UNIQUE constraint. statement() must hold
            // the INSERT text and message() must hold SQLite's reason.
            t.addDraw(2020001, {1, 2, 3, 4, 5});
            QFAIL("a second row for one issue was accepted");
        } catch (const DbError& e) {
            QVERIFY(e.statement().contains(QStringLiteral("INSERT INTO 历史记录")));
            QVERIFY(e.message().contains(QStringLiteral("UNIQUE")));
        }
    }

    // A row that cannot be read, past the first rows a grid fetches at once,
    // fails the load: a grid never shows part of its rows as if they were all, and
    // keeps the rows it showed.
    void gridModelReadErrorShowsNoPartialRows() {
        TempDb t = TempDb::make();
        {
            Transaction tr(t.db);
            // All 600 rows go in under one committed transaction.
            for (int i = 1; i <= 600; ++i) t.addDraw(2020000 + i, {1, 2, 3, 4, 5});
            tr.commit();
        }
        GridModel m;
        const QString sql = QStringLiteral("SELECT * FROM 历史记录 ORDER BY 总期数 ASC");
        m.setSource(t.db, sql);
        QCOMPARE(m.rowCount(), 600);
        // The table is renamed and replaced by a view with the same name, so the model's unchanged
        // SQL now reads through the view.
        t.db.exec(QStringLiteral("ALTER TABLE 历史记录 RENAME TO 历史记录_存"));
        // abs() of the smallest 64-bit integer fails while the row is read, as a damaged page would.
        t.db.exec(QStringLiteral("CREATE VIEW 历史记录 AS SELECT 总期数, CASE WHEN 总期数=2020500 "
                                 "THEN abs(-9223372036854775808) ELSE 号码1 END AS 号码1 FROM 历史记录_存"));
        // Gives the row count and the first column of the last row, which is enough to show
        // whether the visible rows changed.
        const auto shown = [&m] {
            return std::pair{m.rowCount(), m.index(m.rowCount() - 1, 0).data().toInt()};
        };
        const auto before = shown();
        QCOMPARE(before, std::pair(600, 2020600));
        // Both the refresh and a new statement throw, and the model still shows 600 rows ending at
        // 2020600.
        QVERIFY_THROWS_EXCEPTION(DbError, m.refresh());
        QCOMPARE(shown(), before);
        QVERIFY_THROWS_EXCEPTION(DbError, m.setSource(t.db, QStringLiteral("SELECT * FROM 历史记录 ORDER BY 总期数 DESC")));
        QCOMPARE(shown(), before);
        // The statement stays too: readable again, the same rows come back.
        t.db.exec(QStringLiteral("DROP VIEW 历史记录"));
        t.db.exec(QStringLiteral("ALTER TABLE 历史记录_存 RENAME TO 历史记录"));
        // Changing 号码1 of the last row proves that the refresh at the next line really re-reads:
        // row 599, column 1 must now be 6.
        t.db.exec(QStringLiteral("UPDATE 历史记录 SET 号码1=6 WHERE 总期数=2020600"));
        m.refresh();
        QCOMPARE(shown(), before);
        QCOMPARE(m.index(599, 1).data().toInt(), 6);
    }

    void boundValuesAreNeverSql() {
        TempDb t = TempDb::make();
        // This text holds a closing quote, a DROP statement and a comment start.
        const QString evil = QStringLiteral("'); DROP TABLE 日志表; --");
        // The text is bound to ?, so it is compared only as a value. No 所属区间 equals it, giving 0,
        // and 日志表 still exists.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 号码特性 WHERE 所属区间=?"), {evil}).toInt(), 0);
        QVERIFY(t.db.hasTable(QStringLiteral("日志表")));
    }

    // Column names are compared in their stored order.
    void shippedSchemaAndContent() {
        TempDb t = TempDb::make();
        QCOMPARE(t.db.columns(QStringLiteral("历史记录")),
                 (QStringList{"总期数", "号码1", "号码2", "号码3", "号码4", "号码5", "号码6", "特别号", "和值", "跨度",
                              "奇数", "AC值", "邻号", "重号", "温度值", "连号", "区间A", "区间B", "区间C", "区间D",
                              "自定义区间I", "自定义区间II", "自定义区间III", "已完成"}));
        QCOMPARE(t.db.columns(QStringLiteral("分析表")),
                 (QStringList{"期数", "号码", "开出机率", "最近五期开出次数", "最近十期开出次数", "遗漏期数"}));
        QCOMPARE(t.db.columns(QStringLiteral("参数表")), (QStringList{"参数", "值"}));
        QCOMPARE(t.db.columns(QStringLiteral("复式投注中奖表")),
                 (QStringList{"包号个数", "注数", "购买金额", "中5", "中4", "中3"}));

        // Every code of every condition over its whole range; allowed on the default range only.
        struct Range { int k, lo, hi, dlo, dhi; };
        // The key in 参数表 is k*1000+v, and 值 is 1 only inside dlo..dhi. For example, k=2, v=11
        // gives key 2011 with 1, and v=4 gives key 2004 with 0. The ranges cover 221 keys in all.
        const Range ranges[] = {{1, 15, 100, 30, 80}, {2, 4, 21, 11, 20}, {3, 0, 5, 1, 5}, {4, 4, 10, 6, 10},
                                {5, 0, 5, 1, 4},      {6, 0, 5, 0, 3},    {7, 0, 50, 9, 14}, {8, 0, 4, 0, 2},
                                {9, 0, 5, 0, 3},      {10, 0, 5, 0, 3},   {11, 0, 5, 0, 3},  {12, 0, 5, 0, 5},
                                {13, 0, 5, 0, 5},     {14, 0, 5, 0, 5}};
        int total = 0;
        for (const Range& r : ranges) {
            for (int v = r.lo; v <= r.hi; ++v) {
                QVariant val = t.db.scalar(QStringLiteral("SELECT 值 FROM 参数表 WHERE 参数=?"), {r.k * 1000 + v});
                QVERIFY2(val.isValid(), qPrintable(QString::number(r.k * 1000 + v)));
                QCOMPARE(val.toInt(), (v >= r.dlo && v <= r.dhi) ? 1 : 0);
                ++total;
            }
        }
        // 参数表 holds exactly those 221 rows and nothing more.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 参数表")).toInt(), total);

        // Rows are read in stored order (there is no ORDER BY): numbers 1 to 22, with 所属区间 A for
        // 1–7, B for 8–14 and C for 15–22.
        Query q = t.db.exec(QStringLiteral("SELECT 号码,所属区间,所属自定义区间 FROM 号码特性"));
        for (int n = 1; n <= 22; ++n) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), n);
            QCOMPARE(q.value(1).toString(), n <= 7 ? QStringLiteral("A") : n <= 14 ? QStringLiteral("B") : QStringLiteral("C"));
            QVERIFY(QStringList({"A", "B", "C", "N"}).contains(q.value(2).toString()));
        }
        QVERIFY(!q.next());
        // 分析表 lists each number from 1 to 22 once, in order.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT group_concat(号码) FROM (SELECT 号码 FROM 分析表)")).toString(),
                 QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"));

        // The row with the smallest 包号个数 is 6, with 6 bets costing 12. The table has 17 rows in
        // all.
        Query p = t.db.exec(QStringLiteral("SELECT 包号个数,注数,购买金额,中5,中4,中3 FROM 复式投注中奖表 ORDER BY 包号个数"));
        QVERIFY(p.next());
        QCOMPARE(p.value(0).toInt(), 6);
        QCOMPARE(p.value(1).toInt(), 6);
        QCOMPARE(p.value(2).toInt(), 12);
        QCOMPARE(p.value(3).toString(), QStringLiteral("A+250"));  // one first prize, five second prizes
        QCOMPARE(p.value(4).toString(), QStringLiteral("120"));  // two bets of four, four of three
        QCOMPARE(p.value(5).toString(), QStringLiteral("15"));
        int rows = 1;
        while (p.next()) ++rows;
        QCOMPARE(rows, 17);
        // The shipped 日志表 is empty.
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT count(*) FROM 日志表")).toInt(), 0);
    }

    void betDefaults() {
        TempDb t = TempDb::make();
        // The insert leaves out 缩水标记, 精选标记 and 买中号码个数, so their defaults must be non-null values
        // that sum to 0.
        t.db.exec(QStringLiteral("INSERT INTO 日志表 (ID,序号,总期数,号码1,号码2,号码3,号码4,号码5,过滤标记) VALUES (1,1,2020001,1,2,3,4,5,0)"));
        Query q = t.db.exec(QStringLiteral("SELECT 缩水标记,精选标记,买中号码个数 FROM 日志表"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt() + q.value(1).toInt() + q.value(2).toInt(), 0);
        QVERIFY(!q.value(0).isNull() && !q.value(1).isNull() && !q.value(2).isNull());
    }
};

QTEST_GUILESS_MAIN(DbTest)
#include "db_test.moc"
