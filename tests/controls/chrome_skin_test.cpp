// The caption skin: every frame pixel against the two bitmaps (active and
// inactive, wide and narrow), the caption buttons the style asks for, presses,
// releases and double clicks on them, the title, the font record, and what
// accessibility sees.

#include "controls/chrome/chromewindow.h"
#include "controls/chrome/skincaption.h"
#include "support/chrome.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace pk;
using namespace pk::test;

namespace {

constexpr int kCapH = 48, kB = 10;

// Where a caption pixel comes from: the window's button places decide the
// glyphs, the rest is left end, middle tile or right end.
std::optional<QPoint> captionSource(int x, int y, int W, bool active, const cSkinCaption& skin, bool maximised) {
    const int s = active ? 0 : 400;
    const bool narrow = W - 100 < 101;
    const int rightAt = narrow ? 101 : W - 100;
    const std::pair<cSkinCaption::Button, int> glyphs[] = {
        {cSkinCaption::CloseButton, 241},
        {cSkinCaption::MaximiseButton, maximised ? 259 : 278},
        {cSkinCaption::MinimiseButton, 297},
    };
    for (const auto& [b, column] : glyphs) {
        const QRect r = skin.buttonRect(b);
        if (skin.buttonPresent(b) && QRect(r.topLeft(), QSize(19, 20)).contains(x, y))
            return QPoint(column + x - r.left(), y - r.top());
    }
    if (x < 90) return QPoint(x + s, y);
    if (x < rightAt) return QPoint(91 + (x - 90) % 52 + s, y);
    return QPoint(140 + x - rightAt + s, y);
}

// The border pixel of window point (x, y) at or below the caption.
QPoint borderSource(int x, int y, int W, int H) {
    if (y >= H - kB) {
        const int j = y - (H - kB);
        if (x < kB) return QPoint(20 + x, j);
        if (x >= W - kB) return QPoint(60 + x - (W - kB), j);
        return QPoint(30 + (x - kB) % kB, j);
    }
    const int j = (y - kCapH) % kB;
    return x < kB ? QPoint(x, j) : QPoint(40 + x - (W - kB), j);
}

bool inTitle(int x, int y, int W) { return x >= 92 && x < W - 96 && y >= 11 && y < 29; }

// Pixels of the title rectangle that are not the bitmap's.
int titleInk(const QImage& shot, const QImage& pic, int W, bool active, const cSkinCaption& skin, QRect* bounds = nullptr) {
    int ink = 0;
    QRect box;
    for (int y = 11; y < 29; ++y)
        for (int x = 92; x < W - 96; ++x) {
            const QPoint src = *captionSource(x, y, W, active, skin, false);
            if (rgbAt(shot, x, y) != rgbAt(pic, src.x(), src.y())) {
                ++ink;
                box |= QRect(x, y, 1, 1);
            }
        }
    if (bounds) *bounds = box;
    return ink;
}

int countColour(const QImage& shot, const QRect& r, QRgb c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += rgbAt(shot, x, y) == (c | 0xFF000000u);
    return n;
}

// Counts the close requests that reach the window, refusing them, as the
// main window does while it is busy.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close) return false;
        ++closes;
        e->ignore();
        return true;
    }
};

void setActive(Skinned& s, bool active) {
    s.window->sendMessage(wm::NcActivate, active ? 1 : 0);
    QCOMPARE(s.skin->engine()->WindowActive(), active);
}

} // namespace

class SkinTest : public QObject {
    Q_OBJECT

    QImage pic, tiles;

private slots:
    void initTestCase() {
        pic = captionPicture();
        tiles = borderPicture();
        QCOMPARE(pic.size(), QSize(640, 48));
        QCOMPARE(tiles.size(), QSize(70, 10));
    }

    void everyFramePixelComesFromTheBitmaps_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << QSize(640, 400) << true;
        QTest::newRow("inactive") << QSize(640, 400) << false;
        QTest::newRow("wide, active") << QSize(1213, 517) << true;
        QTest::newRow("narrow, active") << QSize(150, 200) << true;
        QTest::newRow("narrow, inactive") << QSize(150, 200) << false;
    }
    void everyFramePixelComesFromTheBitmaps() {
        QFETCH(QSize, size);
        QFETCH(bool, active);
        Skinned s(size);
        setActive(s, active);
        const QImage shot = s.shot();
        const int W = size.width(), H = size.height();
        QCOMPARE(s.window->clientRect(), QRect(kB, kCapH, W - 2 * kB, H - kCapH - kB));
        const bool narrow = W < 201;
        for (int y = 0; y < kCapH; ++y)
            for (int x = 0; x < W; ++x) {
                if (!narrow && inTitle(x, y, W)) continue;
                const QPoint src = *captionSource(x, y, W, active, *s.skin, false);
                if (rgbAt(shot, x, y) != rgbAt(pic, src.x(), src.y()))
                    QFAIL(qPrintable(QStringLiteral("caption pixel %1,%2 is not bitmap pixel %3,%4").arg(x).arg(y).arg(src.x()).arg(src.y())));
            }
        for (int y = kCapH; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (x >= kB && x < W - kB && y < H - kB) continue;
                const QPoint src = borderSource(x, y, W, H);
                if (rgbAt(shot, x, y) != rgbAt(tiles, src.x(), src.y()))
                    QFAIL(qPrintable(QStringLiteral("border pixel %1,%2 is not tile pixel %3,%4").arg(x).arg(y).arg(src.x()).arg(src.y())));
            }
        if (narrow) return;  // a narrow caption has no title: all of it was compared
        // The title: bold white while active, the inactive colour at normal weight.
        const QRect title(QPoint(92, 11), QPoint(W - 97, 28));
        if (active) {
            QVERIFY(countColour(shot, title, 0xFFFFFF) > 30);
        } else {
            QVERIFY(countColour(shot, title, 0xC0C0C0) > 30);
            QCOMPARE(countColour(shot, title, 0xFFFFFF), 0);
        }
    }

    // The caption is narrow below twice its right end's width less one, 201 pixels: its
    // right end stays at column 101 and it has no title. From 201 on the right end
    // follows the window's edge and the title shows, however little room it has.
    void theCaptionIsNarrowBelowTwoHundredAndOnePixels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("199") << 199 << true;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << false;
        QTest::newRow("202") << 202 << false;
    }
    void theCaptionIsNarrowBelowTwoHundredAndOnePixels() {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        Skinned s(QSize(width, 200));
        setActive(s, true);
        s.window->setCaptionText(QStringLiteral("I"));  // fits the least room a title has
        const QImage shot = s.shot();
        for (int y = 0; y < kCapH; ++y)
            for (int x = 0; x < width; ++x) {
                if (!narrow && inTitle(x, y, width)) continue;
                const QPoint src = *captionSource(x, y, width, true, *s.skin, false);
                if (rgbAt(shot, x, y) != rgbAt(pic, src.x(), src.y()))
                    QFAIL(qPrintable(QStringLiteral("caption pixel %1,%2 is not bitmap pixel %3,%4").arg(x).arg(y).arg(src.x()).arg(src.y())));
            }
        QCOMPARE(titleInk(shot, pic, width, true, *s.skin) > 0, !narrow);
    }

    void theActiveTitleIsBold() {
        Skinned s;
        setActive(s, true);
        const int bold = titleInk(s.shot(), pic, 640, true, *s.skin);
        setActive(s, false);
        const int normal = titleInk(s.shot(), pic, 640, false, *s.skin);
        QVERIFY2(bold > normal, qPrintable(QStringLiteral("%1 <= %2").arg(bold).arg(normal)));
    }

    // A title longer than its room ends with an ellipsis at the room's end.
    void aLongTitleEndsWithAnEllipsis() {
        Skinned s;
        setActive(s, true);
        s.window->setCaptionText(QStringLiteral("Pelora V6.1  ") + QString(60, QChar(0x8D85)));
        QRect ink;
        QVERIFY(titleInk(s.shot(), pic, 640, true, *s.skin, &ink) > 0);
        QVERIFY2(ink.right() < 640 - 96 && ink.right() >= 640 - 96 - 20, qPrintable(QString::number(ink.right())));
        // The last few inked columns are dots: a band of few rows, not a character.
        QRect tail;
        const QImage shot = s.shot();
        for (int y = 11; y < 29; ++y)
            for (int x = ink.right() - 6; x <= ink.right(); ++x) {
                const QPoint src = *captionSource(x, y, 640, true, *s.skin, false);
                if (rgbAt(shot, x, y) != rgbAt(pic, src.x(), src.y())) tail |= QRect(x, y, 1, 1);
            }
        QVERIFY2(tail.height() <= 4, qPrintable(QString::number(tail.height())));
    }

    // Which glyph lies at each of the three places right to left, by the style.
    void theStyleChoosesTheButtons_data() {
        QTest::addColumn<quint32>("style");
        QTest::addColumn<QList<int>>("lefts");   // close, maximise, minimise; -1 absent
        const quint32 all = ChromeWindow::kOverlapped;
        QTest::newRow("all three") << all << QList<int>{620, 600, 580};
        QTest::newRow("no maximise box") << (all & ~ChromeWindow::WS_MAXIMIZEBOX) << QList<int>{620, -1, 600};
        QTest::newRow("no minimise box") << (all & ~ChromeWindow::WS_MINIMIZEBOX) << QList<int>{620, 600, -1};
        QTest::newRow("no close box") << (all & ~ChromeWindow::WS_SYSMENU) << QList<int>{-1, 615, 595};
    }
    void theStyleChoosesTheButtons() {
        QFETCH(quint32, style);
        QFETCH(QList<int>, lefts);
        Skinned s(QSize(640, 400), style);
        const QImage shot = s.shot();
        const cSkinCaption::Button order[] = {cSkinCaption::CloseButton, cSkinCaption::MaximiseButton, cSkinCaption::MinimiseButton};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(s.skin->buttonPresent(order[k]), lefts[k] >= 0);
            if (lefts[k] < 0) continue;
            QCOMPARE(s.skin->buttonRect(order[k]), QRect(lefts[k], 5, 20, 20));
            // The press zone of a button reports the window-menu code.
            QCOMPARE(s.window->hitTest(QPoint(lefts[k] + 5, 10)), int(HTSYSMENU));
        }
        // The accessible buttons follow.
        QCoreApplication::processEvents();
        QCOMPARE(s.window->closeButton()->isVisible(), lefts[0] >= 0);
        QCOMPARE(s.window->maximiseButton()->isVisible(), lefts[1] >= 0);
        QCOMPARE(s.window->minimiseButton()->isVisible(), lefts[2] >= 0);
        if (lefts[2] >= 0) QCOMPARE(s.window->minimiseButton()->geometry(), QRect(lefts[2], 5, 20, 20));
        QCOMPARE(s.window->hitTest(QPoint(560, 20)), int(HTCAPTION));
        QCOMPARE(s.window->hitTest(QPoint(20, 20)), int(HTSYSMENU));  // the icon zone
        QCOMPARE(s.window->hitTest(QPoint(41, 42)), int(HTSYSMENU));
        QCOMPARE(s.window->hitTest(QPoint(42, 20)), int(HTCAPTION));
    }

    // The least window size the skin asks for holds the icon zone, every button the style
    // shows and the frame; one pixel narrower, a part would leave the window. Wider ones,
    // narrow caption or not, keep them inside too.
    void theLeastSizeHoldsTheCaptionParts_data() {
        QTest::addColumn<quint32>("style");
        const quint32 all = ChromeWindow::kOverlapped;
        QTest::newRow("all three") << all;
        QTest::newRow("no maximise box") << (all & ~ChromeWindow::WS_MAXIMIZEBOX);
        QTest::newRow("no close box") << (all & ~ChromeWindow::WS_SYSMENU);
        QTest::newRow("no buttons") << quint32(ChromeWindow::WS_THICKFRAME);
    }
    void theLeastSizeHoldsTheCaptionParts() {
        QFETCH(quint32, style);
        Skinned s(QSize(640, 400), style);
        const QSize least = s.skin->minimumWindowSize();
        QVERIFY(least.height() >= kCapH + kB);
        const auto partsAt = [&](QSize size) {
            s.window->resize(size);
            QTRY_COMPARE(s.window->size(), size);
            s.shot();  // painted at that size
        };
        const auto partsInside = [&] {
            QRect parts(QPoint(12, 11), QPoint(41, 42));  // the icon zone
            for (cSkinCaption::Button b : {cSkinCaption::CloseButton, cSkinCaption::MaximiseButton, cSkinCaption::MinimiseButton})
                if (s.skin->buttonPresent(b)) parts |= s.skin->buttonRect(b);
            return s.window->rect().contains(parts);
        };
        partsAt(least);
        QVERIFY(partsInside());
        partsAt(least - QSize(1, 0));
        QVERIFY(!partsInside());
        for (int w : {least.width() + 1, 200, 201, 250, 640}) {
            if (w < least.width()) continue;
            partsAt(QSize(w, least.height()));
            QVERIFY2(partsInside(), qPrintable(QString::number(w)));
        }
    }

    // Pressed and released on the same button runs it; anything else does not.
    void captionButtonPressesAndReleases_data() {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QPoint>("via");  // (0, 0): straight to the release
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<QString>("outcome");
        const QPoint close(628, 12), maximise(608, 12), minimise(588, 12), caption(300, 20);
        QTest::newRow("close") << close << QPoint() << close << "close";
        QTest::newRow("maximise") << maximise << QPoint() << maximise << "maximised";
        QTest::newRow("minimise") << minimise << QPoint() << minimise << "minimised";
        QTest::newRow("off and back on") << close << caption << close << "close";
        QTest::newRow("released off the button") << close << QPoint() << caption << "none";
        QTest::newRow("released on another button") << maximise << QPoint() << close << "none";
        QTest::newRow("pressed on the caption") << caption << QPoint() << close << "none";
        QTest::newRow("pressed in the client") << QPoint(300, 200) << QPoint() << minimise << "none";
    }
    void captionButtonPressesAndReleases() {
        QFETCH(QPoint, pressAt);
        QFETCH(QPoint, via);
        QFETCH(QPoint, releaseAt);
        QFETCH(QString, outcome);
        Skinned s;
        CloseCounter closes;
        s.window->installEventFilter(&closes);
        // A press on the caption drags until the button goes up: the rest of the
        // gesture comes from inside that loop.
        bool released = false;
        pressAndThen(*s.window, pressAt, [&] {
            if (!via.isNull()) movePointer(*s.window, via);
            release(*s.window, releaseAt);
            released = true;
        });
        QTRY_VERIFY(released);
        QTest::qWait(30);  // the commands are posted
        QCOMPARE(closes.closes, outcome == QLatin1String("close") ? 1 : 0);
        QCOMPARE(s.window->isMaximized(), outcome == QLatin1String("maximised"));
        QCOMPARE(s.window->isMinimized(), outcome == QLatin1String("minimised"));
        for (auto b : {cSkinCaption::CloseButton, cSkinCaption::MaximiseButton, cSkinCaption::MinimiseButton})
            QVERIFY(!s.skin->buttonPressed(b));
    }

    // A pressed button shows its pressed glyph; it pops up when the pointer
    // leaves it, and everything is up after the release.
    void thePressedLookFollowsThePointer() {
        Skinned s;
        CloseCounter closes;
        s.window->installEventFilter(&closes);
        const QRect r = s.skin->buttonRect(cSkinCaption::CloseButton);
        auto glyphRow = [&](const QImage& shot) {
            for (int row : {0, 20}) {
                bool same = true;
                for (int j = 0; j < 20 && same; ++j)
                    for (int i = 0; i < 19 && same; ++i) same = rgbAt(shot, r.left() + i, r.top() + j) == rgbAt(pic, 241 + i, row + j);
                if (same) return row;
            }
            return -1;
        };
        QCOMPARE(glyphRow(s.shot()), 0);
        press(*s.window, r.center());
        QVERIFY(s.skin->buttonPressed(cSkinCaption::CloseButton));
        QCOMPARE(glyphRow(s.shot()), 20);
        movePointer(*s.window, QPoint(300, 20));
        QCOMPARE(glyphRow(s.shot()), 0);
        release(*s.window, QPoint(300, 20));
        QCOMPARE(glyphRow(s.shot()), 0);
        QTest::qWait(20);
        QCOMPARE(closes.closes, 0);
    }

    void aMaximisedWindowShowsRestoreAndRestores() {
        Skinned s;
        s.window->showMaximized();
        QTRY_COMPARE(s.window->geometry(), s.window->screen()->availableGeometry());
        QTRY_COMPARE(s.window->maximiseButton()->text(), QStringLiteral("还原"));
        const QImage shot = s.shot();
        const QRect r = s.skin->buttonRect(cSkinCaption::MaximiseButton);
        QCOMPARE(r.left(), s.window->width() - 40);
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 19; ++i) QCOMPARE(rgbAt(shot, r.left() + i, r.top() + j), rgbAt(pic, 259 + i, j));
        press(*s.window, r.center());
        release(*s.window, r.center());
        QTRY_VERIFY(!s.window->isMaximized());
        QTRY_COMPARE(s.window->maximiseButton()->text(), QStringLiteral("最大化"));
    }

    // A double click on a caption button is two clicks on it; on the icon
    // zone it closes the window, as a double click on a window menu does.
    void doubleClicks_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("closes");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimise button") << QPoint(588, 12) << 0 << true;
        QTest::newRow("maximise button") << QPoint(608, 12) << 0 << false;
        QTest::newRow("icon zone") << QPoint(25, 25) << 1 << false;
    }
    void doubleClicks() {
        QFETCH(QPoint, at);
        QFETCH(int, closes);
        QFETCH(bool, minimised);
        Skinned s;
        CloseCounter counter;
        s.window->installEventFilter(&counter);
        // A press on the icon zone opens the window menu; close it each time.
        auto closeMenu = [] {
            if (QMenu* m = openPopup()) m->close();
            return true;
        };
        PopupScript script({closeMenu, closeMenu, closeMenu, closeMenu});
        doubleClick(*s.window, at);
        QTest::qWait(50);
        QCOMPARE(counter.closes, closes);
        QCOMPARE(s.window->isMinimized(), minimised);
    }

    // A double click on the icon zone as the window system delivers it: the
    // first press opens the window menu, the second reaches that menu. At the
    // same place, soon enough, it closes the window; otherwise it only closes
    // the menu.
    void aDoubleClickOnTheIconZoneThroughItsMenu_data() {
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("closes");
        QTest::newRow("skinned") << true << QPoint(25, 25) << QPoint(26, 25) << 0 << 1;
        QTest::newRow("own frame") << false << QPoint(8, 12) << QPoint(8, 12) << 0 << 1;
        QTest::newRow("second press on the caption") << true << QPoint(25, 25) << QPoint(300, 20) << 0 << 0;
        QTest::newRow("second press too late") << true << QPoint(25, 25) << QPoint(25, 25) << 250 << 0;
    }
    void aDoubleClickOnTheIconZoneThroughItsMenu() {
        QFETCH(bool, skinned);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(int, waitMs);
        QFETCH(int, closes);
        Skinned s(QSize(640, 400), ChromeWindow::kOverlapped, skinned);
        CloseCounter counter;
        s.window->installEventFilter(&counter);
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(200);
        const QPoint global = s.window->mapToGlobal(second);
        PopupScript script({[&] {
                                QMenu* m = openPopup();
                                if (!m || !m->isVisible()) return false;
                                if (waitMs) QTest::qWait(waitMs);
                                QTest::mousePress(m, Qt::LeftButton, {}, m->mapFromGlobal(global));
                                return true;
                            },
                            [] { return openPopup() == nullptr; }});
        pressAndThen(*s.window, first, [] {});
        QTRY_VERIFY(script.done());
        release(*s.window, second);
        hints->setMouseDoubleClickInterval(interval);
        QTest::qWait(30);
        QCOMPARE(counter.closes, closes);
        QVERIFY(openPopup() == nullptr);
    }

    void accessibilitySeesTheTitleAndTheButtons() {
        Skinned s;
        CloseCounter closes;
        s.window->installEventFilter(&closes);
        QAccessibleInterface* w = QAccessible::queryAccessibleInterface(s.window.get());
        QVERIFY(w);
        QCOMPARE(w->text(QAccessible::Name), QStringLiteral("Pelora V6.1  测试"));
        QCoreApplication::processEvents();
        QStringList names;
        QAccessibleInterface* close = nullptr;
        for (int i = 0; i < w->childCount(); ++i) {
            QAccessibleInterface* c = w->child(i);
            if (c->role() != QAccessible::PushButton) continue;
            names << c->text(QAccessible::Name);
            if (c->text(QAccessible::Name) == QStringLiteral("关闭")) close = c;
        }
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("关闭"), QStringLiteral("最大化"), QStringLiteral("最小化")}));
        QVERIFY(close && close->actionInterface());
        QCOMPARE(close->rect().topLeft(), s.window->mapToGlobal(s.skin->buttonRect(cSkinCaption::CloseButton).topLeft()));
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(closes.closes, 1);
    }

    void theFontRecord_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QByteArray>("face");
        QTest::newRow("start-up font") << "宋体" << 9.0 << false << 96 << -12 << 400 << QString::fromUtf8("宋体").toLocal8Bit();
        QTest::newRow("bold") << "Arial" << 9.0 << true << 96 << -12 << 700 << QByteArray("Arial");
        QTest::newRow("a half rounds to even, down") << "Arial" << 8.5 << false << 96 << -11 << 400 << QByteArray("Arial");
        QTest::newRow("a half rounds to even, up") << "Arial" << 9.5 << false << 96 << -13 << 400 << QByteArray("Arial");
        QTest::newRow("other resolution") << "Arial" << 9.0 << false << 120 << -15 << 400 << QByteArray("Arial");
        QTest::newRow("a long name is cut to 31 bytes") << "Abcdefghijklmnopqrstuvwxyz 0123456789" << 9.0 << false << 96 << -12
                                                          << 400 << QByteArray("Abcdefghijklmnopqrstuvwxyz 0123");
    }
    void theFontRecord() {
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, dpi);
        QFETCH(int, height);
        QFETCH(int, weight);
        QFETCH(QByteArray, face);
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(true);
        LogFont lf;
        lf.lfHeight = 99;  // the record starts empty
        cSkinCaption::FontToLogFont(f, dpi, lf);
        QCOMPARE(lf.lfHeight, height);
        QCOMPARE(lf.lfWeight, weight);
        QCOMPARE(lf.lfFaceName, face);
        QVERIFY(lf.lfItalic);
        QVERIFY(!lf.lfUnderline && !lf.lfStrikeOut);
        const QFont made = CreateFontIndirect(lf);
        QCOMPARE(made.pixelSize(), -height);
        QCOMPARE(made.bold(), bold);
    }

    // The skin that ends leaves the window as it found it; an attach that fails
    // leaves no window locked.
    void theSkinDetachesWhenItEnds() {
        Skinned s;
        QVERIFY(MSubclass::AttachmentCount(s.window.get()) > 0);
        QVERIFY(mDeclares::KeyboardHookInstalled());
        s.skin.reset();
        QCOMPARE(MSubclass::AttachmentCount(s.window.get()), 0);
        QVERIFY(!mDeclares::KeyboardHookInstalled());
        s.window->frameChanged();
        QCOMPARE(s.window->clientRect(), s.window->rect().adjusted(4, 23, -4, -4));

        cSkinCaption broken;
        QVERIFY_THROWS_EXCEPTION(ChromeError, broken.Attach(nullptr, pic, tiles, 19, 20, 90, 140, 240, 400));
        QVERIFY(LockWindowUpdate(s.window.get()));  // nothing else is locked
        QVERIFY(!s.window->updatesEnabled());
        LockWindowUpdate(nullptr);
        QVERIFY(s.window->updatesEnabled());
    }
};

QTEST_MAIN(SkinTest)
#include "chrome_skin_test.moc"
