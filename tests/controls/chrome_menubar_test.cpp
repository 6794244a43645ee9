// The caption menu bar and its popups, on a window with a menu: the bar shows
// the items that open popups, follows the pointer, opens popups on a click or
// Alt+letter, moves between them with Left and Right or the pointer, closes by
// the open item's own title; the popups are owner-drawn while they are open.

#include "controls/chrome/menubar.h"
#include "controls/chrome/menus.h"
#include "controls/chrome/timer.h"
#include "controls/chrome/toolbarmenu.h"
#include "support/chrome.h"

#include <QActionGroup>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace pk;
using namespace pk::test;

namespace {

// A window with a menu: a command first (no popup, not on the bar), then
// three popups, one with a cascaded submenu.
struct MenuWindow {
    MenuWindow() : s(QSize(640, 400), ChromeWindow::kOverlapped, false) {
        top.addAction(QStringLiteral("&Quick"));
        file = new ChromeMenu(QStringLiteral("&File"), &top);
        open = file->addAction(QStringLiteral("&Open\tCtrl+O"));
        file->addAction(QStringLiteral("Save &As..."));
        file->addSeparator();
        exit = file->addAction(QStringLiteral("E&xit"));
        top.addMenu(file);
        edit = new ChromeMenu(QStringLiteral("&Edit"), &top);
        edit->addAction(QStringLiteral("&Undo"));
        paste = new ChromeMenu(QStringLiteral("&Paste Special"), edit);
        paste->addAction(QStringLiteral("&Text"));
        paste->addAction(QStringLiteral("&Picture"));
        edit->addMenu(paste);
        disabled = edit->addAction(QStringLiteral("&Locked"));
        disabled->setEnabled(false);
        wrap = edit->addAction(QStringLiteral("&Wrap"));
        wrap->setCheckable(true);
        wrap->setChecked(true);
        top.addMenu(edit);
        view = new ChromeMenu(QStringLiteral("&View"), &top);
        zoom = view->addAction(QStringLiteral("&Zoom"));
        view->addAction(QStringLiteral("&Fit the window"));
        top.addMenu(view);
        for (auto [m, name] : {std::pair{file, "File"}, {edit, "Edit"}, {view, "View"}, {paste, "Paste"}})
            QObject::connect(m, &QMenu::aboutToShow, [this, n = QString::fromLatin1(name)] { opened << n; });
        s.window->setMenu(&top);
        s.attach();
        s.shot();  // the bar is laid out by its first paint
    }
    cMenuBar& bar() { return *s.skin->menuBar(); }
    QPoint title(int i) { return s.window->mapFromGlobal(bar().ItemScreenRect(i).center()); }

    ChromeMenu top;
    ChromeMenu *file, *edit, *view, *paste;
    QAction *open, *exit, *disabled, *wrap, *zoom;
    QStringList opened;
    Skinned s;  // ends before the menus it shows
};

// Steps for a PopupScript.
PopupScript::Step whenOpen(QMenu* m, std::function<void()> act = {}) {
    return [m, act] {
        if (openPopup() != m || !m->isVisible()) return false;
        if (act) act();
        return true;
    };
}
PopupScript::Step keyIn(QMenu* m, Qt::Key key) {
    return whenOpen(m, [m, key] { QTest::keyClick(m, key); });
}
PopupScript::Step allClosed() {
    return [] { return openPopup() == nullptr; };
}

// Ink: pixels that are not the item background.
QRect inkIn(const QImage& im, const QRect& area, QRgb background) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (rgbAt(im, x, y) != (background | 0xFF000000u)) box |= QRect(x, y, 1, 1);
    return box;
}

constexpr QRgb kMenuBackground = 0xCFCBCF;  // RGB(207, 203, 207)

} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void theBarShowsTheItemsThatOpenPopups() {
        MenuWindow w;
        QCOMPARE(w.bar().Count(), 3);
        QCOMPARE(w.bar().SubMenu(1), w.file);
        QCOMPARE(w.bar().SubMenu(3), w.view);
        QCOMPARE(w.bar().SubMenu(4), nullptr);
        // Left to right from column 96, in the menu band, each after the last.
        const QPoint origin = w.s.window->mapToGlobal(QPoint(0, 0));
        QRect last;
        for (int i = 1; i <= 3; ++i) {
            const QRect r = w.bar().ItemScreenRect(i).translated(-origin);
            if (i == 1) QCOMPARE(r.left(), 96);
            QVERIFY(r.top() >= 26 && r.bottom() < 48);
            QVERIFY(r.left() > last.right());
            last = r;
        }
        // The titles are drawn in the menu colour, black (smoothed at the edges).
        const QImage shot = w.s.shot();
        QVERIFY(inkIn(shot, last, 0xFFFFFFFF).isValid());
        int black = 0;
        for (int y = last.top(); y <= last.bottom(); ++y)
            for (int x = last.left(); x <= last.right(); ++x) black += qGray(shot.pixel(x, y)) < 60;
        QVERIFY(black > 10);
        // The window's own menu went to the bar; a window without one has an empty bar.
        QCOMPARE(w.s.skin->engine()->hMenu(), &w.top);
        Skinned plain;
        QCOMPARE(plain.skin->menuBar()->Count(), 0);
    }

    void aMenuWithoutPopupsDrawsAnEmptyBar() {
        ChromeMenu commands;
        commands.addAction(QStringLiteral("&One"));
        commands.addAction(QStringLiteral("&Two"));
        Skinned s(QSize(640, 400), ChromeWindow::kOverlapped, false);
        s.window->setMenu(&commands);
        s.attach();
        const QImage shot = s.shot();
        QCOMPARE(s.skin->menuBar()->Count(), 0);
        const QImage pic = captionPicture();
        for (int x = 96; x < 300; ++x) QCOMPARE(rgbAt(shot, x, 36), rgbAt(pic, 91 + (x - 90) % 52, 36));
    }

    // The item under the pointer is hot (raised edge) while the timer follows
    // the pointer; the timer stops once nothing is hot.
    void hoverMakesAnItemHot() {
        MenuWindow w;
        const QRect r = w.bar().ItemScreenRect(2).translated(-w.s.window->mapToGlobal(QPoint(0, 0)));
        const QRgb highlight = colorOf(TranslateColor(kColor3DHighlight)).rgb();
        QVERIFY(rgbAt(w.s.shot(), r.left(), r.top()) != highlight);
        movePointer(*w.s.window, r.center());
        QCOMPARE(w.bar().HotItem(), 2);
        QCOMPARE(w.bar().hoverTimer()->Interval(), 50);
        QCOMPARE(rgbAt(w.s.shot(), r.left(), r.top()), highlight);
        // Over the caption away from the items: nothing hot, no timer.
        movePointer(*w.s.window, QPoint(400, 36));
        QCOMPARE(w.bar().HotItem(), 0);
        QCOMPARE(w.bar().hoverTimer()->Interval(), 0);
        QVERIFY(rgbAt(w.s.shot(), r.left(), r.top()) != highlight);
        // Leaving the window straight from an item: the next tick clears it.
        movePointer(*w.s.window, r.center());
        QCOMPARE(w.bar().HotItem(), 2);
        QCursor::setPos(w.s.window->mapToGlobal(QPoint(-300, -300)));
        QTRY_COMPARE_WITH_TIMEOUT(w.bar().HotItem(), 0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(w.bar().hoverTimer()->Interval(), 0, 2000);
    }

    void aPressedLookWithTheButtonUpClearsAtTheNextTick() {
        MenuWindow w;
        w.bar().SetPressed(1, true);
        movePointer(*w.s.window, QPoint(400, 36));
        QCOMPARE(w.bar().PressedItem(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.bar().hoverTimer()->Interval(), 0, 2000);
    }

    // A click opens the item's popup under it, pressed and hot; the popup is
    // owner-drawn while it is open and given back afterwards.
    void aClickOpensThePopupUnderTheItem() {
        MenuWindow w;
        const QRect item = w.bar().ItemScreenRect(1);
        QPoint at;
        bool ownerDrawn = false;
        PopupScript script({whenOpen(w.file,
                                     [&] {
                                         at = w.file->pos();
                                         QCOMPARE(w.bar().PressedItem(), 1);
                                         QCOMPARE(w.bar().HotItem(), 1);
                                         MenuItemInfo info;
                                         GetMenuItemInfo(w.file, 0, &info);
                                         ownerDrawn = info.fType & MFT_OWNERDRAW;
                                     }),
                            keyIn(w.file, Qt::Key_Escape), allClosed()});
        pressAndThen(*w.s.window, w.title(1), [] {});
        QTRY_VERIFY(script.done());
        release(*w.s.window, w.title(1));
        QCOMPARE(w.opened, QStringList{QStringLiteral("File")});
        QCOMPARE(at, QPoint(item.left(), item.bottom() + 1));
        QVERIFY(ownerDrawn);
        MenuItemInfo info;
        GetMenuItemInfo(w.file, 0, &info);
        QVERIFY(!(info.fType & MFT_OWNERDRAW));
        QCOMPARE(w.bar().storeCount(), 0);
        QVERIFY(w.bar().PressedItem() <= 0);
        QVERIFY(!mDeclares::MsgFilterHookInstalled());
    }

    // Alt and the letter after "&" open that item, counted as the bar counts
    // (the command before the popups is not on it).
    void altAndALetterOpenItsItem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");
        QTest::newRow("File") << int(Qt::Key_F) << "File";
        QTest::newRow("Edit") << int(Qt::Key_E) << "Edit";
        QTest::newRow("View") << int(Qt::Key_V) << "View";
    }
    void altAndALetterOpenItsItem() {
        QFETCH(int, key);
        QFETCH(QString, opens);
        MenuWindow w;
        w.s.window->activateWindow();
        QTRY_VERIFY(w.s.skin->engine()->WindowActive());
        PopupScript script({[] {
                                if (QMenu* m = openPopup()) QTest::keyClick(m, Qt::Key_Escape);
                                return true;
                            },
                            allClosed()});
        QTest::keyClick(w.s.window->windowHandle(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(script.done());
        QCOMPARE(w.opened, QStringList{opens});
    }

    // An Alt+letter that reaches the bar while a popup is open leaves that
    // popup as it is (still owner-drawn, its title the pressed one) and goes on.
    void altAndALetterWhileAPopupIsOpen() {
        MenuWindow w;
        bool used = true, ownerDrawn = false;
        int pressed = 0;
        PopupScript script({whenOpen(w.file,
                                     [&] {
                                         used = w.s.skin->AltKeyAccelerator('E');
                                         MenuItemInfo info;
                                         GetMenuItemInfo(w.file, 0, &info);
                                         ownerDrawn = info.fType & MFT_OWNERDRAW;
                                         pressed = w.bar().PressedItem();
                                     }),
                            keyIn(w.file, Qt::Key_Escape), allClosed()});
        pressAndThen(*w.s.window, w.title(1), [] {});
        QTRY_VERIFY(script.done());
        release(*w.s.window, w.title(1));
        QVERIFY(!used);
        QVERIFY(ownerDrawn);
        QCOMPARE(pressed, 1);
        QCOMPARE(w.opened, QStringList{QStringLiteral("File")});
        QVERIFY(w.bar().PressedItem() <= 0);
    }

    void aLetterNoTitleHasGoesOn() {
        MenuWindow w;
        QVERIFY(!w.s.skin->AltKeyAccelerator('Z'));
        QVERIFY(!w.s.skin->AltKeyAccelerator('Q'));  // the command, which the bar does not show
        QVERIFY(w.opened.isEmpty());
    }

    // Right on an item without a submenu goes to the next title, Left to the
    // one before, both round the ends.
    void leftAndRightMoveBetweenPopups() {
        MenuWindow w;
        PopupScript script({keyIn(w.file, Qt::Key_Right), keyIn(w.edit, Qt::Key_Right), keyIn(w.view, Qt::Key_Right),
                            keyIn(w.file, Qt::Key_Left), keyIn(w.view, Qt::Key_Escape), allClosed()});
        pressAndThen(*w.s.window, w.title(1), [] {});
        QTRY_VERIFY(script.done());
        release(*w.s.window, w.title(1));
        QCOMPARE(w.opened, (QStringList{"File", "Edit", "View", "File", "View"}));
    }

    // Right on an item with a submenu opens the submenu; Left there closes it
    // and stays on the title; Left again goes to the title before.
    void aCascadedSubmenuKeepsTheTitle() {
        MenuWindow w;
        PopupScript script({keyIn(w.edit, Qt::Key_Down), keyIn(w.edit, Qt::Key_Down),
                            whenOpen(w.edit, [&] { QCOMPARE(w.edit->activeAction(), w.paste->menuAction()); }),
                            keyIn(w.edit, Qt::Key_Right), keyIn(w.paste, Qt::Key_Left), keyIn(w.edit, Qt::Key_Left),
                            keyIn(w.file, Qt::Key_Escape), allClosed()});
        pressAndThen(*w.s.window, w.title(2), [] {});
        QTRY_VERIFY(script.done());
        release(*w.s.window, w.title(2));
        QCOMPARE(w.opened, (QStringList{"Edit", "Paste", "File"}));
    }

    // Moving onto another title opens its popup; clicking the open item's own
    // title closes it and opens nothing.
    void thePointerSwitchesAndTheOwnTitleCloses() {
        MenuWindow w;
        auto pointAt = [&](QMenu* m, int item) { return m->mapFromGlobal(w.bar().ItemScreenRect(item).center()); };
        PopupScript script({whenOpen(w.file, [&] { QTest::mouseMove(w.file, pointAt(w.file, 3)); }),
                            whenOpen(w.view, [&] { QTest::mouseMove(w.view, pointAt(w.view, 3)); }),
                            whenOpen(w.view, [&] { QTest::mousePress(w.view, Qt::LeftButton, {}, pointAt(w.view, 3)); }),
                            allClosed()});
        pressAndThen(*w.s.window, w.title(1), [] {});
        QTRY_VERIFY(script.done());
        QTest::qWait(50);
        QCOMPARE(w.opened, (QStringList{"File", "View"}));
        QVERIFY(!w.bar().tracker()->tracking());
        QVERIFY(openPopup() == nullptr);
    }

    // The letter after "&" of an owner-drawn item runs that item.
    void aMnemonicInAnOpenPopupRunsItsItem() {
        MenuWindow w;
        QSignalSpy ran(w.exit, &QAction::triggered);
        PopupScript script({whenOpen(w.file, [&] { QTest::keyClick(w.file, Qt::Key_X); }), allClosed()});
        pressAndThen(*w.s.window, w.title(1), [] {});
        QTRY_VERIFY(script.done());
        release(*w.s.window, w.title(1));
        QCOMPARE(ran.count(), 1);
    }

    void theMenuCharacterAnswer_data() {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<int>("flags");
        QTest::addColumn<qint64>("answer");
        QTest::newRow("a: Save As") << QChar('a') << 0 << qint64(0x20001);
        QTest::newRow("X: Exit") << QChar('X') << 0 << qint64(0x20003);
        QTest::newRow("no such letter") << QChar('q') << 0 << qint64(0);
        QTest::newRow("in the window menu") << QChar('a') << MF_SYSMENU << qint64(0);
    }
    void theMenuCharacterAnswer() {
        QFETCH(QChar, letter);
        QFETCH(int, flags);
        QFETCH(qint64, answer);
        MenuWindow w;
        w.bar().InitMenuPopup(w.file);
        QCOMPARE(qint64(w.s.window->sendMessage(wm::MenuChar, qintptr(flags) << 16 | letter.unicode(), 0, w.file)), answer);
    }

    // Every item of a converted popup is as wide as the widest caption plus
    // the widest shortcut; a separator is 6 high. Each item is measured by its
    // own entry, also when another popup has an item of the same number.
    void itemsAreMeasuredByTheirOwnPopup() {
        MenuWindow w;
        setMenuItemId(w.open, 7);
        setMenuItemId(w.zoom, 7);
        w.bar().InitMenuPopup(w.file);
        w.bar().InitMenuPopup(w.view);
        w.bar().InitMenuPopup(w.file);  // again: nothing is added
        QCOMPARE(w.bar().storeCount(), 4 + 2);
        auto measure = [&](QMenu* m, int pos) {
            MeasureItemStruct ms;
            MenuItemInfo info;
            GetMenuItemInfo(m, pos, &info);
            ms.itemID = info.wID;
            ms.itemData = info.dwItemData;
            ms.menu = m;
            ms.position = pos;
            w.s.window->sendMessage(wm::MeasureItem, 0, 0, &ms);
            return QSize(ms.itemWidth, ms.itemHeight);
        };
        const QFontMetrics fm(w.bar().Font());
        auto width = [&](const QString& t) { return fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, t).width() + 1; };
        const int fileWidest = std::max({width("&Open"), width("Save &As..."), width("E&xit")});
        const int viewWidest = std::max(width("&Zoom"), width("&Fit the window"));
        QCOMPARE(measure(w.file, 0).width(), fileWidest + width("Ctrl+O") + 38);
        QCOMPARE(measure(w.file, 1).width(), fileWidest + width("Ctrl+O") + 38);
        QCOMPARE(measure(w.file, 2).height(), 6);
        QVERIFY(measure(w.file, 3).height() > 6);
        QCOMPARE(measure(w.view, 0).width(), viewWidest + 30);
        w.bar().RestoreMenus();
        QCOMPARE(w.bar().storeCount(), 0);
        MenuItemInfo info;
        GetMenuItemInfo(w.view, 0, &info);
        QVERIFY(!(info.fType & MFT_OWNERDRAW));
        QCOMPARE(info.dwItemData, qintptr(0));
    }

    // Drawing: caption at 24, the shortcut in its own column after the widest
    // caption, the highlight edge, the check box, and embossed disabled text.
    void itemsAreDrawnInTheirColumns() {
        MenuWindow w;
        w.bar().InitMenuPopup(w.file);
        w.bar().InitMenuPopup(w.edit);
        auto draw = [&](QMenu* m, int pos) {
            QImage im(240, 24, QImage::Format_RGB32);
            im.fill(Qt::red);
            QPainter p(&im);
            DrawItemStruct d;
            d.menu = m;
            d.position = pos;
            d.hDC = &p;
            d.rcItem = QRect(0, 0, 240, 24);
            w.s.window->sendMessage(wm::DrawItem, 0, 0, &d);
            p.end();
            return im;
        };
        const QFontMetrics fm(w.bar().Font());
        auto width = [&](const QString& t) { return fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, t).width() + 1; };
        const int widest = std::max({width("&Open"), width("Save &As..."), width("E&xit")});
        const QImage openItem = draw(w.file, 0);
        QCOMPARE(rgbAt(openItem, 1, 1), kMenuBackground | 0xFF000000u);
        const QRect caption = inkIn(openItem, QRect(0, 0, 24 + width("&Open") + 4, 24), kMenuBackground);
        QVERIFY(caption.left() >= 24);
        const int shortcutAt = 24 + widest + 8;
        QVERIFY(!inkIn(openItem, QRect(QPoint(caption.right() + 1, 0), QPoint(shortcutAt - 1, 23)), kMenuBackground).isValid());
        const QRect shortcut = inkIn(openItem, QRect(QPoint(shortcutAt, 0), QPoint(239, 23)), kMenuBackground);
        QVERIFY(shortcut.isValid() && shortcut.left() <= shortcutAt + 2);

        const QRgb light = colorOf(TranslateColor(kColor3DHighlight)).rgb();
        const QRgb shadow = colorOf(TranslateColor(kColorBtnShadow)).rgb();
        w.file->setActiveAction(w.open);
        QCOMPARE(rgbAt(draw(w.file, 0), 2, 0), light);  // the highlight's raised edge
        const QImage checked = draw(w.edit, 3);
        QCOMPARE(rgbAt(checked, 6, 4), shadow);  // the sunken box of the check mark
        w.edit->setActiveAction(w.disabled);
        const QImage locked = draw(w.edit, 2);
        QVERIFY(rgbAt(locked, 2, 0) != light);  // no highlight on a disabled item
        int lights = 0, shadows = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 24; x < 120; ++x) {
                lights += rgbAt(locked, x, y) == light;
                shadows += rgbAt(locked, x, y) == shadow;
            }
        QVERIFY(lights > 5 && shadows > 5);
    }

    // The skin gives the window its menu back when it ends.
    void theWindowGetsItsMenuBack() {
        MenuWindow w;
        movePointer(*w.s.window, QPoint(300, 20));
        QCOMPARE(w.s.window->menu(), nullptr);
        w.s.skin.reset();
        QCOMPARE(w.s.window->menu(), &w.top);
        QCOMPARE(MSubclass::AttachmentCount(w.s.window.get()), 0);
    }
};

QTEST_MAIN(MenuBarTest)
#include "chrome_menubar_test.moc"
