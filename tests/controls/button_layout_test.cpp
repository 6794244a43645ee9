// Where the caption, the picture and the focus rectangle go, worked out from
// the size, shape and alignments alone, with a caption of a given size.

#include "controls/button/buttonlayout.h"

#include <QTest>

using namespace pk::button;
using Input = ButtonLayout::Input;

namespace pk::button {
// QTest finds this overload by argument-dependent lookup in the namespace of Box, so a failing
// QCOMPARE of two boxes prints both as (left, top, right, bottom) and not as raw bytes.
char* toString(const Box& b) { return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.right).arg(b.bottom)); }
} // namespace pk::button

// Input and Box must be registered as metatypes before QTest::addColumn and QFETCH can carry them
// as data columns.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Box)

namespace {
// A 100 by 30 rectangle with straight sides and a centred caption.
Input plain(QSize size = {100, 30}) {
    // The other fields keep their defaults: no picture, no slants and a centred caption, which
    // every row below starts from.
    Input in;
    in.size = size;
    // Putting the right slant at the full width leaves the right side straight; the slant rows
    // below change it.
    in.slantRight = size.width();
    in.hasCaption = true;
    return in;
}
// The picture is square, imageSize on each side; rows that pass kStretched or kFitted as the size
// overwrite picture themselves when its real size matters.
Input withPicture(PictureAlignment where, CaptionAlignment align, int imageSize = 16, QSize size = {100, 30}) {
    Input in = plain(size);
    in.pictureAlign = where;
    in.captionAlign = align;
    in.imageSize = imageSize;
    // For the fitted row this is replaced by a 40 by 20 picture, since a square built from the
    // constant would be meaningless.
    in.picture = {imageSize, imageSize};
    return in;
}
} // namespace

class ButtonLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the input, the size the scripted measurer returns, the box the layout must
    // ask to measure in, the expected caption and picture rectangles, and whether the picture must
    // be rebuilt at a new size.
    void captionAndPicture_data() {
        QTest::addColumn<Input>("in");
        QTest::addColumn<QSize>("text");     // the caption's measured size
        QTest::addColumn<QSize>("box");      // the box it is measured in
        QTest::addColumn<Box>("caption");
        QTest::addColumn<Box>("image");
        QTest::addColumn<bool>("rebuild");
        // Most rows use this 40 by 14 caption, so the expected boxes can be traced by hand.
        const QSize text(40, 14);
        // Without a picture its rectangle is the empty one, clamped like the caption.
        const Box none{4, 4, 0, 0}, noneAfterSlant{28, 4, 0, 0};

        // The 100 by 30 button loses 4 pixels on each side, so the measuring box is 92 by 22;
        // centring gives left 4 + (92 - 40) / 2 = 30 and top 4 + (22 - 14) / 2 = 8.
        QTest::newRow("centred") << plain() << text << QSize(92, 22) << Box{30, 8, 70, 22} << none << false;
        Input in = plain();
        in.captionAlign = AlignLeft;
        // Left alignment keeps the caption at the inner edge, x = 4, with its 40-pixel width
        // giving right 44.
        QTest::newRow("left") << in << text << QSize(92, 22) << Box{4, 8, 44, 22} << none << false;
        in.captionAlign = AlignRight;
        // Right alignment ends at the inner right edge, 96, so left is 96 - 40 = 56.
        QTest::newRow("right") << in << text << QSize(92, 22) << Box{56, 8, 96, 22} << none << false;
        in = plain();
        in.captionEffect = true;
        // The effect widens and heightens the caption by 2 in all, one pixel on each side of the
        // centred 30..70 by 8..22 box.
        QTest::newRow("embossed: 2 pixels more each way") << in << text << QSize(92, 22) << Box{29, 7, 71, 23} << none << false;
        // A caption larger than the box is held inside it horizontally, from 4 to 96, rather than
        // spilling over the edges.
        QTest::newRow("too long: kept inside the rings") << plain() << QSize(200, 40) << QSize(92, 22) << Box{4, 4, 96, 25} << none << false;
        in = plain();
        in.hasCaption = false;
        // With no caption the measurer is never called, so measuredIn stays (-1, -1); the caption
        // collapses to an empty box on the middle row, 30 / 2 = 15.
        QTest::newRow("no caption, no picture") << in << QSize() << QSize(-1, -1) << Box{4, 15, 0, 15} << none << false;

        // A picture of a fixed size: a gap of 4 pixels from the caption beside it.
        QTest::newRow("picture left, caption left") << withPicture(PictureLeftEdge, AlignLeft) << text << QSize(76, 22)
                                                    << Box{24, 8, 64, 22} << Box{4, 7, 20, 23} << false;
        // The caption is centred in what the picture leaves, x from 20 to 96: 20 + (76 - 40) / 2 =
        // 38; the measuring box is 92 - 16 = 76 wide.
        QTest::newRow("picture left, caption centred in the rest") << withPicture(PictureLeftEdge, AlignCenter) << text << QSize(76, 22)
                                                                   << Box{38, 8, 78, 22} << Box{4, 7, 20, 23} << false;
        // Picture, 4-pixel gap and caption are 16 + 4 + 40 = 60 wide, centred in 92: 4 + (92 - 60)
        // / 2 = 20, so the picture is 20..36 and the caption 40..80; vertically the picture sits
        // at (30 - 16) / 2 = 7.
        QTest::newRow("picture left of the caption, centred as one") << withPicture(PictureLeftOfCaption, AlignCenter) << text << QSize(76, 22)
                                                                     << Box{40, 8, 80, 22} << Box{20, 7, 36, 23} << false;
        // The picture takes the inner right edge, 80..96, and the caption ends 4 pixels before it
        // at 76.
        QTest::newRow("picture right, caption right") << withPicture(PictureRightEdge, AlignRight) << text << QSize(76, 22)
                                                      << Box{36, 8, 76, 22} << Box{80, 7, 96, 23} << false;
        // The same 60-pixel group as on the left, centred to 20..80, with the caption first at
        // 20..60 and the picture at 64..80.
        QTest::newRow("picture right of the caption, centred as one") << withPicture(PictureRightOfCaption, AlignCenter) << text << QSize(76, 22)
                                                                      << Box{20, 8, 60, 22} << Box{64, 7, 80, 23} << false;
        // On a 100 by 70 button the 32-pixel picture takes height from the box, 70 - 8 - 32 = 30,
        // and is centred across at (100 - 32) / 2 = 34.
        QTest::newRow("picture above the caption") << withPicture(PictureAboveCaption, AlignCenter, 32, {100, 70}) << text << QSize(92, 30)
                                                   << Box{30, 46, 70, 60} << Box{34, 12, 66, 44} << false;
        // Below the caption the order flips: caption 14..28 first, picture 30..62 after it.
        QTest::newRow("picture below the caption") << withPicture(PictureBelowCaption, AlignCenter, 32, {100, 70}) << text << QSize(92, 30)
                                                   << Box{30, 14, 70, 28} << Box{34, 30, 66, 62} << false;
        in = withPicture(PictureLeftOfCaption, AlignCenter);
        in.hasCaption = false;
        // With no caption to sit beside, the picture stays at the left inner edge, 4..20, instead
        // of being centred as a group.
        QTest::newRow("picture left of no caption") << in << QSize() << QSize(-1, -1) << Box{4, 15, 0, 15} << Box{4, 7, 20, 23} << false;

        // Stretched and fitted pictures take no room from the caption and are drawn at a size of their own.
        in = withPicture(PictureLeftEdge, AlignCenter, ButtonLayout::kStretched);
        // The stretched picture fills 3..97 by 3..27 while the caption keeps the full 92 by 22
        // box, and rebuildImage asks for a new picture at that size.
        QTest::newRow("stretched") << in << text << QSize(92, 22) << Box{30, 8, 70, 22} << Box{3, 3, 97, 27} << true;
        in.shape = RoundBlackEdge;
        // A round button framed in black lets the stretched picture reach one pixel from the edge,
        // 1..99 by 1..29.
        QTest::newRow("stretched on a round button framed in black") << in << text << QSize(92, 22) << Box{30, 8, 70, 22} << Box{1, 1, 99, 29} << true;
        in = withPicture(PictureLeftEdge, AlignCenter, ButtonLayout::kFitted);
        in.picture = {40, 20};
        // The 40 by 20 picture is scaled to the face height less 12, 30 - 12 = 18, keeping its 2:1
        // shape to 36 by 18, then centred: (100 - 36) / 2 = 32 and (30 - 18) / 2 = 6.
        QTest::newRow("fitted into the face less 12") << in << text << QSize(92, 22) << Box{30, 8, 70, 22} << Box{32, 6, 68, 24} << true;
        in.shape = Custom;
        in.slantRight = 100;
        // On a custom shape the picture is the whole 100 by 30 button and is not rebuilt; the
        // caption's measuring box narrows to 89.
        QTest::newRow("fitted on a custom shape: the whole button") << in << text << QSize(89, 22) << Box{31, 8, 71, 22} << Box{0, 0, 100, 30} << false;

        // Slanted sides: the caption keeps clear of two thirds of the slant.
        in = plain();
        in.shape = DiagonalLeft;
        in.slantLeft = 31;
        // The left slant moves the inner left edge to 28, so the box is 96 - 28 = 68 wide and the
        // caption 28 + (68 - 40) / 2 = 42; the empty picture box starts there too.
        QTest::newRow("left side slanted") << in << text << QSize(68, 22) << Box{42, 8, 82, 22} << noneAfterSlant << false;
        in.shape = DiagonalBoth;
        in.slantRight = 69;
        // Both slants leave 47 pixels from 28, and the caption sits at 28 + (47 - 40) / 2 = 31.
        QTest::newRow("both sides slanted") << in << text << QSize(47, 22) << Box{31, 8, 71, 22} << noneAfterSlant << false;
        in.shape = DiagonalRight;
        in.slantLeft = 0;
        // With only the right slant the box runs from 4 for 71 pixels; integer halving gives 4 +
        // (71 - 40) / 2 = 4 + 15 = 19.
        QTest::newRow("right side slanted") << in << text << QSize(71, 22) << Box{19, 8, 59, 22} << none << false;
    }
    // The lambda stands in for text measurement: it records the box the layout offers and returns
    // the row's scripted caption size.
    void captionAndPicture() {
        QFETCH(Input, in);
        QFETCH(QSize, text);
        QFETCH(QSize, box);
        QFETCH(Box, caption);
        QFETCH(Box, image);
        QFETCH(bool, rebuild);
        QSize measuredIn(-1, -1);
        // calculate calls the measurer at most once per layout here; a row without a caption
        // checks that it is not called at all.
        const ButtonLayout layout = ButtonLayout::calculate(in, [&](int w, int h) {
            measuredIn = QSize(w, h);
            return text;
        });
        QCOMPARE(measuredIn, box);
        QCOMPARE(layout.caption, caption);
        QCOMPARE(layout.image, image);
        QCOMPARE(layout.rebuildImage, rebuild);
    }

    // tight asks for the rectangle round the content rather than just inside the rings; sunk asks
    // for it shifted as when the button is pressed.
    void focusRectangle_data() {
        QTest::addColumn<Input>("in");
        QTest::addColumn<bool>("tight");
        QTest::addColumn<bool>("sunk");
        QTest::addColumn<Box>("expected");
        Input in = plain();
        // For 100 by 30 the loose rectangle lies inside the 4-pixel rings: 4, 4, 96, 26.
        QTest::newRow("inside the rings") << in << false << false << Box{4, 4, 96, 26};
        // The tight rectangle is the 30..70 by 8..22 caption grown by 2 on every side.
        QTest::newRow("round the caption") << in << true << false << Box{28, 6, 72, 24};
        // Sunk, the tight rectangle moves down and right and grows, to 29, 7, 74, 26.
        QTest::newRow("round the sunk caption") << in << true << true << Box{29, 7, 74, 26};
        in.shape = Round;
        // On a round shape only the vertical edges move; left and right stay at 28 and 72.
        QTest::newRow("round shapes sink only downwards") << in << true << true << Box{28, 7, 72, 26};
        in = withPicture(PictureLeftOfCaption, AlignCenter, 24, {60, 30});
        in.hasCaption = false;
        // Without a caption the tight rectangle wraps the 24-pixel picture on the 60 by 30 button.
        QTest::newRow("round the picture, without a caption") << in << true << false << Box{3, 3, 29, 26};
    }
    void focusRectangle() {
        QFETCH(Input, in);
        QFETCH(bool, tight);
        QFETCH(bool, sunk);
        QFETCH(Box, expected);
        // Every row measures the caption as 40 by 14, so the tight rectangles can be traced from
        // the centred 30..70 box.
        const ButtonLayout layout = ButtonLayout::calculate(in, [](int, int) { return QSize(40, 14); });
        QCOMPARE(layout.focusRect(in, tight, sunk), expected);
    }

    // The five points of the focus line for slants at 31 and 69 on a 100 by 30 button are compared
    // in order.
    void slantedFocusLineFollowsTheSlants() {
        Input in = plain();
        in.shape = DiagonalBoth;
        in.slantLeft = 31;
        in.slantRight = 69;
        const auto line = ButtonLayout::slantedFocusLine(in);
        const std::array<QPoint, 5> expected{QPoint(29, 25), QPoint(8, 4), QPoint(68, 4), QPoint(89, 25), QPoint(30, 25)};
        QCOMPARE(line, expected);
    }
};

// The layout is pure arithmetic, so no QApplication is created for this test.
QTEST_APPLESS_MAIN(ButtonLayoutTest)
#include "button_layout_test.moc"
