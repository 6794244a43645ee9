// The page pattern: a page is its frame FrameSub(i), members of a control array
// are named "Name(i)", a rectangle in twips is placed at 15 twips a pixel with
// no negative extent, and a control array refuses an index outside it.

#include "pages/page.h"

#include "history/opendb.h"
#include "support/scriptedprompt.h"

#include <QApplication>
#include <QTest>
#include <stdexcept>

using namespace pk;

Q_DECLARE_METATYPE(pk::TwipRect)

class PageTest : public QObject {
    Q_OBJECT
private slots:
    void indexedName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "OptionTuli" << 0 << "OptionTuli(0)";
        QTest::newRow("two digits") << "LabelTiaoJianList" << 13 << "LabelTiaoJianList(13)";
        QTest::newRow("three digits") << "qxButtons_HNumber" << 100 << "qxButtons_HNumber(100)";
    }
    void indexedName() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(pk::indexedName(name.toLatin1().constData(), index), expected);
    }

    // Each page is the frame of its index, under the parent it is given.
    void aPageIsItsFrame() {
        Databases dbs;
        NumberAttributes attributes;
        ScriptedPrompt prompt;
        PageContext context{dbs, attributes, prompt, {}, {}};
        QFrame main;
        for (int i = 0; i < kPageCount; ++i) {
            Page p(context, page::PageIndex(i), &main);
            QCOMPARE(p.objectName(), QStringLiteral("FrameSub(%1)").arg(i));
            QCOMPARE(int(p.index()), i);
            QCOMPARE(p.parentWidget(), &main);
        }
    }

    // Twips to pixels, halves to the even pixel; a rule that yields a negative
    // width or height leaves the control without extent where it stands.
    void place_data() {
        QTest::addColumn<TwipRect>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("whole pixels") << TwipRect{150, 300, 1500, 450} << QRect(10, 20, 100, 30);
        QTest::newRow("halves to even") << TwipRect{22.5f, 37.5f, 52.5f, 67.5f} << QRect(2, 2, 4, 4);
        QTest::newRow("nearest") << TwipRect{146.8f, 100, 14386.4f, 8595} << QRect(10, 7, 959, 573);
        QTest::newRow("less than half a pixel") << TwipRect{0, 0, 7, 7} << QRect(0, 0, 0, 0);
        QTest::newRow("negative width") << TwipRect{83, -315, -17, 645} << QRect(6, -21, 0, 43);
        QTest::newRow("negative height") << TwipRect{0.8f, 100, 78.4f, -1065} << QRect(0, 7, 5, 0);
        QTest::newRow("negative position") << TwipRect{-300, -150, 300, 150} << QRect(-20, -10, 20, 10);
    }
    void place() {
        QFETCH(TwipRect, twips);
        QFETCH(QRect, pixels);
        QWidget container;
        QWidget* w = new QWidget(&container);
        w->setGeometry(1, 2, 3, 4);
        pk::place(w, twips);
        QCOMPARE(w->geometry(), pixels);
    }

    // A layout group's control array: an index inside reads and writes its member,
    // one outside throws, however it is read.
    void controlArrayIndex() {
        TwipRects<3> rects{TwipRect{0, 0, 1050, 300}};
        QCOMPARE(rects.size(), 3);
        rects[2].left = 600;
        QCOMPARE(rects[2], (TwipRect{600, 0, 1050, 300}));
        QCOMPARE(rects[1], (TwipRect{0, 0, 1050, 300}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rects[3]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rects[-1]);
        const TwipRects<3>& read = rects;
        QCOMPARE(read[2].left, 600.0f);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, read[3]);
    }
};

QTEST_MAIN(PageTest)
#include "page_test.moc"
