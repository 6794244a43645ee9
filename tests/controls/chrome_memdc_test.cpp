// Memory surfaces grow and never shrink, copy pictures exactly, and copies
// between surfaces are clipped; OLE colours translate to red, green and blue.

#include "controls/chrome/memdc.h"
#include "platform/widgets/units.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using namespace pk;

namespace {
// Fills each pixel from its position: red is x mod 256, green y mod 256, blue (7x + 3y) mod 256.
// Pixel (3, 2) becomes (3, 2, 27), so a block copied to the wrong place shows up as wrong colours.
QImage pattern(int w, int h) {
    QImage im(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    return im;
}

// Packs red into the low byte, green into the next and blue into the third, the layout
// TranslateColor returns. Red 0x12, green 0x34, blue 0x56 gives 0x563412.
qint64 bgrOf(const QColor& c) { return qint64(c.red() | c.green() << 8 | c.blue() << 16); }
} // namespace

class MemDCTest : public QObject {
    Q_OBJECT
private slots:
    void growsAndNeverShrinks() {
        cMemDC dc;
        QCOMPARE(dc.hdc(), nullptr);
        // Setting only the width already creates a surface, although its height is still 0.
        dc.setWidth(100);
        QCOMPARE(dc.Width(), 100);
        QCOMPARE(dc.Height(), 0);
        QVERIFY(dc.hdc());
        dc.setHeight(40);
        const QImage* surface = dc.hdc();
        // The pixel address is kept so the test can prove that later requests reuse this buffer
        // rather than allocating a new one.
        const uchar* bits = surface->constBits();
        QCOMPARE(surface->size(), QSize(100, 40));
        // Smaller or equal requests keep the surface as it is.
        dc.setWidth(50);
        // Asking for the current height again must not reallocate either.
        dc.setHeight(40);
        QCOMPARE(dc.Width(), 100);
        QCOMPARE(dc.hdc()->constBits(), bits);
        dc.setHeight(60);
        QCOMPARE(dc.hdc()->size(), QSize(100, 60));
    }

    void takesAPictureExactly() {
        const QImage pic = pattern(640, 48);
        cMemDC dc;
        dc.CreateFromPicture(pic);
        QCOMPARE(dc.Width(), 640);
        QCOMPARE(dc.Height(), 48);
        QCOMPARE(*dc.hdc(), pic);
        // A smaller picture lands top left; the rest keeps what it held.
        const QImage small = pattern(70, 10).mirrored(true, false);
        dc.CreateFromPicture(small);
        QCOMPARE(dc.Width(), 640);
        QCOMPARE(dc.hdc()->copy(0, 0, 70, 10), small);
        // (100, 20) lies outside the 70 by 10 block, so it still holds the first picture.
        QCOMPARE(dc.hdc()->pixel(100, 20), pic.pixel(100, 20));
    }

    void aSizeTheSystemRefusesLeavesNoSurface() {
        cMemDC dc;
        dc.setWidth(10);
        dc.setHeight(10);
        // A refused size leaves both dimensions at 0, so the earlier 10 by 10 surface is not kept
        // either.
        dc.setWidth(1 << 29);  // more than one row may hold
        QCOMPARE(dc.hdc(), nullptr);
        QCOMPARE(dc.Width(), 0);
        QCOMPARE(dc.Height(), 0);
    }

    void copiesAreClippedOnBothSides_data() {
        QTest::addColumn<QRect>("from");  // source rectangle
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("changed");  // destination pixels that changed
        QTest::newRow("inside") << QRect(2, 3, 5, 4) << QPoint(10, 10) << QRect(10, 10, 5, 4);
        // The source is 20 wide, so from column 16 only 4 columns exist.
        QTest::newRow("past the source's edge") << QRect(16, 0, 10, 2) << QPoint(0, 0) << QRect(0, 0, 4, 2);
        QTest::newRow("past the target's edge") << QRect(0, 0, 10, 10) << QPoint(15, 15) << QRect(15, 15, 5, 5);
        // A destination at (-2, -3) drops the first 2 columns and 3 rows, leaving 4 by 3 at the
        // origin.
        QTest::newRow("from before the target") << QRect(0, 0, 6, 6) << QPoint(-2, -3) << QRect(0, 0, 4, 3);
    }
    void copiesAreClippedOnBothSides() {
        QFETCH(QRect, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, changed);
        const QImage src = pattern(20, 20);
        QImage dst(20, 20, QImage::Format_RGB32);
        dst.fill(Qt::black);
        BitBlt(&dst, to.x(), to.y(), from.width(), from.height(), &src, from.x(), from.y());
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // Maps a destination pixel back to its source pixel; src is read only for pixels
                // inside the changed rectangle, so this point may lie outside src.
                const QPoint s = QPoint(x, y) - to + from.topLeft();
                const QRgb want = changed.contains(x, y) ? src.pixel(s) : qRgb(0, 0, 0);
                QCOMPARE(dst.pixel(x, y), want);
            }
    }

    // Copying a block to just below itself, as the border is doubled downwards.
    void aCopyWithinOneSurfaceReadsBeforeItWrites() {
        QImage im = pattern(8, 16);
        const QImage before = im;
        // Rows 2 to 9 overlap source rows 0 to 7. Reading first makes them match the original rows
        // 0 to 7, instead of rows 0 and 1 written again and again.
        BitBlt(&im, 0, 2, 8, 8, &im, 0, 0);
        for (int y = 2; y < 10; ++y)
            for (int x = 0; x < 8; ++x) QCOMPARE(im.pixel(x, y), before.pixel(x, y - 2));
        // The same holds sideways: shifting right by one puts the original (0, 12) at (1, 12).
        BitBlt(&im, 1, 0, 6, 16, &im, 0, 0);
        QCOMPARE(im.pixel(1, 12), before.pixel(0, 12));
    }

    void translatesColours_data() {
        const QPalette pal = QGuiApplication::palette();
        QTest::addColumn<quint32>("ole");
        QTest::addColumn<qint64>("bgr");
        // A zero high byte keeps the low 24 bits; 0x02 keeps them too; 0x80 looks up a system
        // colour in the palette; anything else, or an index with no entry, gives -1.
        QTest::newRow("white") << quint32(0x00FFFFFF) << qint64(0xFFFFFF);
        QTest::newRow("menu background") << quint32(0x00CFCBCF) << qint64(0xCFCBCF);
        QTest::newRow("black") << quint32(0) << qint64(0);
        QTest::newRow("palette relative") << quint32(0x02123456) << qint64(0x123456);
        QTest::newRow("button face") << quint32(0x8000000F) << bgrOf(pal.color(QPalette::Button));
        QTest::newRow("button shadow") << quint32(0x80000010) << bgrOf(pal.color(QPalette::Dark));
        QTest::newRow("3-D highlight") << quint32(0x80000014) << bgrOf(pal.color(QPalette::Light));
        QTest::newRow("active caption") << quint32(0x80000002) << bgrOf(pal.color(QPalette::Highlight));
        QTest::newRow("no such system colour") << quint32(0x80000040) << qint64(-1);
        QTest::newRow("palette index without a palette") << quint32(0x01000003) << qint64(-1);
        QTest::newRow("no colour at all") << quint32(0x40FFFFFF) << qint64(-1);
    }
    void translatesColours() {
        QFETCH(quint32, ole);
        QFETCH(qint64, bgr);
        QCOMPARE(TranslateColor(ole), bgr);
    }

    // The frame and the pages paint one system colour the same.
    void systemColoursAgreeWithThePages() {
        // The loop includes 0x40, which TranslateColor refuses; the check below skips it.
        for (quint32 index = 0; index <= 0x40; ++index) {
            const quint32 ole = 0x80000000u | index;
            const qint64 bgr = TranslateColor(ole);
            if (bgr < 0) continue;
            // The failure message names the index that disagreed.
            QVERIFY2(colorFromRaw(ole).rgb() == colorOf(bgr).rgb(), qPrintable(QString::number(index)));
        }
    }
};

QTEST_MAIN(MemDCTest)
#include "chrome_memdc_test.moc"
