// The About page and the desktop links: only http, https, mailto and the help
// file are ever opened, links come only from well-formed settings, and each
// item opens its own link, by the mouse, the keyboard and a screen reader.

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/widgets/desktop.h"
#include "shell/aboutpage.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace pk;

class AboutFrameTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Every URL the opener installed in init() is handed is appended here instead of being opened;
    // tests read it for what would have opened and in what order.
    QList<QUrl> opened_;

    // The help file lives in the temporary folder that initTestCase makes the program directory,
    // so this is the one local path the page treats as its help file.
    QString helpPath() const { return dir_.filePath(QStringLiteral("pelorapkHelp.html")); }

    // Clicks with the left button at the centre of the widget's own rect, given in widget
    // coordinates.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // The three links in reading order, each with what it opens.
    static QList<ClickLabel*> links(const AboutFrame& page) {
        // The order is fixed: 0 the contact picture, 1 the mail label, 2 the help label; target()
        // uses the same indices and linksByKey expects this to be the Tab order.
        return {page.contactPicture(), page.mailLabel(), page.helpLabel()};
    }
    QUrl target(int link) const {
        // Built afresh on each call because chatLink() and mailLink() read the current settings,
        // which tests change between calls.
        const QUrl targets[] = {AboutFrame::chatLink(), AboutFrame::mailLink(), QUrl::fromLocalFile(helpPath())};
        return targets[link];
    }

private slots:
    // Points both the program directory and the settings file into the temporary folder, writes a
    // small help file there, and an empty other.html that must not pass as the help file.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        paths::setProgramDir(dir_.path());
        settings::setLocation(dir_.filePath(QStringLiteral("settings.ini")));
        QFile help(helpPath());
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html></html>");
        help.close();
        QFile other(dir_.filePath(QStringLiteral("other.html")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
    }

    // Runs before each test: clears the record, installs an opener that records each URL and
    // reports success, and deletes the settings file so each test starts from the defaults.
    void init() {
        opened_.clear();
        setExternalOpener([this](const QUrl& u) {
            opened_ << u;
            return true;
        });
        QFile::remove(settings::location());
    }

    // Removes the recording opener once every test has run.
    void cleanupTestCase() { setExternalOpener(nullptr); }

    // The rows cover scheme case, hosts, credentials, the exact help file path including a ./
    // form, a query on the help file, and other schemes and relative or empty URLs that are
    // refused.
    void onlyWebMailAndTheHelpFileAreOpened_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http") << "http://example.org/a?b=c" << true;
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("HTTPS upper case") << "HTTPS://example.org/" << true;
        QTest::newRow("mailto") << "mailto:someone@example.org?subject=x" << true;
        QTest::newRow("help file") << QUrl::fromLocalFile(helpPath()).toString() << true;
        QTest::newRow("help file via ./") << QUrl::fromLocalFile(dir_.path() + QStringLiteral("/./pelorapkHelp.html")).toString() << true;
        QTest::newRow("other local file") << QUrl::fromLocalFile(dir_.filePath(QStringLiteral("other.html"))).toString() << false;
        QTest::newRow("help with query") << QUrl::fromLocalFile(helpPath()).toString() + QStringLiteral("?x=1") << false;
        QTest::newRow("system file") << "file:///etc/passwd" << false;
        QTest::newRow("executable") << "file:///bin/sh" << false;
        QTest::newRow("http without host") << "http:///etc/passwd" << false;
        QTest::newRow("http with credentials") << "https://user:pw@example.org/" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("mailto without address") << "mailto:" << false;
        QTest::newRow("relative") << "pelorapkHelp.html" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The predicate and openExternal must agree, and openExternal must reach the opener once for
    // an allowed URL and never for a refused one.
    void onlyWebMailAndTheHelpFileAreOpened() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        const QUrl u(url);
        QCOMPARE(isAllowedExternal(u), allowed);
        QCOMPARE(openExternal(u), allowed);
        QCOMPARE(opened_.size(), allowed ? 1 : 0);
    }

    // The chat link keeps the configured host, adds the fixed /msgrd path and a query carrying the
    // account as Uin; the mail link puts the address in the path and a subject and body in the
    // query, compared fully decoded.
    void linksComeFromTheSettings() {
        settings::setValue(QStringLiteral("links/chat"), QStringLiteral("https://chat.example.org/"));
        settings::setValue(QStringLiteral("links/account"), QStringLiteral("12345"));
        settings::setValue(QStringLiteral("links/mail"), QStringLiteral("author@example.org"));
        const QUrl chat = AboutFrame::chatLink();
        QCOMPARE(chat.scheme(), QStringLiteral("https"));
        QCOMPARE(chat.host(), QStringLiteral("chat.example.org"));
        QCOMPARE(chat.path(), QStringLiteral("/msgrd"));
        QCOMPARE(chat.query(), QStringLiteral("V=1&Uin=12345&Site=Pelora&Menu=yes"));
        const QUrl mail = AboutFrame::mailLink();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("author@example.org"));
        const QUrlQuery q(mail);
        QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("关于Pelora"));
        QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("您好,"));
        // The defaults are placeholders that still make well-formed links.
        QFile::remove(settings::location());
        // With the settings file removed the built-in defaults apply, and both links must still
        // pass isAllowedExternal.
        QVERIFY(isAllowedExternal(AboutFrame::chatLink()));
        QVERIFY(isAllowedExternal(AboutFrame::mailLink()));
    }

    // Each row sets one bad value under one key: chat links with other schemes, a path, a query or
    // no URL shape, account values that would add query keys or a path or are empty, and mail
    // values with extra headers, two addresses, no domain or a newline.
    void badSettingsMakeNoLink_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("chat: file") << "links/chat" << "file:///etc/passwd";
        QTest::newRow("chat: javascript") << "links/chat" << "javascript:alert(1)";
        QTest::newRow("chat: a path") << "links/chat" << "https://chat.example.org/evil/page";
        QTest::newRow("chat: a query") << "links/chat" << "https://chat.example.org/?x=1";
        QTest::newRow("chat: not a url") << "links/chat" << "chat example";
        QTest::newRow("account: more keys") << "links/account" << "1&Menu=no&x=y";
        QTest::newRow("account: path") << "links/account" << "../../x";
        QTest::newRow("account: empty") << "links/account" << "";
        QTest::newRow("mail: more headers") << "links/mail" << "a@example.org?cc=b@example.org";
        QTest::newRow("mail: two addresses") << "links/mail" << "a@example.org,b@example.org";
        QTest::newRow("mail: no domain") << "links/mail" << "author";
        QTest::newRow("mail: newline") << "links/mail" << "a@example.org\nBcc: b@example.org";
    }
    // A bad mail value empties only the mail link, any other bad value only the chat link; the
    // page's open call for the broken link returns false without reaching the opener.
    void badSettingsMakeNoLink() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        settings::setValue(key, value);
        // Account rows count as chat rows, since the account feeds only the chat link.
        const bool mail = key == QLatin1String("links/mail");
        QVERIFY((mail ? AboutFrame::mailLink() : AboutFrame::chatLink()).isEmpty());
        QVERIFY(!(mail ? AboutFrame::chatLink() : AboutFrame::mailLink()).isEmpty());
        AboutFrame page;
        QVERIFY(mail ? !page.openMail() : !page.openChat());
        QVERIFY(opened_.isEmpty());
    }

    // Clicks each item in turn: the count grows by one with the right URL, only the mail click
    // minimises the window, and the version label is no link, so its click adds nothing.
    void eachItemOpensItsLink() {
        settings::setValue(QStringLiteral("links/mail"), QStringLiteral("author@example.org"));
        QWidget main;
        auto* page = new AboutFrame(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The caption is built from the mail setting made at the top of this test.
        QCOMPARE(page->mailLabel()->text(), QStringLiteral("电子邮箱：author@example.org"));

        click(page->contactPicture());
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_.last(), AboutFrame::chatLink());
        QVERIFY(!main.isMinimized());

        click(page->helpLabel());
        QCOMPARE(opened_.size(), 2);
        QCOMPARE(opened_.last(), QUrl::fromLocalFile(helpPath()));

        click(page->mailLabel());
        QCOMPARE(opened_.size(), 3);
        QCOMPARE(opened_.last(), AboutFrame::mailLink());
        // QTRY_VERIFY keeps polling, so the window may minimise after the click has returned.
        QTRY_VERIFY(main.isMinimized());

        click(page->versionLabel());
        QCOMPARE(opened_.size(), 3);
    }

    // Tab goes from link to link in reading order and on out of the frame; Enter or
    // Space on the focused link opens its target. The version line is no stop.
    void linksByKey_data() {
        // Nine rows, three links times Return, keypad Enter and Space; each row name spells out
        // the link and the key.
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("key");
        for (int link = 0; link < 3; ++link)
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
                QTest::addRow("%s, %s", link == 0 ? "contact" : link == 1 ? "mail" : "help",
                              key == Qt::Key_Space ? "Space" : key == Qt::Key_Enter ? "keypad Enter" : "Enter")
                    << link << int(key);
    }
    // The frame sits between two buttons, so Tab from the first must visit the three links and
    // then reach the second, skipping the version line.
    void linksByKey() {
        QFETCH(int, link);
        QFETCH(int, key);
        QWidget main;
        auto* before = new QPushButton(QStringLiteral("前"), &main);
        auto* page = new AboutFrame(&main);
        // The page goes below the first button and the second button below the page, so none of
        // the three overlap.
        page->move(0, before->sizeHint().height());
        auto* after = new QPushButton(QStringLiteral("后"), &main);
        after->move(0, page->geometry().bottom() + 1);
        main.show();
        // Waits for an active window, not only an exposed one, since keyboard focus and Tab need
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        before->setFocus();
        const QList<QWidget*> order{links(*page)[0], links(*page)[1], links(*page)[2], after};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY(opened_.isEmpty());  // moving through opens nothing
        // From the button after the frame, 3 - link Shift+Tabs lands on the wanted link: three
        // steps back for the contact picture (help, mail, contact), one for the help label.
        for (int i = 0; i < 3 - link; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), links(*page)[link]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Exactly one URL, the link's own target, so moving by Tab opened nothing and the key
        // opened once.
        QCOMPARE(opened_, QList<QUrl>{target(link)});
        QCOMPARE(main.isMinimized(), link == 1);  // the mail link minimises, as its click does
        // With a modifier it is some other key.
        QTest::keyClick(links(*page)[link], Qt::Key(key), Qt::ControlModifier);
        // The count stays at one, so Ctrl with the same key opens nothing.
        QCOMPARE(opened_.size(), 1);
    }

    // A screen reader sees each link with its role and its caption or tool tip, and
    // its press opens the target; the version line is plain text.
    void linksByAccessibility() {
        // Fixes the mail label's caption, which is its accessible name below.
        settings::setValue(QStringLiteral("links/mail"), QStringLiteral("author@example.org"));
        AboutFrame page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Expected names in links() order: the picture's tool tip, then the mail and help
        // captions.
        const QString names[] = {QStringLiteral("点这里您可以与作者交谈或留言^_^"), QStringLiteral("电子邮箱：author@example.org"),
                                 QStringLiteral(">>>>>>>>点这里查看使用帮助<<<<<<<<")};
        for (int link = 0; link < 3; ++link) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(links(page)[link]);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::Link);
            QCOMPARE(a->text(QAccessible::Name), names[link]);
            QVERIFY(a->state().focusable);
            QVERIFY(a->state().linked);
            QVERIFY(a->actionInterface());
            QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // Each press must add one URL, the one target() gives for that index, so the count
            // grows across the loop: 1, 2, 3.
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(opened_.size(), link + 1);
            QCOMPARE(opened_.last(), target(link));
        }
        // The picture's tool tip is its name, not read a second time as its description.
        QCOMPARE(QAccessible::queryAccessibleInterface(page.contactPicture())->text(QAccessible::Description), QString());
        // The version line must read as static text and take no focus.
        QAccessibleInterface* version = QAccessible::queryAccessibleInterface(page.versionLabel());
        QCOMPARE(version->role(), QAccessible::StaticText);
        QVERIFY(!version->state().focusable);
    }

    // Replaces init's opener with one that still records but reports failure; openMail() then
    // returns false, yet the window is minimised all the same.
    void mailMinimisesEvenWhenNothingOpens() {
        setExternalOpener([this](const QUrl& u) {
            opened_ << u;
            return false;  // no mail program
        });
        QWidget main;
        auto* page = new AboutFrame(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(!page->openMail());
        QTRY_VERIFY(main.isMinimized());
    }

    // Points the program directory at an empty folder, so no help file is there; openHelp and
    // openHelpFile both return false and reach no opener.
    void missingHelpFileOpensNothing() {
        QTemporaryDir empty;
        paths::setProgramDir(empty.path());
        AboutFrame page;
        QVERIFY(!page.openHelp());
        QVERIFY(!openHelpFile());
        QVERIFY(opened_.isEmpty());
        // The help file of another folder is just another local file.
        QVERIFY(!isAllowedExternal(QUrl::fromLocalFile(helpPath())));
        // Restores the program directory for later tests; openHelp on the same page now succeeds
        // because it looks up the current directory again.
        paths::setProgramDir(dir_.path());
        QVERIFY(page.openHelp());
    }

    // Reads the manual copied next to the built executable and checks it names each page title
    // listed and holds no script tag, in any case.
    void shippedManualCoversEveryPage() {
        QFile f(QStringLiteral(PK_BINARY_DIR "/bin/pelorapkHelp.html"));
        QVERIFY2(f.open(QIODevice::ReadOnly), "the manual is copied next to the executable");
        const QString text = QString::fromUtf8(f.readAll());
        for (const char* page : {"历史数据", "数据图表", "过滤条件", "投注号码", "其它工具", "关于"})
            QVERIFY2(text.contains(QString::fromUtf8(page)), page);
        QVERIFY(!text.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    }

    // Checks the frame's fixed pixel size, the geometry of the version label and picture, the
    // picture and tool tip, the help caption, position and bold font, then saves a grab of the
    // shown page into the build folder, failing if it cannot be written.
    void rendersTheFrame() {
        settings::setValue(QStringLiteral("links/mail"), QStringLiteral("author@example.org"));
        AboutFrame page;
        page.setVersionText(QStringLiteral("Pelora V6.1  "));
        QCOMPARE(page.versionText(), QStringLiteral("Pelora V6.1  "));
        QCOMPARE(page.size(), QSize(362, 433));
        QCOMPARE(page.versionLabel()->geometry(), QRect(3, 14, 355, 22));
        QCOMPARE(page.contactPicture()->geometry(), QRect(175, 61, 71, 24));
        QVERIFY(!page.contactPicture()->pixmap().isNull());
        QCOMPARE(page.contactPicture()->toolTip(), QStringLiteral("点这里您可以与作者交谈或留言^_^"));
        QCOMPARE(page.helpLabel()->text(), QStringLiteral(">>>>>>>>点这里查看使用帮助<<<<<<<<"));
        QCOMPARE(page.helpLabel()->pos(), QPoint(72, 339));
        QVERIFY(page.helpLabel()->font().bold());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(QDir(QStringLiteral(PK_BINARY_DIR)).filePath(QStringLiteral("aboutpage.png"))));
    }
};

QTEST_MAIN(AboutFrameTest)
#include "aboutpage_test.moc"
