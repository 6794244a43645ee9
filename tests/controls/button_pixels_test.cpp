// Every pixel a button shows, for each style in each look, for each shape and
// for the placements of picture and caption: the picture is compared with the
// digest kept in the table, and written out when it differs.
//
// The rendering is pinned: one device pixel per pixel, a CJK face that the
// build installs, drawn without antialiasing or hinting, and colours given as
// plain values, not system colours.

#include "support/buttonfixture.h"

#include "support/scriptedprompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace pk;

namespace {

// Each look is reached by bring on a shown button; Pressed leaves the mouse button held down.
enum class Look { Rest, Hot, Pressed, Focused, Disabled, Checked };

// What a row's button holds beyond the common set-up.
struct Face {
    // Style 2 is the program's own look and the default for rows that only change the shape or the
    // placements.
    int style = 2;
    int shape = QxButton::Rectangular;
    int captionAlign = QxButton::AlignCenter;
    int captionStyle = 0;
    // Gradient, caption style and shape are kept as ints because make writes them into the bag or
    // passes them to setters that take ints.
    int gradient = QxButton::NoGradient;
    int pictureAlign = -1;  // no picture
    // A design-mode button is handed the shared ScriptedPrompt.
    bool design = false;
    // Custom shapes and the vertical placements replace this size with a taller one.
    QSize size{100, 30};
};

// The caption face is pinned so the digests do not depend on which fonts the machine has.
QFont captionFont() {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSize(9);
    // NoFontMerging keeps glyphs from other faces out; with no antialiasing every pixel is one of
    // a few exact colours.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A 16-pixel picture for the placements: a magenta (transparent) ground with
// a blue block and a green bar; a 40 by 20 one for the custom shapes.
QPixmap smallPicture() {
    // The ground, the block and the bar are plain values, so the picture looks the same on every
    // machine.
    QImage img = test::picture(16, 16, 0x00FF00FF, QRect(3, 2, 10, 12), 0x00FF0000);
    for (int y = 4; y < 12; ++y) img.setPixelColor(7, y, QColor(0, 0xC0, 0));
    return QPixmap::fromImage(img);
}
// A larger picture for the custom shapes, with a bar of every other pixel along row 10.
QPixmap shapePicture() {
    QImage img = test::picture(40, 20, 0x00FF00FF, QRect(4, 3, 32, 14), 0x00C08040);
    for (int x = 0; x < 40; x += 2) img.setPixelColor(x, 10, QColor(0, 0xC0, 0));
    return QPixmap::fromImage(img);
}

// The hash covers the size and then each row of pixels in one fixed format, so two images hash
// alike only when they have the same size and pixels.
QByteArray digest(const QImage& img) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Converting to RGB32 makes the hash independent of the format the grab comes back in.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // The size goes in first so two images with the same bytes but different widths hash
    // differently.
    h.addData(QByteArray::number(rgb.width()) + 'x' + QByteArray::number(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return h.result().toHex();
}

// Pictures that differ are written under the build directory, not into the source tree.
QString folderForDifferences() { return QStringLiteral(PK_BINARY_DIR "/button-pixels"); }

} // namespace

Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(Face)

class ButtonPixelsTest : public QObject {
    Q_OBJECT

    test::ButtonForm* form = nullptr;
    // One prompt serves every design-mode button and outlives the form that is deleted after each
    // row.
    ScriptedPrompt boxes;

    // The order matters: the picture is set before the shape, and setButtonShape re-centres the
    // caption, so the caption alignment is applied after it.
    QxButton* make(const Face& f) {
        PropertyBag bag = QxButton::standardBag();
        bag.writeInt(QStringLiteral("BackStyle"), f.style);
        bag.writeColor(QStringLiteral("cBack"), 0x00C0A080);
        bag.writeColor(QStringLiteral("cBHover"), 0x0040C0F0);
        bag.writeColor(QStringLiteral("cFore"), 0x00000080);
        bag.writeColor(QStringLiteral("cFHover"), 0x00800000);
        bag.writeColor(QStringLiteral("cGradient"), 0x00204060);
        bag.writeInt(QStringLiteral("Gradient"), f.gradient);
        bag.writeInt(QStringLiteral("CapStyle"), f.captionStyle);
        QxButton* b = form->add(QRect(QPoint(10, 10), f.size), bag);
        if (f.design) b->setDesignMode(&boxes);
        b->setFont(captionFont());
        b->setCaption(QStringLiteral("确定"));
        // Custom shapes always get the 40 by 20 picture, whatever pictureAlign says.
        if (f.shape >= QxButton::Custom) b->setPicture(shapePicture());
        else if (f.pictureAlign >= 0) b->setPicture(smallPicture());
        b->setButtonShape(f.shape);  // centres the caption
        // The picture placement is applied only when a picture was given.
        if (f.pictureAlign >= 0) b->setPictureAlign(f.pictureAlign);
        // Set last so it survives the re-centring done by setButtonShape.
        b->setCaptionAlign(f.captionAlign);
        return b;
    }

    // Puts a shown, active button into the look; only Pressed leaves something to undo, the mouse
    // release done in everyPixel.
    static void bring(QxButton* b, Look look) {
        switch (look) {
        case Look::Hot:
            test::hover(b);
            break;
        case Look::Pressed:
            test::hover(b);
            QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
            break;
        case Look::Focused:
            b->setFocus();
            QApplication::processEvents();
            break;
        case Look::Disabled:
            b->setEnabled(false);
            break;
        case Look::Checked:
            // Checked needs check-box mode first; a value on a plain button would not show as
            // checked.
            b->setMode(QxButton::CheckBoxMode);
            b->setValue(true);
            break;
        case Look::Rest:
            break;
        }
    }

private slots:
    // The whole run stops here if the pinned face is missing, since every digest would differ.
    void initTestCase() {
        QVERIFY2(QFontInfo(captionFont()).family() == QStringLiteral("Noto Sans CJK SC"), "the caption face is not installed");
    }
    // The cursor is moved away first so no button starts out hot, and each row gets a new form so
    // no state passes between rows.
    void init() {
        test::cursorAway();
        form = new test::ButtonForm;
        form->resize(300, 200);
        QVERIFY(form->showActive());
    }
    // Deleting the form removes the buttons added to it.
    void cleanup() {
        delete form;
        form = nullptr;
    }

    void everyPixel_data() {
        QTest::addColumn<Face>("face");
        QTest::addColumn<Look>("look");
        QTest::addColumn<QByteArray>("expected");
        // Each row carries the face, the look and the expected hex digest of the grabbed picture.
        auto row = [](const char* name, const Face& f, Look look, const char* sha1) {
            QTest::newRow(name) << f << look << QByteArray(sha1);
        };
        auto style = [](int s) {
            Face f;
            f.style = s;
            return f;
        };
        auto shape = [](int style, int sh) {
            Face f;
            f.style = style;
            f.shape = sh;
            // Custom shapes are drawn on a 100 by 100 button.
            if (sh >= QxButton::Custom) f.size = {100, 100};
            return f;
        };
        auto picture = [](int pictureAlign, int captionAlign, QSize size = {100, 30}) {
            Face f;
            f.pictureAlign = pictureAlign;
            f.captionAlign = captionAlign;
            f.size = size;
            return f;
        };
        // Each style in each look.
        row("style 0 rest", style(0), Look::Rest, "3c0116c1043ba4879104ac518b9d58e7235a5225");
        row("style 0 hot", style(0), Look::Hot, "5b5ee3a3d2db95631f09eca4bc0579c2c4a092c8");
        row("style 0 pressed", style(0), Look::Pressed, "767553ec89d0b64859495786d47121bc815f732d");
        row("style 0 focused", style(0), Look::Focused, "1100b6df276c43c745c88f496f3fbbbe5fb87755");
        row("style 0 disabled", style(0), Look::Disabled, "45ef11483faf96c2deb9aa6a78ee68ad44c51491");
        row("style 0 checked", style(0), Look::Checked, "0d4a5275d050840fae7d361890d7c1755daabd2e");
        row("style 1 rest", style(1), Look::Rest, "a7cf0a73316cb33cc410dad9cbb0461f658f1552");
        row("style 1 hot", style(1), Look::Hot, "f5cd65cecfbfe0b20adf39b602f7b8101aa6b547");
        row("style 1 pressed", style(1), Look::Pressed, "937d2f26d062b2d4aef1d5ed123839f803da0e0c");
        row("style 1 focused", style(1), Look::Focused, "3f75c8d786d0a6c6f314ccead8d8ef31660eaf4d");
        row("style 1 disabled", style(1), Look::Disabled, "c3b2f0dc44cfacec8cc87764a3f00d15ef310033");
        row("style 1 checked", style(1), Look::Checked, "dfdd2047061c9e67e0e1fdd42256074e16235628");
        row("style 2 rest", style(2), Look::Rest, "ae50f0a91ca768a40bfe4c0b73bdd3df92c97137");
        row("style 2 hot", style(2), Look::Hot, "9cb6eaf2ef7ed193b5ed35d6a8453cab04529ea4");
        row("style 2 pressed", style(2), Look::Pressed, "c01327fdeee99ff2789465b9e27e25095657f7ac");
        row("style 2 focused", style(2), Look::Focused, "0b9aca43e71a8699d91a30935e3cfba4c6ff411d");
        row("style 2 disabled", style(2), Look::Disabled, "de3668e0c9ab2b54c18454a410c592ad1bce4a98");
        row("style 2 checked", style(2), Look::Checked, "6867cedf61ca07d6c0c954859f2ba5a816e00ac0");
        row("style 3 rest", style(3), Look::Rest, "4ccf8459b48ab27aee5c4584f0818de298458d9a");
        row("style 3 hot", style(3), Look::Hot, "d2c1246275b9bbaf67c85fe0c619c6adc832cc7b");
        row("style 3 pressed", style(3), Look::Pressed, "781afaa337827b7043cc5593254323fd3d41d0f4");
        row("style 3 focused", style(3), Look::Focused, "9a28678e93eadf017effbbce3debb9ab468bb84c");
        row("style 3 disabled", style(3), Look::Disabled, "3ed0f0cf723933486bb7a749acd4b84c8d6b0bc7");
        row("style 3 checked", style(3), Look::Checked, "7558a1d824fb88af7c5afb6d4c2311ce680a5705");
        row("style 4 rest", style(4), Look::Rest, "5968ca9d8d9ec6fcf0bbfeb579e54c321ea3643a");
        row("style 4 hot", style(4), Look::Hot, "5100844748b4df153734f2cfd85bdde79f51d24b");
        row("style 4 pressed", style(4), Look::Pressed, "6f9a781b833b3a7eb60a677939a24ef34f043cb4");
        row("style 4 focused", style(4), Look::Focused, "f7c6f51ef1af10d70f7a900ea00c4adeeb9a2cbf");
        row("style 4 disabled", style(4), Look::Disabled, "e39c5526eaaf28de6e9503e19e3a2274b76ddbd4");
        row("style 4 checked", style(4), Look::Checked, "113d41ef75c3edfbf3e8044ffce26d7f57444d1d");
        row("style 5 rest", style(5), Look::Rest, "42be1a27fa0c61bcc42479d07fc6c4b670a2118b");
        row("style 5 hot", style(5), Look::Hot, "5100844748b4df153734f2cfd85bdde79f51d24b");
        row("style 5 pressed", style(5), Look::Pressed, "6f9a781b833b3a7eb60a677939a24ef34f043cb4");
        row("style 5 focused", style(5), Look::Focused, "96e4867a859a293a181fd81c887beb29413b31f5");
        row("style 5 disabled", style(5), Look::Disabled, "83e0b8d792b17d84e65e4bf55c1d877c14234e10");
        row("style 5 checked", style(5), Look::Checked, "113d41ef75c3edfbf3e8044ffce26d7f57444d1d");
        row("style 6 rest", style(6), Look::Rest, "9fb9e15a92f41f19847bcb87c677536083a48842");
        row("style 6 hot", style(6), Look::Hot, "1dcafa7bb2730624eac8ee38288ecbf194cb4b71");
        row("style 6 pressed", style(6), Look::Pressed, "0017547a49a2d91dcbae9e916725140f1e7e5d0a");
        row("style 6 focused", style(6), Look::Focused, "bdf2a5ac3833a6018dd5bff7e1d52e92f520ba42");
        row("style 6 disabled", style(6), Look::Disabled, "ef137ecf07bd04a2f5150e82ff63f071a956fb83");
        row("style 6 checked", style(6), Look::Checked, "e2567a58c2f4c51e9ff0a60a889e449939bdda60");
        row("style 7 rest", style(7), Look::Rest, "33df36168561159d6fb33623ecae0acf771a8cb0");
        row("style 7 hot", style(7), Look::Hot, "d6cb328e36a8b0e5b076843407b556ac9c24a073");
        row("style 7 pressed", style(7), Look::Pressed, "a2ee145837e1b987d228790e6cbd3d0e2b7d40e0");
        row("style 7 focused", style(7), Look::Focused, "3a83cc669572fd579fd8ca3b9b5930b7b029f300");
        row("style 7 disabled", style(7), Look::Disabled, "13736279201287ca5b0b565dee3dc293b99759b8");
        row("style 7 checked", style(7), Look::Checked, "2a68931ab3627d4fae8b3008c607663fd5332678");

        // Each shape, in the program's look and in style 0.
        row("rectangular", shape(2, QxButton::Rectangular), Look::Rest, "ae50f0a91ca768a40bfe4c0b73bdd3df92c97137");
        row("diagonal left", shape(2, QxButton::DiagonalLeft), Look::Rest, "d74038930882c3f6edb86763fd08dbd5d22eb7a2");
        row("diagonal right", shape(2, QxButton::DiagonalRight), Look::Rest, "539f6d040844023e4b6ab84ce66e7872e7ba121e");
        row("diagonal both", shape(2, QxButton::DiagonalBoth), Look::Rest, "db232e818f585f8aafa2e10fca8a5c4b2b1e5a16");
        row("round", shape(2, QxButton::Round), Look::Rest, "c355035d52db396b6a7868abdebb283dd635ad80");
        row("round, caption when checked", shape(2, QxButton::RoundCaptionWhenChecked), Look::Rest, "eabd579b3bd519a74797a3a1633812ec8ec12669");
        row("round, black edge", shape(2, QxButton::RoundBlackEdge), Look::Rest, "4b951e0a452a2050f2e813d99bc33f2f2a61192e");
        row("custom", shape(2, QxButton::Custom), Look::Rest, "956e4169b17b2bb1d95c7e94252b7187c3b9c7bd");
        row("custom, shaded edge", shape(2, QxButton::CustomShadedEdge), Look::Rest, "0b235ad99b2524408e7fb2bd33a7fc02cb6ee87a");
        row("diagonal left hot", shape(2, QxButton::DiagonalLeft), Look::Hot, "8f300d94e9399c807b8517405504d0a123e2b25e");
        row("diagonal both focused", shape(2, QxButton::DiagonalBoth), Look::Focused, "711dab5d4c9a176811b344cd94fa9d2a0263b388");
        row("round focused", shape(2, QxButton::Round), Look::Focused, "adc0202cb471fd71e34dc975774ae80d1ab98d63");
        row("round hot", shape(2, QxButton::Round), Look::Hot, "608300b11cd566c329a05ffc824a7c9956f79a30");
        row("custom hot", shape(2, QxButton::Custom), Look::Hot, "309f3fe573255af2bacf85ee502d25502a4da703");
        row("style 0 diagonal left focused", shape(0, QxButton::DiagonalLeft), Look::Focused, "dfdb84ef67e7496bcb4c7848211039d109690b17");
        row("style 0 diagonal right checked", shape(0, QxButton::DiagonalRight), Look::Checked, "dd21e072e875137187fd028418ba233a66e22353");
        row("style 0 diagonal both pressed", shape(0, QxButton::DiagonalBoth), Look::Pressed, "e2e8978c01071096b4b29f633f1c85c59dc22743");
        row("style 0 round checked", shape(0, QxButton::Round), Look::Checked, "b48e0741440c38a812ee9d299c7e2c0fe0fb19b2");
        row("style 0 round, caption when checked, focused", shape(0, QxButton::RoundCaptionWhenChecked), Look::Focused, "643cf548c39709f910d86795cc8372c6e0d3007e");
        row("style 0 round, black edge hot", shape(0, QxButton::RoundBlackEdge), Look::Hot, "ceac0ba5e58f2ef407e616d4fd1b28ebb046a58a");
        row("style 0 round focused", shape(0, QxButton::Round), Look::Focused, "198f1c81c68a24db0e72ea85020dc339df2a92d0");
        row("style 0 custom hot", shape(0, QxButton::Custom), Look::Hot, "03ad53d75aaf86c445ba894c4d28673813dd7ec7");
        row("style 0 custom, shaded edge checked", shape(0, QxButton::CustomShadedEdge), Look::Checked, "84294eba9f0d8e991dd24f2deb4ac1f13f8cc19e");
        row("style 5 round pressed", shape(5, QxButton::Round), Look::Pressed, "19f42cd977ae6fdcead9258a056d549dcf7289a1");
        row("style 7 diagonal right rest", shape(7, QxButton::DiagonalRight), Look::Rest, "c342b127f60faf84a8f0545afbc04b60e55ec107");

        // Picture and caption placements.
        row("caption left", picture(-1, QxButton::AlignLeft), Look::Rest, "5d897f474517218dcb776b9cb01d2e130639dded");
        row("caption right", picture(-1, QxButton::AlignRight), Look::Pressed, "4815d6abca7c1c46b387f49e4e4f7bf387145e8a");
        row("picture left, caption left", picture(QxButton::PictureLeftEdge, QxButton::AlignLeft), Look::Rest, "b6b52b4c5707fa0a4a828f07c887c34b546f59a0");
        row("picture left of a centred caption", picture(QxButton::PictureLeftOfCaption, QxButton::AlignCenter), Look::Rest, "27b0bc01e9fbe86278372904a0fb29769d8c0af1");
        row("picture right, caption right", picture(QxButton::PictureRightEdge, QxButton::AlignRight), Look::Rest, "e204cdd0d33eac08c0bed5e23e3ba3cf35e94617");
        row("picture right of a centred caption", picture(QxButton::PictureRightOfCaption, QxButton::AlignCenter), Look::Pressed, "aa6460c930e2d946eaa3aeb8b5eba13748dcadb3");
        // The vertical placements need 50 pixels of height for the picture and caption one above
        // the other.
        row("picture above the caption", picture(QxButton::PictureAboveCaption, QxButton::AlignCenter, {100, 50}), Look::Rest, "7697f15fd868bd66b86d1e18b92667f74a55e219");
        row("picture below the caption", picture(QxButton::PictureBelowCaption, QxButton::AlignCenter, {100, 50}), Look::Rest, "cf85dd12a218ecebf3feefdd253170e42048f2f3");
        row("picture disabled", picture(QxButton::PictureLeftOfCaption, QxButton::AlignCenter), Look::Disabled, "e716ee7c782517945db8ce11a4322b2f5b4cf4ba");

        // Caption effects, gradients and the designer's look of style 5.
        Face f = style(2);
        f.captionStyle = 1;
        row("embossed caption", f, Look::Rest, "5567c2636c95b26b0e18edf7ceffb372f4d73b70");
        f = style(7);
        f.captionStyle = 2;
        row("engraved caption", f, Look::Hot, "5370e5bc2d5667efb1ac39d5c51eaa3b4d7e8cc7");
        f = style(0);
        f.gradient = QxButton::LeftToRight;
        row("gradient left to right", f, Look::Rest, "372a5c74880a93c15ff4f1f70f208aa2aa256938");
        // The gradient row below keeps style 0 from the reset above.
        f.gradient = QxButton::BottomToTop;
        row("gradient bottom to top", f, Look::Pressed, "88f8fb25030aa42466f16c4cab39e47ac448738f");
        // Style 7 with a vertical gradient; the caption style stays at its default since f was
        // reset from style(0).
        f.style = 7;
        f.gradient = QxButton::TopToBottom;
        row("style 7 gradient top to bottom", f, Look::Rest, "66cf43aba4f3690c521cfb2b869365dfd73fa16e");
        f = style(5);
        f.design = true;
        row("style 5 in design mode", f, Look::Rest, "27715e381cf8f7effbb1a62f92e2e88c1a10e2bd");
        // The round row keeps design mode and style 5 from the row before.
        f.shape = QxButton::Round;
        row("style 5 round in design mode", f, Look::Rest, "931cfd08cfdd4bb84fd640eac1916cf810d1e76e");
    }
    void everyPixel() {
        QFETCH(Face, face);
        QFETCH(Look, look);
        QFETCH(QByteArray, expected);
        QxButton* b = make(face);
        // The digests assume one device pixel per pixel; a scaled screen would fail here before
        // the hash.
        QCOMPARE(b->devicePixelRatioF(), 1.0);
        // The alignment must survive the re-centring done in make.
        QCOMPARE(b->CaptionAlign(), face.captionAlign);
        bring(b, look);
        const QImage img = test::shown(b);
        const QByteArray actual = digest(img);
        // The mouse is released before the early return and before any failure, so a held button
        // does not carry into the next row.
        if (look == Look::Pressed) QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        // A match needs nothing more; only a difference writes a picture.
        if (actual == expected) return;
        QDir().mkpath(folderForDifferences());
        QString file = QString::fromLatin1(QTest::currentDataTag());
        // Runs of anything but letters and digits become one dash, so "picture left, caption left"
        // becomes picture-left-caption-left.
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        const QString path = folderForDifferences() + QLatin1Char('/') + file + QStringLiteral(".png");
        // The picture is saved before failing so the message can point to it.
        img.save(path);
        // The message gives both digests, so a new digest can be copied into the table once the
        // picture is accepted.
        QFAIL(qPrintable(QStringLiteral("shows %1, not %2; its picture is %3").arg(QString::fromLatin1(actual), QString::fromLatin1(expected), path)));
    }
};

// A main of its own is needed so the scaling variables are set before QApplication reads them at
// start-up.
int main(int argc, char** argv) {
    // One device pixel per pixel of the control, whatever the environment asks.
    qputenv("QT_SCALE_FACTOR", "1");
    // Per-screen factors are removed too, since they could scale one screen even with
    // QT_SCALE_FACTOR at 1.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    ButtonPixelsTest t;
    // Registers this source's folder so QTest can resolve test data relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "button_pixels_test.moc"
