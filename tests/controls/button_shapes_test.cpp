// Shapes, images and the placement of image and caption: the window region
// of each shape, a custom shape cut from a picture, the transparent colour and
// the disabled stamp, the custom-click movement, and where the caption and
// the image go for each alignment.

#include "support/buttonfixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace pk;
using test::shownAt;

namespace {
QPixmap bitmap(int w, int h, quint32 fill, const QRect& solid, quint32 ink) {
    return QPixmap::fromImage(test::picture(w, h, fill, solid, ink));
}

// The bounding box of the pixels that differ from the face around them.
QRect inkBox(const QImage& img, const QRect& within, quint32 face) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (shownAt(img, x, y) != face) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

class ButtonShapesTest : public QObject {
    Q_OBJECT

    test::ButtonForm* form = nullptr;

    QxButton* button(int style, int shape, const QRect& geometry) {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), style);
        bag.writeInt(QStringLiteral("Shape"), shape);
        return form->add(geometry, bag);
    }

private slots:
    void init() {
        test::cursorAway();
        form = new test::ButtonForm;
        form->resize(500, 300);
        QVERIFY(form->showActive());
    }
    void cleanup() {
        delete form;
        form = nullptr;
    }

    void windowRegionOfEachShape_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<QPoint>>("inside");
        QTest::addColumn<QList<QPoint>>("outside");
        using P = QList<QPoint>;
        // 100 by 30.
        QTest::newRow("program style: triangles off the corners") << 2 << 0 << true
            << P{{2, 0}, {0, 2}, {97, 0}, {99, 2}, {3, 29}, {0, 26}, {96, 29}, {99, 26}, {50, 15}}
            << P{{0, 0}, {1, 0}, {0, 1}, {98, 0}, {99, 0}, {99, 1}, {0, 29}, {1, 29}, {2, 29}, {0, 28}, {1, 28}, {0, 27},
                 {99, 29}, {98, 29}, {97, 29}, {99, 28}, {98, 28}, {99, 27}};
        QTest::newRow("style 3: two corner pixels") << 3 << 0 << true << P{{0, 0}, {99, 29}, {1, 29}, {98, 0}} << P{{0, 29}, {99, 0}};
        QTest::newRow("style 3 disabled: none") << 3 << 0 << false << P{{0, 0}, {99, 29}, {0, 29}, {99, 0}} << P{};
        QTest::newRow("style 1: four corner pixels") << 1 << 0 << true << P{{1, 0}, {0, 1}, {98, 29}} << P{{0, 0}, {0, 29}, {99, 29}, {99, 0}};
        QTest::newRow("style 0: whole rectangle") << 0 << 0 << true << P{{0, 0}, {0, 29}, {99, 29}, {99, 0}} << P{};
        // Slant 31 = height + 1.
        QTest::newRow("left slant") << 0 << 1 << true << P{{0, 0}, {29, 29}, {99, 29}, {99, 0}} << P{{0, 29}, {28, 29}, {10, 20}};
        QTest::newRow("right slant") << 0 << 2 << true << P{{0, 29}, {70, 0}, {99, 29}} << P{{71, 0}, {99, 0}, {90, 10}};
        QTest::newRow("both slanted") << 0 << 3 << true << P{{0, 0}, {70, 0}, {29, 29}, {99, 29}} << P{{0, 29}, {99, 0}};
        QTest::newRow("round") << 0 << 4 << true << P{{50, 15}, {1, 15}, {98, 15}, {50, 1}} << P{{0, 0}, {99, 0}, {0, 29}, {99, 29}};
        QTest::newRow("round, framed") << 0 << 6 << true << P{{50, 15}, {1, 15}} << P{{0, 0}, {99, 29}};
    }
    void windowRegionOfEachShape() {
        QFETCH(int, style);
        QFETCH(int, shape);
        QFETCH(bool, enabled);
        QFETCH(QList<QPoint>, inside);
        QFETCH(QList<QPoint>, outside);
        QxButton* b = button(style, shape, QRect(10, 10, 100, 30));
        b->setEnabled(enabled);
        QCOMPARE(b->size(), QSize(100, 30));
        const QRegion m = b->mask().isEmpty() ? QRegion(b->rect()) : b->mask();
        for (const QPoint& p : inside) QVERIFY2(m.contains(p), qPrintable(QStringLiteral("(%1, %2) is cut off").arg(p.x()).arg(p.y())));
        for (const QPoint& p : outside) QVERIFY2(!m.contains(p), qPrintable(QStringLiteral("(%1, %2) is kept").arg(p.x()).arg(p.y())));
    }

    // A slanted button too narrow for its slant is widened in steps of 5.
    void narrowSlantedButtonIsWidened() {
        QxButton* b = button(0, 1, QRect(10, 10, 24, 20));
        QCOMPARE(b->width(), 29);
        // The left slant ends 21 pixels in: the bottom row starts there.
        QVERIFY(b->mask().contains(QPoint(20, 19)));
        QVERIFY(!b->mask().contains(QPoint(18, 19)));
    }

    // The custom shape is the picture's opaque area; the button takes the
    // picture's size fitted into its own.
    void customShapeIsCutFromThePicture() {
        QxButton* b = button(2, 0, QRect(10, 10, 100, 100));
        QSignalSpy clicks(b, &QxButton::Click);
        // Magenta background, a blue block, a nearly-magenta stripe that counts as transparent.
        QImage img = test::picture(40, 20, 0x00FF00FF, QRect(10, 5, 20, 10), 0x00FF0000);
        for (int y = 0; y < 20; ++y) img.setPixelColor(35, y, QColor(0xFD, 0x02, 0xFF));
        b->setPicture(QPixmap::fromImage(img));
        b->setButtonShape(7);
        QCOMPARE(b->ButtonShape(), 7);
        QCOMPARE(b->PictureSize(), int(QxButton::FitKeepAspect));
        QCOMPARE(b->size(), QSize(100, 50));
        const QRegion m = b->mask();
        QVERIFY(m.contains(QPoint(50, 25)));       // the block
        QVERIFY(m.contains(QPoint(25, 13)));
        QVERIFY(!m.contains(QPoint(5, 5)));        // background
        QVERIFY(!m.contains(QPoint(88, 25)));      // the stripe, scaled
        QVERIFY(!m.contains(QPoint(24, 13)));
        // The window system routes a click on the transparent part past the button.
        QCOMPARE(QApplication::widgetAt(b->mapToGlobal(QPoint(5, 5))), form);
        QCOMPARE(QApplication::widgetAt(b->mapToGlobal(QPoint(50, 25))), b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 25));
        QCOMPARE(clicks.count(), 1);
    }

    void customShapeNeedsABitmap() {
        QxButton* b = button(2, 0, QRect(10, 10, 100, 30));
        b->setButtonShape(7);  // no picture
        QCOMPARE(b->ButtonShape(), 0);
        QPixmap icon(16, 16);
        icon.fill(Qt::transparent);
        b->setPicture(icon);
        b->setButtonShape(8);  // a picture with its own transparency is no bitmap
        QCOMPARE(b->ButtonShape(), 0);
        b->setPicture(bitmap(20, 10, 0x00FFFFFF, QRect(5, 2, 10, 6), 0));
        b->setButtonShape(8);
        QCOMPARE(b->ButtonShape(), 8);
        QCOMPARE(b->CaptionAlign(), int(QxButton::AlignCenter));
        // A later icon turns the button rectangular again.
        b->setPicture(icon);
        QCOMPARE(b->ButtonShape(), 0);
        QVERIFY(b->mask().isEmpty() || b->mask().contains(QPoint(0, 15)));
    }

    // The picture's top-left colour is transparent; a disabled button stamps
    // the image grey onto its face.
    void transparentColourAndDisabledStamp() {
        QxButton* b = button(0, 0, QRect(10, 10, 100, 30));
        b->setBackColor(0x00C0C0C0);
        // 16 by 16: magenta around a blue block (4, 4) .. (11, 11), a white dot in it.
        QImage img = test::picture(16, 16, 0x00FF00FF, QRect(4, 4, 8, 8), 0x00FF0000);
        img.setPixelColor(8, 8, Qt::white);
        b->setPicture(QPixmap::fromImage(img));  // left of the face, centred in height
        // The image lies at (4, 7): 4 in from the left, (30 - 16) / 2 down.
        QImage shot = test::shown(b);
        QCOMPARE(shownAt(shot, 4 + 1, 7 + 1), 0x00C0C0C0u);   // transparent: the face
        QCOMPARE(shownAt(shot, 4 + 6, 7 + 6), 0x00FF0000u);   // the block
        QCOMPARE(shownAt(shot, 4 + 8, 7 + 8), 0x00FFFFFFu);   // white is drawn
        b->setEnabled(false);
        shot = test::shown(b);
        QCOMPARE(shownAt(shot, 4 + 1, 7 + 1), 0x00C0C0C0u);   // white of the stamp: the face stays
        QCOMPARE(shownAt(shot, 4 + 8, 7 + 8), 0x00C0C0C0u);
        // Blue (red and green 0, blue 255): grey in red and green, the face's blue.
        QCOMPARE(shownAt(shot, 4 + 6, 7 + 6), 0x00C08080u);
        // A removed picture leaves nothing behind.
        b->setPicture(QPixmap());
        b->setEnabled(true);
        QCOMPARE(shownAt(test::shown(b), 4 + 6, 7 + 6), 0x00C0C0C0u);
    }

    // A button loaded with its picture and sized afterwards, as the windows
    // make theirs, shows the picture at its size, and again after a resize.
    void loadedPictureKeepsItsSizeOnceTheButtonIsPlaced() {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0C0C0);
        // 32 by 32: magenta around a blue block (4, 4) .. (27, 27).
        bag.writePicture(QStringLiteral("Image"), bitmap(32, 32, 0x00FF00FF, QRect(4, 4, 24, 24), 0x00FF0000));
        bag.writeInt(QStringLiteral("ImgSize"), 32);
        bag.writeInt(QStringLiteral("ImgAlign"), 4);
        QxButton* b = form->add(QRect(10, 10, 84, 62), bag);
        auto blueBox = [&] {
            QRect box;
            const QImage img = test::shown(b);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (shownAt(img, x, y) == 0x00FF0000u) box |= QRect(x, y, 1, 1);
            return box;
        };
        // Centred: (84 - 32) / 2 across, (62 - 32) / 2 down.
        QCOMPARE(blueBox(), QRect(26 + 4, 15 + 4, 24, 24));
        b->resize(84, 30);
        b->resize(84, 62);
        QCOMPARE(blueBox(), QRect(26 + 4, 15 + 4, 24, 24));
    }

    // Pictures larger than the button, and buttons with no room, draw safely.
    void tinyButtonsAndLargePictures_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pictureSize");
        QTest::addColumn<int>("shape");
        QTest::newRow("zero width") << QSize(0, 30) << 0 << 0;
        QTest::newRow("zero height") << QSize(60, 0) << 2 << 1;
        QTest::newRow("stretched into 2 by 2") << QSize(2, 2) << 3 << 6;
        QTest::newRow("fitted into 5 by 5") << QSize(5, 5) << 4 << 4;
        QTest::newRow("custom in 1 by 1") << QSize(1, 1) << 4 << 7;
    }
    void tinyButtonsAndLargePictures() {
        QFETCH(QSize, size);
        QFETCH(int, pictureSize);
        QFETCH(int, shape);
        QxButton* b = button(2, 0, QRect(QPoint(10, 10), size));
        b->setCaption(QStringLiteral("确定"));
        b->setPicture(bitmap(300, 200, 0x00FFFFFF, QRect(50, 50, 100, 100), 0));
        b->setPictureSize(pictureSize);
        b->setButtonShape(shape);
        b->setEnabled(false);
        b->setEnabled(true);
        test::hover(b);
        (void)test::shown(b);
    }

    // Custom shapes move instead of showing the pressed look, and come back.
    void customClickMovesAPressedCommandButton() {
        QxButton* b = button(2, 0, QRect(100, 100, 60, 30));
        b->setPicture(bitmap(60, 30, 0x00FFFFFF, QRect(5, 5, 50, 20), 0x00008000));
        b->setButtonShape(7);
        b->setCustomClick(QxButton::MoveDownRight);
        const QPoint home = b->pos();
        test::hover(b, QPoint(30, 15));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 15));
        QCOMPARE(b->pos(), home + QPoint(1, 1));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(29, 14));
        QCOMPARE(b->pos(), home);
        // Check mode never moves.
        b->setMode(QxButton::CheckBoxMode);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 15));
        QCOMPARE(b->pos(), home);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 15));
    }

    // Image and caption for each alignment, on a 200 by 60 button: the image
    // lands on its pixel, the caption's ink inside the box the layout gives it.
    void captionAndImagePlacement_data() {
        QTest::addColumn<int>("captionAlign");
        QTest::addColumn<int>("pictureAlign");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("imageAt");     // (-1, -1): no picture
        QTest::addColumn<QString>("where");      // of the caption: left, right, centre, below, above
        const QPoint none(-1, -1);
        QTest::newRow("left, no picture") << 0 << 0 << "过滤&A" << none << "left";
        QTest::newRow("right, no picture") << 1 << 0 << "过滤&A" << none << "right";
        QTest::newRow("centre, no picture") << 2 << 0 << "过滤&A" << none << "centre";
        QTest::newRow("picture left edge") << 2 << 0 << "过滤" << QPoint(4, 22) << "centre of the rest";
        QTest::newRow("picture left of caption") << 2 << 1 << "过滤" << QPoint() << "right of image";
        QTest::newRow("picture right edge") << 2 << 2 << "过滤" << QPoint(200 - 4 - 16, 22) << "centre of the rest";
        QTest::newRow("picture right of caption") << 2 << 3 << "过滤" << QPoint() << "left of image";
        QTest::newRow("picture above") << 2 << 4 << "过滤" << QPoint() << "below";
        QTest::newRow("picture below") << 2 << 5 << "过滤" << QPoint() << "above";
        QTest::newRow("two lines") << 2 << 0 << "过滤||缩水" << none << "two lines";
    }
    void captionAndImagePlacement() {
        QFETCH(int, captionAlign);
        QFETCH(int, pictureAlign);
        QFETCH(QString, caption);
        QFETCH(QPoint, imageAt);
        QFETCH(QString, where);
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0C0C0);
        QxButton* b = form->add(QRect(10, 10, 200, 60), bag);
        QFont f = b->font();
        f.setPixelSize(12);
        f.setStyleStrategy(QFont::NoAntialias);
        b->setFont(f);
        const bool picture = imageAt != QPoint(-1, -1);
        if (picture) b->setPicture(bitmap(16, 16, 0x00FF00FF, QRect(0, 1, 16, 15), 0x00FF0000));
        b->setPictureAlign(pictureAlign);
        b->setCaptionAlign(captionAlign);
        b->setCaption(caption);

        const QImage shot = test::shown(b);
        const QFontMetrics fm(f);
        const QString text = QString(caption).replace(QStringLiteral("||"), QStringLiteral("\n"));
        const QRect measured = fm.boundingRect(QRect(0, 0, 200, 60), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        const int TW = measured.width(), TH = measured.height();
        const QRect face(3, 3, 194, 54);
        // The image: its blue rows start one pixel under its top.
        QRect image;
        if (picture) {
            QRect blue;
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    if (shownAt(shot, x, y) == 0x00FF0000u) blue |= QRect(x, y, 1, 1);
            QCOMPARE(blue.size(), QSize(16, 15));
            image = QRect(blue.left(), blue.top() - 1, 16, 16);
            if (!imageAt.isNull()) QCOMPARE(image.topLeft(), imageAt);
        }
        QImage textOnly = shot;
        for (int y = image.top(); y <= image.bottom() && picture; ++y)
            for (int x = image.left(); x <= image.right(); ++x) textOnly.setPixel(x, y, qRgb(0xC0, 0xC0, 0xC0));
        const QRect ink = inkBox(textOnly, face, 0x00C0C0C0);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.width() <= TW && ink.height() <= TH);
        // The "&" is not drawn: the ink is narrower than the text with it.
        if (caption.contains(QLatin1Char('&'))) QVERIFY(ink.width() < fm.horizontalAdvance(text));
        const int centreX = 100 - TW / 2;
        if (where == QLatin1String("left")) {
            QVERIFY(ink.left() >= 4 && ink.left() <= 6);
        } else if (where == QLatin1String("right")) {
            QVERIFY(ink.right() >= 200 - 4 - 3 && ink.right() <= 200 - 4);
        } else if (where == QLatin1String("centre") || where == QLatin1String("two lines")) {
            QVERIFY(std::abs(ink.left() - centreX) <= 2);
            QVERIFY(std::abs((ink.top() + ink.bottom()) / 2 - 30) <= 3);
        } else if (where == QLatin1String("centre of the rest")) {
            // Centred in what the image leaves.
            const int left = (200 - 16 - TW) / 2 + (pictureAlign == 0 ? 16 : 0);
            QVERIFY(std::abs(ink.left() - left) <= 2);
        } else if (where == QLatin1String("right of image")) {
            // Image, 4 pixels, caption: the group centred.
            const int left = (200 - (TW + 16 + 4)) / 2 + 16 + 4;
            QVERIFY(std::abs(ink.left() - left) <= 2);
            QCOMPARE(image.left(), left - 4 - 16);
        } else if (where == QLatin1String("left of image")) {
            const int left = (200 - (TW + 16 + 4)) / 2;
            QVERIFY(std::abs(ink.left() - left) <= 2);
            QCOMPARE(image.left(), left + TW + 4);
        } else if (where == QLatin1String("below")) {
            const int g = 60 - (TH + 16);
            QCOMPARE(image.top(), g / 2);
            QCOMPARE(image.left(), (200 - 16) / 2);
            QVERIFY(ink.top() >= g / 2 + 2 + 16);
        } else if (where == QLatin1String("above")) {
            const int g = 60 - (TH + 16);
            QCOMPARE(image.top(), g / 2 + TH + 4);
            QVERIFY(ink.bottom() < image.top());
            QVERIFY(ink.top() >= g / 2 + 2);
        }
        if (where == QLatin1String("two lines")) QVERIFY(ink.height() > fm.height());
        if (caption.contains(QLatin1Char('&'))) QCOMPARE(b->accessKey(), QChar(u'A'));
    }

    // Round shapes from 5 on and custom shapes show their caption only while
    // checked; custom shapes show their image only while not checked.
    void shapedButtonsShowCaptionOnlyWhenChecked_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("captionWhenUnchecked");
        QTest::newRow("round 4") << 4 << true;
        QTest::newRow("round 5") << 5 << false;
        QTest::newRow("round 6") << 6 << false;
        QTest::newRow("custom 8") << 8 << false;
    }
    void shapedButtonsShowCaptionOnlyWhenChecked() {
        QFETCH(int, shape);
        QFETCH(bool, captionWhenUnchecked);
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), 0);
        bag.writeInt(QStringLiteral("Mode"), QxButton::CheckBoxMode);
        QxButton* b = form->add(QRect(10, 10, 120, 60), bag);
        if (shape >= 7) {
            b->setPicture(bitmap(120, 60, 0x00FFFFFF, QRect(10, 5, 100, 50), 0x00008000));
            b->setButtonShape(shape);
        } else {
            b->setButtonShape(shape);
        }
        const QImage empty = test::shown(b);
        b->setCaption(QStringLiteral("确定"));
        QCOMPARE(test::shown(b) != empty, captionWhenUnchecked);
        b->setValue(true);
        const QImage checked = test::shown(b);
        b->setCaption(QString());
        QVERIFY(test::shown(b) != checked);  // the caption was there
        if (shape >= 7) {
            // The picture's green shows only while the button is not checked.
            auto greens = [](const QImage& img) {
                int n = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) n += shownAt(img, x, y) == 0x00008000u;
                return n;
            };
            QCOMPARE(greens(checked), 0);
            QVERIFY(greens(empty) > 1000);
        }
    }

    // With the image above or below, only a centred caption is accepted.
    void topOrBottomImageKeepsTheCaptionCentred() {
        QxButton* b = button(2, 0, QRect(10, 10, 100, 60));
        b->setPicture(bitmap(16, 16, 0x00FFFFFF, QRect(2, 2, 12, 12), 0));
        b->setCaptionAlign(QxButton::AlignLeft);
        b->setPictureAlign(5);
        QCOMPARE(b->CaptionAlign(), int(QxButton::AlignCenter));
        b->setCaptionAlign(QxButton::AlignRight);
        QCOMPARE(b->CaptionAlign(), int(QxButton::AlignCenter));
        b->setPicture(QPixmap());
        b->setCaptionAlign(QxButton::AlignRight);
        QCOMPARE(b->CaptionAlign(), int(QxButton::AlignRight));
    }
};

QTEST_MAIN(ButtonShapesTest)
#include "button_shapes_test.moc"
