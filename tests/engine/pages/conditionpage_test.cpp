// The condition page offscreen: the number picker, the custom zones, the tab strip
// with the range editor and the reduction options, the condition list, the bound
// boxes, the scroll bar, the entry work and what screen readers see.

#include "controls/button/qxbutton.h"
#include "engine/conditions.h"
#include "engine/customzones.h"
#include "engine/pages/conditionpage.h"
#include "history/analysis.h"
#include "platform/runstate.h"
#include "platform/widgets/clicklabel.h"
#include "platform/widgets/tabstrip.h"
#include "support/clientedit.h"
#include "support/pagefixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QApplication>
#include <QTest>

using namespace pk;
using namespace pk::test;

// Drives a ConditionPage offscreen and checks its number picking, custom zones, tab strip, range
// editor, condition list, bound boxes, scroll bar, entry marking and accessibility. Each test
// builds its own Shown helper, which owns a PageFixture and a page made from its context,
// initialised and sized the same way each time. Clicks go through QTest, the keyboard, input
// method events or the accessibility action interface. Results are read back from widget colours,
// label texts, the fixture's recorded prompts and queries on its database. The metatype
// declaration lets QTest data columns hold QList<int>.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Builds a ready page for one test; each test makes a new one, so no state carries over between
// tests.
struct Shown {
    // The fixture has to be declared before the page: members are built in declaration order, and
    // the page's initialiser reads its context.
    PageFixture f;
    ConditionPage page{f.context};

    // initControls runs before RestoreZonesAndConditionList, so the restore has controls to paint
    // and label.
    Shown() {
        page.initControls();
        page.RestoreZonesAndConditionList();
        page.resize(1000, 700);
    }
    // Looks a control up by object name among all the page's descendants.
    template <class T>
    T* find(const QString& name) {
        T* w = page.findChild<T*>(name);
        // A missing name ends the whole run with qFatal instead of handing back null for a later
        // dereference.
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    QRadioButton* option(const char* name, int i) { return find<QRadioButton>(indexedName(name, i)); }
    QString text(const char* name) { return find<QLabel>(QString::fromLatin1(name))->text(); }
    // Numbers are 1-based in the tests and buttons are 0-based, so number 7 reads button 6.
    std::uint32_t color(int number) { return page.numberButton(number - 1)->BackColor(); }
    // Clicks number buttons in the given mode.
    void pick(const QList<int>& numbers, int mode) {
        // The mode option is clicked first, so each following click is made in that mode.
        option("OptionNumberChose", mode)->click();
        for (int n : numbers) QTest::mouseClick(page.numberButton(n - 1), Qt::LeftButton);
    }
    // Zone assignment: choose the zone option z, then click the zone button of the 1-based number.
    void zone(int number, int z) {
        option("OptionQuJianDingYi", z)->click();
        QTest::mouseClick(page.zoneButton(number - 1), Qt::LeftButton);
    }
};

// Fails the run at once if Qt gives no accessible interface for the object.
QAccessibleInterface* accessible(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i) qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return i;
}

} // namespace

class ConditionPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so a busy state left by an earlier test
    // doesn't reach the next one.
    void init() { runstate::setBusy(false); }

    // The count label for picked and banker numbers.
    void countLabel_data() {
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<QList<int>>("bankers");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("pickedText");
        QTest::addColumn<QString>("bankerText");
        // The expected counts fit C(picked, 5 − bankers), padded to seven digits: C(5,5)=1,
        // C(22,5)=26334, and five picked with two bankers gives C(5,3)=10. Four numbers, or six
        // bankers, give zero.
        QTest::newRow("four") << QList<int>{1, 2, 3, 4} << QList<int>{} << "0000000注" << "4" << "0";
        QTest::newRow("five") << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << "0000001注" << "5" << "0";
        QList<int> all;
        for (int n = 1; n <= 22; ++n) all << n;
        QTest::newRow("all 22") << all << QList<int>{} << "0026334注" << "22" << "0";
        QTest::newRow("seven, two bankers") << QList<int>{3, 8, 9, 15, 20} << QList<int>{1, 22} << "0000010注" << "5" << "2";
        QTest::newRow("six bankers") << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6} << "0000000注" << "0" << "6";
    }
    void countLabel() {
        QFETCH(QList<int>, picked);
        QFETCH(QList<int>, bankers);
        QFETCH(QString, count);
        QFETCH(QString, pickedText);
        QFETCH(QString, bankerText);
        Shown p;
        // Checked before any click, so the starting text is known apart from what the picks
        // produce.
        QCOMPARE(p.text("LabelCountZhuSu"), QStringLiteral("0000000注"));
        p.pick(picked, PickNumbers);
        p.pick(bankers, PickBankers);
        QCOMPARE(p.text("LabelCountZhuSu"), count);
        QCOMPARE(p.text("LabelHaomaGesu"), pickedText);
        QCOMPARE(p.text("LabelDanManGesu"), bankerText);
        // The selection is compared in order with the data lists, which are ascending.
        const NumberSelection s = p.page.selection();
        QCOMPARE(QList<int>(s.picked.begin(), s.picked.end()), picked);
        QCOMPARE(QList<int>(s.bankers.begin(), s.bankers.end()), bankers);
        // None of these picks touch a tagged number, so no question is asked.
        QVERIFY(p.f.prompt.shown.empty());
    }

    // A click always toggles between free and selected; unlikely numbers ask first.
    void releaseRules() {
        Shown p;
        // Adds history, which the question text below draws its issue from.
        p.f.addHistory();
        // Button 6 is number 7, marked as killed and painted as unlikely, the same state entry
        // leaves behind.
        p.page.numberButton(6)->setTag(kTagKill);
        p.page.numberButtons().setBackColor(6, NumberColorUnlikely);

        // A picked number clicked in banker mode is released, not made a banker.
        p.pick({3}, PickNumbers);
        p.pick({3}, PickBankers);
        QCOMPARE(p.color(3), NumberColorFree);

        // Grey, answered No: colours and counters stay.
        p.pick({1, 2}, PickNumbers);
        // The queued No answers the next question only. Once the queue is empty, the following
        // question lets the pick go ahead, as the banker colour further down shows.
        p.f.prompt.answers = {BoxAnswer::No};
        p.pick({7}, PickBankers);
        QCOMPARE(p.f.prompt.texts(),
                 QStringList{QStringLiteral("根据概率统计,号码 7 在2020013期中开出的机率很低！确实想要选取这个号码吗？")});
        QCOMPARE(p.f.prompt.shown.back().buttons, BoxButtons::YesNo);
        QCOMPARE(p.color(7), NumberColorUnlikely);
        QCOMPARE(p.text("LabelHaomaGesu"), QStringLiteral("2"));
        QCOMPARE(p.text("LabelDanManGesu"), QStringLiteral("0"));

        // Yes in banker mode: a banker; released, grey again.
        p.pick({7}, PickBankers);
        QCOMPARE(p.color(7), NumberColorBanker);
        QCOMPARE(p.text("LabelDanManGesu"), QStringLiteral("1"));
        p.pick({7}, PickNumbers);
        QCOMPARE(p.color(7), NumberColorUnlikely);
        // Two questions so far. Releasing number 7 back to grey asked nothing.
        QCOMPARE(p.f.prompt.shown.size(), size_t(2));

        // Clearing by a counter paints grey numbers with the face; the tag stays, so the
        // question comes again.
        p.pick({7}, PickNumbers);
        // Picking asks again and counts as the third question. The prompt is answered Yes, so 7
        // turns the picked colour.
        QCOMPARE(p.color(7), NumberColorPicked);
        QTest::mouseClick(p.find<ClickLabel>(QStringLiteral("LabelDanManGesu")), Qt::LeftButton);
        // Number 7 too comes back free, not unlikely: clearing repaints with the free colour
        // whatever the tag says.
        for (int n = 1; n <= 22; ++n) QCOMPARE(p.color(n), NumberColorFree);
        QCOMPARE(p.page.numberButton(6)->tag(), kTagKill);
        QCOMPARE(p.text("LabelCountZhuSu"), QStringLiteral("0000000注"));
        QCOMPARE(p.text("LabelHaomaGesu"), QStringLiteral("0"));
        p.f.prompt.answers = {BoxAnswer::No};
        p.pick({7}, PickNumbers);
        // The fourth question is asked because the kill tag survived the clearing. The No leaves 7
        // free.
        QCOMPARE(p.f.prompt.shown.size(), size_t(4));
        QCOMPARE(p.color(7), NumberColorFree);

        // The other counter clears too.
        p.pick({9}, PickNumbers);
        // The accessibility press action on the picked-number counter clears the selection just as
        // the mouse click on the banker counter did.
        accessible(p.find<ClickLabel>(QStringLiteral("LabelHaomaGesu")))->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(p.color(9), NumberColorFree);
    }

    // A click on a legend label selects its pick or zone mode.
    void legendSelectsTheMode() {
        Shown p;
        // Legend labels use the same index as their option: COLOR(1) selects banker mode and
        // COLOR(0) selects number mode.
        QTest::mouseClick(p.find<ClickLabel>(QStringLiteral("LabelNumberCOLOR(1)")), Qt::LeftButton);
        QCOMPARE(p.page.GetPickMode(), int(PickBankers));
        QTest::mouseClick(p.find<ClickLabel>(QStringLiteral("LabelNumberCOLOR(0)")), Qt::LeftButton);
        QCOMPARE(p.page.GetPickMode(), int(PickNumbers));
        QTest::mouseClick(p.find<ClickLabel>(QStringLiteral("LabelQuJianCOLOR(2)")), Qt::LeftButton);
        // The zone legend checks zone option 2. The third pick option stays hidden and disabled
        // whichever mode was chosen.
        QVERIFY(p.option("OptionQuJianDingYi", 2)->isChecked());
        QVERIFY(p.option("OptionNumberChose", 2)->isHidden());
        QVERIFY(!p.option("OptionNumberChose", 2)->isEnabled());
    }

    void checkNumbersChosen() {
        Shown p;
        QString tip = QStringLiteral("old");
        // With false, an empty selection returns false quietly: no prompt, and the tip callback is
        // never called.
        QVERIFY(!p.page.CheckNumbersChosen(false, [&tip](const QString& t) { tip = t; }));
        QVERIFY(p.f.prompt.shown.empty());
        QCOMPARE(tip, QStringLiteral("old"));
        // With true, the same empty selection shows an information box and also hands
        // kNoNumbersChosen to the callback.
        QVERIFY(!p.page.CheckNumbersChosen(true, [&tip](const QString& t) { tip = t; }));
        QCOMPARE(p.f.prompt.texts(), QStringList{kNoNumbersChosen});
        QCOMPARE(p.f.prompt.shown.back().icon, BoxIcon::Information);
        QCOMPARE(tip, kNoNumbersChosen);
        p.pick({1, 2, 3, 4, 5}, PickNumbers);
        // Five picked numbers pass. The callback can be left out.
        QVERIFY(p.page.CheckNumbersChosen(true));
    }

    // Zone clicks and 重设 keep the buttons, the letters, ZoneCount and conditions 12 to 14 together.
    void zones() {
        Shown p;
        QCheckBox* c12 = p.page.conditionCheck(12);
        QCheckBox* c13 = p.page.conditionCheck(13);
        QVERIFY(!c13->isEnabled() && !c13->isChecked());

        // Zone option 1 maps to zone II: its colour, the letter "B" at the 1-based index 5 of
        // customZone, the middle slot of zoneCount, and condition 13.
        p.zone(5, 1);
        QCOMPARE(p.page.zoneButton(4)->BackColor(), ZoneColorII);
        QCOMPARE(p.f.attributes.customZone[5], QStringLiteral("B"));
        QCOMPARE(p.f.context.zoneCount, (std::array<int, 3>{0, 1, 0}));
        QVERIFY(c13->isEnabled() && c13->isChecked());
        QVERIFY(p.page.conditionLabel(13)->isEnabled());

        // A second click with any option releases it.
        p.zone(5, 2);
        QCOMPARE(p.page.zoneButton(4)->BackColor(), ZoneColorNone);
        QCOMPARE(p.f.attributes.customZone[5], QStringLiteral("N"));
        QCOMPARE(p.f.context.zoneCount, (std::array<int, 3>{0, 0, 0}));
        QVERIFY(!c13->isEnabled() && !c13->isChecked());
        QVERIFY(!p.page.conditionLabel(13)->isEnabled());

        // An unticked zone condition is ticked again by the next zone change.
        p.zone(1, 0);
        c12->click();
        QVERIFY(!c12->isChecked());
        QVERIFY(!p.page.conditionLabel(12)->isEnabled());
        // Putting number 22 into zone III re-ticks condition 12 and ticks 14. Condition 13 stays
        // unticked because zone II is still empty.
        p.zone(22, 2);
        QVERIFY(c12->isChecked());
        QVERIFY(p.page.ticked()[12] && p.page.ticked()[14] && !p.page.ticked()[13]);

        // 重设 empties every zone: all letters go back to "N", the colours are cleared, the counts
        // drop to zero, and conditions 12 to 14 are disabled and unticked.
        QTest::mouseClick(p.find<QxButton>(QStringLiteral("qxButtons_HCLSqujian")), Qt::LeftButton);
        for (int n = 1; n <= 22; ++n) {
            QCOMPARE(p.f.attributes.customZone[size_t(n)], QStringLiteral("N"));
            QCOMPARE(p.page.zoneButton(n - 1)->BackColor(), ZoneColorNone);
        }
        QCOMPARE(p.f.context.zoneCount, (std::array<int, 3>{0, 0, 0}));
        for (int k = 12; k <= 14; ++k) QVERIFY(!p.page.conditionCheck(k)->isEnabled() && !p.page.conditionCheck(k)->isChecked());

        for (int n = 1; n <= 22; ++n) p.zone(n, 0);
        QCOMPARE(p.f.context.zoneCount, (std::array<int, 3>{22, 0, 0}));
    }

    // However a tab becomes selected, its handler fills the editor; tab 15 shows the
    // reduction options instead, and the editor comes back with the next tab.
    void tabs_data() {
        QTest::addColumn<QString>("means");
        QTest::newRow("click") << "click";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("accessibility") << "accessibility";
    }
    // The three rows reach the tabs by mouse, by keyboard and by accessibility press. After each,
    // the selected index has to equal the target.
    void tabs() {
        QFETCH(QString, means);
        Shown p;
        p.page.show();
        p.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        TabStrip* strip = p.page.tabStrip();
        QCOMPARE(strip->count(), 15);
        // Tab indices start at 1: the strip opens on tab 1 and tab 15 is its last.
        QCOMPARE(strip->selectedIndex(), 1);
        auto select = [&](int k) {
            if (means == QLatin1String("click")) {
                QTest::mouseClick(strip->tab(k), Qt::LeftButton);
            } else if (means == QLatin1String("keyboard")) {
                // Home and End jump to the first and last tab, the arrows walk the tabs in order.
                strip->tab(strip->selectedIndex())->setFocus();
                // For k=3: Home selects tab 1, then two Right presses reach 3. The last tab is
                // reached with End alone, and the loop skips it.
                QTest::keyClick(p.page.focusWidget(), k == strip->count() ? Qt::Key_End : Qt::Key_Home);
                for (int i = 1; i < k && k != strip->count(); ++i) QTest::keyClick(p.page.focusWidget(), Qt::Key_Right);
            } else {
                accessible(strip->tab(k))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
            QCOMPARE(strip->selectedIndex(), k);
        };
        auto editorShown = [&] { return !p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"))->isHidden(); };
        QCOMPARE(p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"))->text(), QStringLiteral("40"));

        // Only the keyboard row stops at tab 2, which walks a single Right from Home.
        if (means == QLatin1String("keyboard")) {
            select(2);
            QCOMPARE(p.text("LabelTiaoJianItemName"), QStringLiteral("跨度范围"));
        }
        // Tab 15 swaps the range editor for three guarantee options, a frame line and button 3.
        // Option 1 is checked, and guaranteeType reports 1.
        select(15);
        QVERIFY(!editorShown());
        for (const char* name : {"TextTiaoJian(1)", "LabelTiaoJianMin(0)", "LabelTiaoJianMin(1)", "LabelTiaoJianItemName",
                                 "LabelTiaoJianTip", "qxButtons_HTiaoJian(0)", "qxButtons_HTiaoJian(1)", "qxButtons_HTiaoJian(2)"})
            QVERIFY2(p.find<QWidget>(QString::fromLatin1(name))->isHidden(), name);
        for (int i = 0; i < 3; ++i) QVERIFY(!p.option("OptionSuoSuiLeiXing", i)->isHidden());
        QVERIFY(!p.find<QWidget>(QStringLiteral("FrameLineSuoSui"))->isHidden());
        QVERIFY(!p.find<QWidget>(QStringLiteral("qxButtons_HTiaoJian(3)"))->isHidden());
        QVERIFY(p.option("OptionSuoSuiLeiXing", 1)->isChecked());
        QCOMPARE(p.page.guaranteeType(), 1);

        // Leaving for tab 3 brings the editor back with tab 3's own bounds, 1 to 5, and hides the
        // options again.
        select(3);
        QVERIFY(editorShown());
        QCOMPARE(p.text("LabelTiaoJianItemName"), QStringLiteral("奇数个数"));
        QCOMPARE(p.text("LabelTiaoJianTip"), QStringLiteral("设置'奇数个数'范围(奇偶比)[0-5]"));
        QCOMPARE(p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"))->text(), QStringLiteral("1"));
        QCOMPARE(p.find<QLineEdit>(QStringLiteral("TextTiaoJian(1)"))->text(), QStringLiteral("5"));
        QVERIFY(p.option("OptionSuoSuiLeiXing", 0)->isHidden());
        // None of these tab changes raise a prompt.
        QVERIFY(p.f.prompt.shown.empty());
    }

    // The tab of an empty custom zone says so; the editor is shown all the same.
    void emptyZoneTab_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("zone");  // the zone given a number first, -1 none
        QTest::addColumn<QString>("message");
        // Tabs 12, 13 and 14 belong to zones I, II and III. In the III row, number 9 goes into
        // zone I, so zone III is still empty.
        QTest::newRow("zone I empty") << 12 << -1 << "自定义区间I内无号码,请先设置区间内的号码!！";
        QTest::newRow("zone III empty") << 14 << 0 << "自定义区间III内无号码,请先设置区间内的号码!！";
        QTest::newRow("zone II holds numbers") << 13 << 1 << "";
    }
    void emptyZoneTab() {
        QFETCH(int, tab);
        QFETCH(int, zone);
        QFETCH(QString, message);
        Shown p;
        if (zone >= 0) p.zone(9, zone);
        // Selecting by code is a fourth way in, and it has to run the same handler as the user
        // paths.
        p.page.tabStrip()->setSelectedIndex(tab);
        // Only empty zones prompt, and they do so without an icon. The editor still shows the
        // tab's name and its 0 to 5 bounds.
        QCOMPARE(p.f.prompt.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(p.f.prompt.shown.back().icon, BoxIcon::None);
        QCOMPARE(p.text("LabelTiaoJianItemName"), conditionName(tab));
        QCOMPARE(p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"))->text(), QStringLiteral("0"));
        QCOMPARE(p.find<QLineEdit>(QStringLiteral("TextTiaoJian(1)"))->text(), QStringLiteral("5"));
    }

    // 修改条件 and 增加条件 write 参数表 and the list label; a refused range changes nothing.
    void rangeEditor_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        // Button 0 is 修改条件, which replaces the range. Button 1 is 增加条件, which adds a range: 90 to
        // 95 appears as a separate run joined by 或, while 81 to 85 touches 80 and merges into
        // 30≤值≤85.
        QTest::newRow("replace") << 0 << "35" << "70" << "修改条件完成！" << "35≤值≤70";
        QTest::newRow("add") << 1 << "90" << "95" << "增加条件完成！" << "30≤值≤80 或 90≤值≤95";
        QTest::newRow("add adjacent") << 1 << "81" << "85" << "增加条件完成！" << "30≤值≤85";
        // Refused rows leave the label as it was: a lower bound above the upper one, bounds beyond
        // the block, and empty boxes.
        QTest::newRow("lower above upper") << 0 << "80" << "30" << "修改条件失败！请检查所设置的条件是否有冲突或在范围内！"
                                           << "30≤值≤80";
        QTest::newRow("above the block") << 0 << "990" << "1200" << "修改条件失败！请检查所设置的条件是否有冲突或在范围内！"
                                         << "30≤值≤80";
        QTest::newRow("empty boxes") << 1 << "" << "" << "增加条件失败！请检查所设置的条件是否有冲突或在范围内！"
                                     << "30≤值≤80";
    }
    void rangeEditor() {
        QFETCH(int, button);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, message);
        QFETCH(QString, label);
        Shown p;
        const QString before = p.page.conditionLabel(1)->text();
        // Snapshot of the 参数 rows from 1000 to 2999, taken before the click.
        const QVariant sumRows = p.f.t.db.scalar(QStringLiteral("SELECT group_concat(值) FROM 参数表 WHERE 参数>=1000 AND 参数<3000"));
        p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"))->setText(low);
        p.find<QLineEdit>(QStringLiteral("TextTiaoJian(1)"))->setText(high);
        QTest::mouseClick(p.find<QxButton>(indexedName("qxButtons_HTiaoJian", button)), Qt::LeftButton);
        QCOMPARE(p.f.prompt.texts(), QStringList{message});
        QCOMPARE(p.f.prompt.shown.back().icon, BoxIcon::Information);
        QCOMPARE(p.page.conditionLabel(1)->text(), label);
        QCOMPARE(p.page.conditionLabel(1)->toolTip(), label);
        // Compared only when the label didn't change, which shows that refused edits write nothing
        // to 参数表.
        if (label == before)
            QCOMPARE(p.f.t.db.scalar(QStringLiteral("SELECT group_concat(值) FROM 参数表 WHERE 参数>=1000 AND 参数<3000")), sumRows);
        // 自动设置 and 全部自动 do nothing.
        QVERIFY(!p.find<QxButton>(QStringLiteral("qxButtons_HTiaoJian(2)"))->isEnabled());
        QVERIFY(!p.find<QxButton>(QStringLiteral("qxButtons_HTiaoJian(3)"))->isEnabled());
    }

    // A list label shows its condition's setting; unticking greys it however the box changes.
    void conditionList() {
        Shown p;
        p.page.show();
        // The label's click prompt is the condition name, a colon, then the setting.
        QTest::mouseClick(p.page.conditionLabel(1), Qt::LeftButton);
        QCOMPARE(p.f.prompt.texts(), QStringList{QStringLiteral("和值：30≤值≤80")});
        QCheckBox* c = p.page.conditionCheck(1);
        // Three ways to toggle the box follow: mouse click, Space key and accessibility toggle.
        // After each, the label's enabled state follows the tick.
        c->click();
        QVERIFY(!p.page.conditionLabel(1)->isEnabled());
        QVERIFY(!p.page.ticked()[1]);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
        QVERIFY(c->isChecked());
        QVERIFY(p.page.conditionLabel(1)->isEnabled());
        accessible(c)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!c->isChecked());
        QVERIFY(!p.page.conditionLabel(1)->isEnabled());
        // A block that allows nothing: "无设置!".
        p.f.t.db.exec(QStringLiteral("UPDATE 参数表 SET 值=0 WHERE 参数>=2000 AND 参数<3000"));
        p.page.RestoreZonesAndConditionList();
        QCOMPARE(p.page.conditionLabel(2)->text(), QString());
        p.page.conditionLabel(2)->click();
        QCOMPARE(p.f.prompt.texts().last(), QStringLiteral("跨度：无设置!"));
    }

    // Digits and Backspace only; Enter moves on; gaining the focus selects everything.
    void boundBoxKeys() {
        Shown p;
        p.page.show();
        p.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        QLineEdit* low = p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"));
        QLineEdit* high = p.find<QLineEdit>(QStringLiteral("TextTiaoJian(1)"));
        low->setFocus();
        // QTRY polls while events are processed, because the select-all on focus may not be
        // applied at once.
        QTRY_COMPARE(low->selectedText(), QStringLiteral("40"));
        // 'a' is refused and the selection stays. '1' replaces the selected "40", and '2' is
        // added, so "-", "." and "x" in between leave "12".
        QTest::keyClicks(low, QStringLiteral("a-1.x2"));
        QCOMPARE(low->text(), QStringLiteral("12"));
        QTest::keyClick(low, Qt::Key_Backspace);
        QCOMPARE(low->text(), QStringLiteral("1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("ab"));  // pasted letters are refused
        QTest::keyClick(low, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(low->text(), QStringLiteral("1"));
        // Return moves the focus on instead of leaving it in the box.
        QTest::keyClick(low, Qt::Key_Return);
        QVERIFY(!low->hasFocus());
        // A click into the other box selects its text too.
        QTest::mouseClick(high, Qt::LeftButton);
        QTRY_COMPARE(high->selectedText(), QStringLiteral("80"));
        QTest::keyClicks(high, QStringLiteral("75"));
        QCOMPARE(high->text(), QStringLiteral("75"));
        // Text an input method hands over follows the same rule: full-width digits,
        // letters and characters are dropped, plain digits are typed.
        const struct {
            const char* commit;
            const char* after;
        } composed[] = {{"１２", "75"}, {"ａ", "75"}, {"四", "75"}, {"8-", "75"}, {"6", "756"}};
        for (const auto& c : composed) {
            QInputMethodEvent ime;
            ime.setCommitString(QString::fromUtf8(c.commit));
            QCoreApplication::sendEvent(high, &ime);
            QCOMPARE(high->text(), QString::fromUtf8(c.after));
        }
    }

    // Every way of pasting takes digits and refuses anything else whole, and 修改条件
    // reads only what the box kept: refused text never widens the range.
    void boundBoxPaste_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("label");
        const QString unchanged = QStringLiteral("30≤值≤80");
        QTest::newRow("Ctrl+V digits") << "Ctrl+V" << "35" << "35" << "35≤值≤80";
        // A mixed "3a" is refused as a whole, not cut down to "3". Since the upper box still holds
        // 80, 修改条件 reapplies 30 to 80 and reports success.
        QTest::newRow("Ctrl+V letters") << "Ctrl+V" << "ab" << "30" << unchanged;
        QTest::newRow("Ctrl+V digits and letters") << "Ctrl+V" << "3a" << "30" << unchanged;
        QTest::newRow("Shift+Insert digits") << "Shift+Insert" << "45" << "45" << "45≤值≤80";
        QTest::newRow("Shift+Insert letters") << "Shift+Insert" << "abc" << "30" << unchanged;
        QTest::newRow("menu digits") << "menu" << "50" << "50" << "50≤值≤80";
        QTest::newRow("menu characters") << "menu" << "五十" << "30" << unchanged;
        QTest::newRow("menu wide digits") << "menu" << "３５" << "30" << unchanged;
        QTest::newRow("menu signed number") << "menu" << "-5" << "30" << unchanged;
    }
    void boundBoxPaste() {
        QFETCH(QString, path);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, label);
        Shown p;
        p.page.show();
        p.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        QLineEdit* low = p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"));
        low->setText(QStringLiteral("30"));
        low->setFocus();
        // Selecting all makes an accepted paste replace "30" outright, so "35" reads 35 rather
        // than 3035.
        low->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        // Without this check, a clipboard that failed to take the text would let the refused rows
        // pass without pasting anything.
        QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
        if (path == QStringLiteral("Ctrl+V")) {
            QTest::keyClick(low, Qt::Key_V, Qt::ControlModifier);
        } else if (path == QStringLiteral("Shift+Insert")) {
            QTest::keyClick(low, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            // The menu's texts may be translated: its paste action is the one that names
            // the paste shortcut.
            std::unique_ptr<QMenu> menu(low->createStandardContextMenu());
            const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            QAction* paste = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().section(QLatin1Char('\t'), 1) == shortcut) paste = a;
            QVERIFY(paste);
            QVERIFY(paste->isEnabled());
            paste->trigger();
        }
        QCOMPARE(low->text(), kept);
        QTest::mouseClick(p.find<QxButton>(QStringLiteral("qxButtons_HTiaoJian(0)")), Qt::LeftButton);
        QCOMPARE(p.f.prompt.texts(), QStringList{QStringLiteral("修改条件完成！")});
        QCOMPARE(p.page.conditionLabel(1)->text(), label);
    }

    // An accessibility client's edits keep the same rule, through every interface the box
    // offers; 修改条件 reads what the box kept.
    void boundBoxClientEdits_data() {
        QTest::addColumn<ClientEdit>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("label");
        const QString unchanged = QStringLiteral("30≤值≤80");
        QTest::newRow("insert letters") << ClientEdit::Insert << 1 << 1 << "x" << "30" << unchanged;
        // The box keeps "430", but 修改条件 refuses it as above the upper bound of 80, so the label
        // stays.
        QTest::newRow("insert digits") << ClientEdit::Insert << 0 << 0 << "4" << "430" << unchanged;  // above 80: refused
        QTest::newRow("set contents: letters") << ClientEdit::Replace << 0 << 2 << "ab" << "30" << unchanged;
        QTest::newRow("set contents: wide digits") << ClientEdit::Replace << 0 << 2 << "４５" << "30" << unchanged;
        QTest::newRow("set contents: digits") << ClientEdit::Replace << 0 << 2 << "45" << "45" << "45≤值≤80";
        QTest::newRow("replace a digit with a sign") << ClientEdit::Replace << 0 << 1 << "-" << "30" << unchanged;
        // Deleting the range 1 to 2 of "30" leaves "3", and the label then reads 15≤值≤80.
        QTest::newRow("delete") << ClientEdit::Delete << 1 << 2 << "" << "3" << "15≤值≤80";
        QTest::newRow("value: letters") << ClientEdit::SetValue << 0 << 0 << "3x" << "30" << unchanged;
        QTest::newRow("value: digits") << ClientEdit::SetValue << 0 << 0 << "55" << "55" << "55≤值≤80";
        QTest::newRow("current value: letters") << ClientEdit::CurrentValue << 0 << 0 << "3x" << "30" << unchanged;
    }
    void boundBoxClientEdits() {
        QFETCH(ClientEdit, how);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, label);
        Shown p;
        p.page.show();
        QLineEdit* low = p.find<QLineEdit>(QStringLiteral("TextTiaoJian(0)"));
        low->setText(QStringLiteral("30"));
        editAsClient(low, how, from, to, text);
        QCOMPARE(low->text(), kept);
        // The box's text is also read back through the client side, so both views agree on what
        // was kept.
        QCOMPARE(clientText(low), kept);
        QTest::mouseClick(p.find<QxButton>(QStringLiteral("qxButtons_HTiaoJian(0)")), Qt::LeftButton);
        QCOMPARE(p.page.conditionLabel(1)->text(), label);
    }

    // The scroll bar moves the two upper panels and the zone panel follows.
    void scrollBar() {
        Shown p;
        ShellLayout shell;
        // This shell size leaves the page too short for its content, so the bar is shown.
        shell.arrange(12000, 9000);  // short enough for the bar
        p.page.arrange(shell);
        QScrollBar* bar = p.page.scrollBar();
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->maximum(), 3315);
        QCOMPARE(bar->singleStep(), 300);
        QCOMPARE(bar->pageStep(), 500);
        bar->setValue(500);
        const ConditionPage::Layout& l = p.page.layout();
        // The upper panels move by the bar's value: 60 − 500 = −440.
        QCOMPARE(l.jcFramesDiyibu.top, -440.0f);
        QCOMPARE(l.jcFramesTiaojianAll.top, -440.0f);
        // The zone panel moves by the same 500, so it keeps its distance below the upper panels.
        QCOMPARE(l.jcFramesDingyQJ.top, -440.0f + 3315 + 245);
        // The widget geometry has to match the layout rectangle converted to pixels, not just the
        // stored numbers.
        QCOMPARE(p.find<QGroupBox>(QStringLiteral("jcFramesDingyQJ"))->geometry(), toPixels(l.jcFramesDingyQJ));
        QCOMPARE(p.find<QGroupBox>(QStringLiteral("jcFramesTiaojianAll"))->y(), toPixels(-440));
        // The keyboard moves the bar by its steps.
        QTest::keyClick(bar, Qt::Key_Down);
        // Down adds the single step of 300, giving 800, so the top goes to 60 − 800 = −740.
        QCOMPARE(bar->value(), 800);
        QCOMPARE(p.page.layout().jcFramesDiyibu.top, -740.0f);
        // A new layout puts the bar back to 0 and the panels back to the top.
        p.page.arrange(shell);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(p.page.layout().jcFramesDiyibu.top, 60.0f);
    }

    // Entry: two lowest and the highest 开出机率 are marked and greyed, pumping after
    // each number; 分析表 with too few rows ends the marks early.
    void entryMarks_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("killed");
        QTest::addColumn<bool>("greyed");
        QTest::newRow("one row") << 1 << 1 << false;
        QTest::newRow("two rows") << 2 << 2 << true;
        QTest::newRow("22 rows") << 22 << 3 << true;
    }
    void entryMarks() {
        QFETCH(int, rows);
        QFETCH(int, killed);
        QFETCH(bool, greyed);
        Shown p;
        p.f.addHistory();
        // Keeps only the 分析表 rows for numbers 1 to rows.
        if (rows < 22) p.f.t.db.exec(QStringLiteral("DELETE FROM 分析表 WHERE 号码>?"), {rows});
        // An earlier visit left number 20 grey; a picked and a banker number keep their colour.
        p.page.numberButton(19)->setTag(kTagKill);
        p.page.numberButtons().setBackColor(19, NumberColorUnlikely);
        p.pick({1}, PickNumbers);
        p.pick({2}, PickBankers);
        bool handed = false;
        // enter has to call this hook. The check after entry proves that it did.
        p.f.context.commitHistoryEdit = [&handed] { handed = true; };
        int pumped = 0;
        // The queued call runs only if enter processes events. It counts once however often events
        // are processed.
        QMetaObject::invokeMethod(&p.page, [&pumped] { ++pumped; }, Qt::QueuedConnection);
        p.page.enter();
        QVERIFY(handed);

        QList<int> expected;
        // Sorting by 号码 as well breaks ties in 开出机率 in a fixed way.
        Query q = p.f.t.db.exec(QStringLiteral("SELECT 号码 FROM 分析表 ORDER BY 开出机率, 号码"));
        QList<int> order;
        while (q.next()) order << q.value(0).toInt();
        QCOMPARE(order.size(), rows);
        expected << order.value(0);
        // With two rows, the second lowest and the highest are the same number, so only two
        // buttons are marked. One row marks just the lowest.
        if (rows > 1) expected << order.value(1) << order.last();
        int kills = 0;
        for (int n = 1; n <= 22; ++n) {
            const bool kill = expected.contains(n);
            kills += kill;
            QCOMPARE(p.page.numberButton(n - 1)->tag(), kill ? kTagKill : kTagOK);
            std::uint32_t colour = NumberColorFree;
            // The picked and banker colours survive entry. Without greying, the stale grey of 20
            // stays. With greying, only the marked numbers are grey and 20 goes back to free.
            if (n == 1) colour = NumberColorPicked;
            else if (n == 2) colour = NumberColorBanker;
            else if (!greyed) colour = n == 20 ? NumberColorUnlikely : NumberColorFree;
            else if (kill) colour = NumberColorUnlikely;
            QCOMPARE(p.color(n), colour);
        }
        QCOMPARE(kills, killed);
        // Events are processed only when greying happens, which the one-row case doesn't reach.
        QCOMPARE(pumped, greyed ? 1 : 0);
        // Only the full table is checked for its earliest 期数.
        if (rows == 22) QCOMPARE(p.f.t.db.scalar(QStringLiteral("SELECT min(期数) FROM 分析表")).toInt(), 2020013);
    }

    // Without any draw there is nothing to analyse by: the marks stay.
    void entryWithoutHistory() {
        // No history is added, so enter has nothing to analyse: the old kill tag stays, and no
        // question is asked.
        Shown p;
        p.page.numberButton(4)->setTag(kTagKill);
        p.page.enter();
        QCOMPARE(p.page.numberButton(4)->tag(), kTagKill);
        QVERIFY(p.f.prompt.shown.empty());
    }

    // Screen readers reach every control with its role and caption or name, and the
    // number and zone buttons tell their state.
    void accessibility() {
        Shown p;
        p.page.show();
        p.pick({5}, PickNumbers);
        p.pick({6}, PickBankers);
        p.zone(7, 2);
        QAccessibleInterface* n5 = accessible(p.page.numberButton(4));
        QCOMPARE(n5->role(), QAccessible::Button);
        // Number buttons are named with two digits, and their description gives the pick state.
        // Number 7 is free and has an empty description.
        QCOMPARE(n5->text(QAccessible::Name), QStringLiteral("05"));
        QCOMPARE(n5->text(QAccessible::Description), QStringLiteral("已选取"));
        QCOMPARE(accessible(p.page.numberButton(5))->text(QAccessible::Description), QStringLiteral("胆码"));
        QCOMPARE(accessible(p.page.numberButton(6))->text(QAccessible::Description), QString());
        // Zone button 6 is number 7, put into zone III above. Its description names that zone.
        QCOMPARE(accessible(p.page.zoneButton(6))->text(QAccessible::Description), QStringLiteral("自定义区间III"));
        // A press of a number button through the accessibility interface picks it.
        accessible(p.page.numberButton(10))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(p.color(11), NumberColorBanker);

        QAccessibleInterface* strip = accessible(p.page.tabStrip());
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), 15);
        // Accessible children count from 0, so child 0 is tab 1 and child 14 is tab 15.
        QAccessibleInterface* tab1 = strip->child(0);
        QCOMPARE(tab1->role(), QAccessible::PageTab);
        QCOMPARE(tab1->text(QAccessible::Name), QStringLiteral("和值"));
        QVERIFY(tab1->state().selected);
        QVERIFY(!strip->child(14)->state().selected);

        const struct {
            const char* name;
            QAccessible::Role role;
            const char* text;
        } controls[] = {
            {"jcFramesDiyibu", QAccessible::Grouping, "第一步：选取号码"},
            {"jcFramesDingyQJ", QAccessible::Grouping, "自定义区间设置"},
            {"jcFramesTiaojianAll", QAccessible::Grouping, "第二步：过滤缩水设置条件"},
            {"OptionNumberChose(1)", QAccessible::RadioButton, "选取胆码"},
            {"OptionQuJianDingYi(0)", QAccessible::RadioButton, "区间I"},
            {"OptionSuoSuiLeiXing(1)", QAccessible::RadioButton, "保四型"},
            {"CheckTiaoJian(6)", QAccessible::CheckBox, "温度值（整体）："},
            {"LabelTiaoJianList(0)", QAccessible::StaticText, "30≤值≤80"},
            {"TextTiaoJian(0)", QAccessible::EditableText, "下限"},
            {"TextTiaoJian(1)", QAccessible::EditableText, "上限"},
            {"qxButtons_HTiaoJian(0)", QAccessible::Button, "修改条件"},
            {"qxButtons_NumberFenxi", QAccessible::Button, "分析..."},
            {"qxButtons_HCLSqujian", QAccessible::Button, "重设"},
            {"LabelCountZhuSu", QAccessible::StaticText, "0000000注"},
            {"LabelNumberCOLOR(1)", QAccessible::StaticText, "选取胆码的颜色"},
            {"VScrollGuoLu", QAccessible::ScrollBar, "过滤条件页滚动条"},
        };
        // Each listed control has to have the expected role and name. The boxes are read by their
        // captions, not by their contents.
        for (const auto& c : controls) {
            QAccessibleInterface* i = accessible(p.find<QWidget>(QString::fromLatin1(c.name)));
            QVERIFY2(i->role() == c.role, c.name);
            QCOMPARE(i->text(QAccessible::Name), QString::fromUtf8(c.text));
        }
        // The counters clear through their press action (as a click does).
        QAccessibleInterface* counter = accessible(p.find<QWidget>(QStringLiteral("LabelHaomaGesu")));
        // The counter's tool tip serves as its description, and it offers a press action for
        // clearing.
        QCOMPARE(counter->text(QAccessible::Description), QStringLiteral("已选取的号码个数!双击这里可以清空选号,重新选取"));
        QVERIFY(counter->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // The three counters read their own caption (not the title of their panel), also
    // after the count changes; they stay labels, no tab stops.
    void countersReadTheirCaption() {
        Shown p;
        p.page.show();
        const auto read = [&](const char* name) {
            return accessible(p.find<QLabel>(QString::fromLatin1(name)))->text(QAccessible::Name);
        };
        // The three counters stay static text that takes no focus, so the Tab key skips them.
        for (const char* name : {"LabelHaomaGesu", "LabelDanManGesu", "LabelCountZhuSu"}) {
            QAccessibleInterface* a = accessible(p.find<QLabel>(QString::fromLatin1(name)));
            QVERIFY2(a->role() == QAccessible::StaticText, name);
            QVERIFY2(!a->state().focusable, name);
        }
        QCOMPARE(read("LabelHaomaGesu"), QStringLiteral("0"));
        QCOMPARE(read("LabelDanManGesu"), QStringLiteral("0"));
        QCOMPARE(read("LabelCountZhuSu"), QStringLiteral("0000000注"));
        p.pick({1, 2, 3, 4, 5}, PickNumbers);
        p.pick({6, 7}, PickBankers);
        QCOMPARE(read("LabelHaomaGesu"), QStringLiteral("5"));
        QCOMPARE(read("LabelDanManGesu"), QStringLiteral("2"));
        // The name follows the count text after picks. Five picked and two bankers give C(5,3)=10.
        QCOMPARE(read("LabelCountZhuSu"), QStringLiteral("0000010注"));
        // The tool tip stays the description.
        QCOMPARE(accessible(p.find<QLabel>(QStringLiteral("LabelDanManGesu")))->text(QAccessible::Description),
                 QStringLiteral("已设置的胆码个数!双击这里可以清空选号,重新选取"));
        // Cleared by a counter: they read the cleared counts.
        QTest::mouseClick(p.find<ClickLabel>(QStringLiteral("LabelHaomaGesu")), Qt::LeftButton);
        QCOMPARE(read("LabelHaomaGesu"), QStringLiteral("0"));
        QCOMPARE(read("LabelDanManGesu"), QStringLiteral("0"));
        QCOMPARE(read("LabelCountZhuSu"), QStringLiteral("0000000注"));
    }

    // Start-up paints the zone buttons from the stored letters; other letters leave them.
    void restoreFromLetters() {
        PageFixture f;
        f.attributes.customZone[3] = QStringLiteral("A");
        f.attributes.customZone[4] = QStringLiteral("C");
        // "x" is neither A nor C, so number 5 should keep the colour painted just before the
        // restore.
        f.attributes.customZone[5] = QStringLiteral("x");
        ConditionPage page(f.context);
        page.initControls();
        // An arbitrary colour set before the restore, so a button the restore left alone can be
        // told apart.
        page.zoneButton(4)->setBackColor(0x00123456u);
        page.RestoreZonesAndConditionList();
        QCOMPARE(page.zoneButton(2)->BackColor(), ZoneColorI);
        QCOMPARE(page.zoneButton(3)->BackColor(), ZoneColorIII);
        QCOMPARE(page.zoneButton(4)->BackColor(), 0x00123456u);
        QCOMPARE(f.context.zoneCount, (std::array<int, 3>{1, 0, 1}));
        QVERIFY(page.conditionCheck(12)->isChecked() && !page.conditionCheck(13)->isChecked() &&
                page.conditionCheck(14)->isChecked());
        // The list labels show the allowed values of 参数表, as caption and tool tip.
        QCOMPARE(page.conditionLabel(1)->text(), QStringLiteral("30≤值≤80"));
        QCOMPARE(page.conditionLabel(1)->toolTip(), QStringLiteral("30≤值≤80"));
        QCOMPARE(page.conditionLabel(3)->text(), QStringLiteral("1≤值≤5"));
        // Conditions 1 to 11 start ticked and enabled, with no zone needed.
        for (int k = 1; k <= 11; ++k) QVERIFY(page.conditionCheck(k)->isChecked() && page.conditionCheck(k)->isEnabled());
    }
};

// Creates the application object and runs each private slot as a test. The moc include below is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(ConditionPageTest)
#include "conditionpage_test.moc"
