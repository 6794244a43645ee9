/*
 * Builds the condition page's three panels and routes their clicks to the picker, zone and
 * condition rules. The first panel holds 22 number buttons with a pick mode, the second 22
 * custom-zone buttons for three zones, and the third a 15-tab strip, a bound editor and 14
 * tickable condition lines. The Numbers and Zones adapters give those rules access to the buttons'
 * tags and colours, and every colour write goes through paintNumber or paintZone. Layout::arrange
 * centres the columns in the shell's page rect, and the scroll bar shifts them through
 * VScrollGuoLu_Change. The zone counts kept in context().zoneCount decide whether conditions 12 to
 * 14 are enabled.
 */
#include "engine/pages/conditionpage.h"

#include "controls/button/qxbutton.h"
#include "engine/conditions.h"
#include "engine/conditiontable.h"
#include "engine/customzones.h"
#include "engine/filters.h"
#include "history/analysis.h"
#include "history/historywindow.h"
#include "platform/numbertext.h"
#include "platform/runstate.h"
#include "platform/widgets/clicklabel.h"
#include "platform/widgets/optiongroup.h"
#include "platform/widgets/tabstrip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace pk {

namespace {
// The page's buttons are loaded from the main window's form description.
const QString kForm = QStringLiteral("frmMain");


// Geometry inside the three panels, in twips.
constexpr int kButtonsLeft = 150;
constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 450;
constexpr int kButtonStep = 465;  // left of the next button in a row
constexpr int kButtonRowTop[2] = {780, 1320};

// Lays the buttons out in two rows of 11, so only indices 0 to 21 have a row. For example, i = 13
// gives column 2 and row 1, so left = 150 + 465 * 2 = 1080 and top = 1320.
TwipRect buttonRect(int i) {
    return TwipRect{float(kButtonsLeft + kButtonStep * (i % 11)), float(kButtonRowTop[i / 11]), kButtonWidth, kButtonHeight};
}

// Zero-pads to two digits, so 7 gives "07" and 12 gives "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A label shown as a colour swatch (the legends): its raw back colour painted.
void paintSwatch(QLabel* l, std::uint32_t raw) {
    // A QLabel paints its palette's Window colour only when it fills its own background, so this
    // step comes before setting the palette.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colorFromRaw(raw));
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setCursor(Qt::PointingHandCursor);
}

// Creates a label, gives it an object name only when one is passed, and positions it by a twip
// rect.
QLabel* label(const QString& text, QWidget* parent, const TwipRect& r, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    place(l, r);
    return l;
}

// Appended to a tab caption when a zone condition's tab is opened while that zone holds no
// numbers.
const QString kEmptyZone = QStringLiteral("内无号码,请先设置区间内的号码!！");

} // namespace

// ---- the bound boxes

BoundBox::BoundBox(QWidget* parent) : DigitsBox(parent) {
    setAlignment(Qt::AlignCenter);
    // Keys reach the box as they are, not through a composing input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly);
}

void BoundBox::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const int k = e->key();
    // Dropped: a key with a character other than a digit; Backspace, Delete and Enter
    // (which moves on) pass, and so does a paste, whose text the validator holds to digits.
    const bool passes = t.isEmpty() || isDigits(t) || k == Qt::Key_Backspace || k == Qt::Key_Delete ||
                        k == Qt::Key_Return || k == Qt::Key_Enter || e->matches(QKeySequence::Paste);
    // A dropped key never reaches the base class, so it inserts nothing and triggers no editing
    // action.
    if (passes) DigitsBox::keyPressEvent(e);
}

void BoundBox::inputMethodEvent(QInputMethodEvent* e) {
    // Text an input method hands over (full-width digits, letters, characters) follows
    // the key rule; nothing is composed in the box.
    e->accept();
    // A commit that replaces surrounding text is refused outright. The forwarded event carries
    // only the commit string, so no preedit text ever shows in the box.
    if (e->commitString().isEmpty() || !isDigits(e->commitString()) || e->replacementLength() != 0) return;
    QInputMethodEvent digits;
    digits.setCommitString(e->commitString());
    DigitsBox::inputMethodEvent(&digits);
}

// ---- the buttons as the picker and zone rules see them

class ConditionPage::Numbers : public NumberButtons {
public:
    explicit Numbers(ConditionPage& page) : page_(page) {}
    // at() throws for an index outside 0 to 21. The rules address the buttons only through these
    // indices.
    QString tag(int i) const override { return page_.numbers_.at(std::size_t(i))->tag(); }
    void setTag(int i, const QString& t) override { page_.numbers_.at(std::size_t(i))->setTag(t); }
    std::uint32_t backColor(int i) const override { return page_.numbers_.at(std::size_t(i))->BackColor(); }
    // Goes through paintNumber so that the accessible description stays in step with the colour.
    void setBackColor(int i, std::uint32_t raw) override { page_.paintNumber(i, raw); }

private:
    ConditionPage& page_;
};

class ConditionPage::Zones : public ZoneButtons {
public:
    explicit Zones(ConditionPage& page) : page_(page) {}
    std::uint32_t backColor(int i) const override { return page_.zones_.at(std::size_t(i))->BackColor(); }
    void setBackColor(int i, std::uint32_t raw) override { page_.paintZone(i, raw); }

private:
    ConditionPage& page_;
};

// ---- layout

void ConditionPage::Layout::arrange(const ShellLayout& shell) {
    // Worked example: a page 6000 twips high gives a bar 5840 high, and the bar is visible only if
    // 5840 + 380 fits within the conditions frame's height. The scroll maximum is the first
    // frame's height, truncated to 16 bits.
    const TwipRect& page = shell.FrameSub[page::ConditionPage];
    VScrollGuoLu.height = single(double(page.height) - 160);
    VScrollGuoLuVisible = double(VScrollGuoLu.height) + 380 <= double(jcFramesTiaojianAll.height);
    VScrollGuoLuMax = int(std::int16_t(nearest(jcFramesDiyibu.height)));
    // Centres the three columns side by side. For example, a page width of 12155 with frame widths
    // adding up to 11155 gives x = 500. A negative result pins the columns to the left edge.
    double x = nearest((double(page.width) - jcFramesDiyibu.width - VScrollGuoLu.width - jcFramesTiaojianAll.width) / 2);
    if (x < 0) x = 0;
    jcFramesDiyibu.left = single(x);
    jcFramesDingyQJ.left = jcFramesDiyibu.left;
    VScrollGuoLu.left = single(double(jcFramesDiyibu.left) + jcFramesDiyibu.width);
    jcFramesTiaojianAll.left = single(double(VScrollGuoLu.left) + VScrollGuoLu.width);
    double y = nearest((double(page.height) - jcFramesTiaojianAll.height - 60) / 2);
    // A page too short for the centred top puts the frames at 60 twips, not at 0.
    if (y < 0) y = 60;
    jcFramesTiaojianAll.top = single(y);
    jcFramesDiyibu.top = jcFramesTiaojianAll.top;
    jcFramesDingyQJ.top = single(double(jcFramesDiyibu.top) + jcFramesDiyibu.height + 245);
    // Setting the value 0 runs the bar's change rule only when the value changes.
    if (VScrollGuoLuValue != 0) VScrollGuoLu_Change(0);
}

void ConditionPage::Layout::VScrollGuoLu_Change(int value) {
    // The value is truncated to 16 bits. Both column tops become 60 minus the value, so a value of
    // 300 puts them at -240 twips. The zone frame then follows 245 twips below the first frame's
    // bottom.
    VScrollGuoLuValue = int(std::int16_t(value));
    jcFramesDiyibu.top = single(60.0 - VScrollGuoLuValue);
    jcFramesTiaojianAll.top = single(60.0 - VScrollGuoLuValue);
    jcFramesDingyQJ.top = single(double(jcFramesDiyibu.top) + jcFramesDiyibu.height + 245);
}

// ---- construction

ConditionPage::ConditionPage(PageContext& context, QWidget* parent)
    : Page(context, page::ConditionPage, parent),
      numberState_(std::make_unique<Numbers>(*this)),
      zoneState_(std::make_unique<Zones>(*this)) {
    // The adapters are built in the initializer list and hold this page; the rules reach the
    // buttons only through them. The columns are first placed from the default Layout, before any
    // arrange call.
    diyibu_ = new QGroupBox(QStringLiteral("第一步：选取号码"), this);
    diyibu_->setObjectName(QStringLiteral("jcFramesDiyibu"));
    dingyQJ_ = new QGroupBox(QStringLiteral("自定义区间设置"), this);
    dingyQJ_->setObjectName(QStringLiteral("jcFramesDingyQJ"));
    tiaojianAll_ = new QGroupBox(QStringLiteral("第二步：过滤缩水设置条件"), this);
    tiaojianAll_->setObjectName(QStringLiteral("jcFramesTiaojianAll"));
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("VScrollGuoLu"));
    scroll_->setAccessibleName(QStringLiteral("过滤条件页滚动条"));
    scroll_->setSingleStep(300);
    scroll_->setPageStep(500);
    // Stays hidden until arrange decides from the page height whether scrolling is needed.
    scroll_->hide();
    // A user scroll moves the layout rects and then re-places the widgets, since the layout alone
    // does not move them.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        layout_.VScrollGuoLu_Change(v);
        placeColumns();
    });

    buildPicker();
    buildZones();
    buildConditions();
    placeColumns();
}

ConditionPage::~ConditionPage() = default;

void ConditionPage::buildPicker() {
    QWidget* f = diyibu_;
    pickMode_ = new QButtonGroup(this);
    const char16_t* modes[3] = {u"选取号码", u"选取胆码", u"排除号码"};
    const std::uint32_t legend[3] = {NumberColorPicked, NumberColorBanker, NumberColorExcluded};
    const int optionLeft[3] = {150, 1920, 3690};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(modes[i]), f);
        o->setObjectName(indexedName("OptionNumberChose", i));
        place(o, TwipRect{float(optionLeft[i]), 375, 1140, 300});
        pickMode_->addButton(o, i);
        auto* l = new ClickLabel(f);
        l->setObjectName(indexedName("LabelNumberCOLOR", i));
        l->setAccessibleName(QString::fromUtf16(modes[i]) + QStringLiteral("的颜色"));
        paintSwatch(l, legend[i]);
        place(l, TwipRect{float(optionLeft[i] + 1170), 405, 390, 240});
        numberLegend_[std::size_t(i)] = l;
        connect(l, &ClickLabel::clicked, this, [this, i] {
            // The legend checks its mode only when that mode's button is enabled, so a click on
            // the hidden third legend does nothing.
            if (QAbstractButton* o = pickMode_->button(i); o && o->isEnabled()) o->setChecked(true);
        });
        // The exclusion mode is hidden and disabled, so only picking and banker modes can be
        // chosen.
        if (i == 2) {
            o->hide();
            o->setEnabled(false);
            l->hide();
        }
    }
    pickMode_->button(PickNumbers)->setChecked(true);
    numberLegend_[1]->setToolTip(QStringLiteral("此颜色的号码为胆码"));

    analyse_ = QxButton::fromForm(kForm, QStringLiteral("qxButtons_NumberFenxi"), f);
    analyse_->setCaption(QStringLiteral("分析..."));
    place(analyse_, TwipRect{4230, 330, 1005, 390});
    connect(analyse_, &QxButton::Click, this, [this] {
        // The analysis is shown only when the context supplies a handler for it.
        if (context().showNumberAnalysis) context().showNumberAnalysis();
    });

    for (int i = 0; i < 22; ++i) {
        auto* b = QxButton::fromForm(kForm, indexedName("qxButtons_HNumber", i), f);
        // A placeholder caption; initControls writes 01 to 22.
        b->setCaption(QStringLiteral("01"));
        place(b, buttonRect(i));
        connect(b, &QxButton::Click, this, [this, i] { qxButtons_HNumber_Click(i); });
        numbers_[std::size_t(i)] = b;
    }

    label(QStringLiteral("已选号码："), f, TwipRect{150, 2010, 1080, 300});
    pickedCount_ = new ClickLabel(QStringLiteral("0"), f);
    pickedCount_->setObjectName(QStringLiteral("LabelHaomaGesu"));
    pickedCount_->setToolTip(QStringLiteral("已选取的号码个数!双击这里可以清空选号,重新选取"));
    place(pickedCount_, TwipRect{1230, 2010, 900, 300});
    label(QStringLiteral("胆码："), f, TwipRect{2580, 2010, 780, 300});
    bankerCount_ = new ClickLabel(QStringLiteral("0"), f);
    bankerCount_->setObjectName(QStringLiteral("LabelDanManGesu"));
    bankerCount_->setToolTip(QStringLiteral("已设置的胆码个数!双击这里可以清空选号,重新选取"));
    place(bankerCount_, TwipRect{3360, 2010, 900, 300});
    for (ClickLabel* c : {pickedCount_, bankerCount_}) {
        c->setStyleSheet(QStringLiteral("color: #0000c0;"));
        c->setCursor(Qt::PointingHandCursor);
        // A click on either count clears the whole selection and refreshes the counts.
        connect(c, &ClickLabel::clicked, this, [this] { ClearNumberSelection(); });
    }
    label(QStringLiteral("已选号码的全部组合（未过滤、未缩水）："), f, TwipRect{150, 2520, 3570, 300});
    // CheckNumbersChosen reads the combination count back from this label's text, so the text must
    // begin with the number.
    combinations_ = label(QStringLiteral("0000000注"), f, TwipRect{3720, 2520, 1515, 300}, "LabelCountZhuSu");
    combinations_->setStyleSheet(QStringLiteral("color: #c00000;"));
}

void ConditionPage::buildZones() {
    QWidget* f = dingyQJ_;
    zoneOption_ = new QButtonGroup(this);
    const char16_t* names[3] = {u"区间I", u"区间II", u"区间III"};
    const int optionLeft[3] = {150, 1560, 2970};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(names[i]), f);
        o->setObjectName(indexedName("OptionQuJianDingYi", i));
        place(o, TwipRect{float(optionLeft[i]), 375, 870, 300});
        zoneOption_->addButton(o, i);
        auto* l = new ClickLabel(f);
        l->setObjectName(indexedName("LabelQuJianCOLOR", i));
        l->setAccessibleName(QString::fromUtf16(names[i]) + QStringLiteral("的颜色"));
        l->setToolTip(QStringLiteral("区间号码图例"));
        paintSwatch(l, kZoneColors[std::size_t(i)]);
        place(l, TwipRect{float(optionLeft[i] + 900), 405, 330, 240});
        zoneLegend_[std::size_t(i)] = l;
        // A click on a zone legend selects that zone as the target of zone-button clicks.
        connect(l, &ClickLabel::clicked, this, [this, i] { zoneOption_->button(i)->setChecked(true); });
    }
    zoneOption_->button(0)->setChecked(true);

    resetZones_ = QxButton::fromForm(kForm, QStringLiteral("qxButtons_HCLSqujian"), f);
    resetZones_->setCaption(QStringLiteral("重设"));
    place(resetZones_, TwipRect{4380, 330, 855, 390});
    connect(resetZones_, &QxButton::Click, this, [this] { qxButtons_HCLSqujian_Click(); });

    for (int i = 0; i < 22; ++i) {
        auto* b = QxButton::fromForm(kForm, indexedName("qxButtons_HDingYiQuJian", i), f);
        b->setCaption(QStringLiteral("01"));
        place(b, buttonRect(i));
        connect(b, &QxButton::Click, this, [this, i] { qxButtons_HDingYiQuJian_Click(i); });
        zones_[std::size_t(i)] = b;
    }
}

void ConditionPage::buildConditions() {
    QWidget* f = tiaojianAll_;
    tabs_ = new TabStrip(f);
    tabs_->setObjectName(QStringLiteral("TabStripTiaoJian"));
    tabs_->setAccessibleName(QStringLiteral("过滤条件"));
    // Tabs 1 to 14 edit the ranges of conditions 1 to 14. Tab 15 switches the editor to the
    // guarantee-type options (see TabStripTiaoJian_Click).
    for (int k = 1; k <= 15; ++k) tabs_->addTab(QString::fromUtf16(conditionInfo(k).key), QString::fromUtf16(conditionInfo(k).tab));
    onOptionSelected(tabs_->group(), this, [this](int k) { TabStripTiaoJian_Click(k); });

    editor_ = new QFrame(f);
    editor_->setObjectName(QStringLiteral("FrameTiaoJian"));
    editor_->setFrameShape(QFrame::StyledPanel);
    const char* boxNames[2] = {"下限", "上限"};
    const int boxLeft[2] = {240, 3960};
    const int signLeft[2] = {1230, 3570};
    const char16_t* formText[2] = {u"40", u"80"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new BoundBox(editor_);
        b->setObjectName(indexedName("TextTiaoJian", i));
        b->setAccessibleName(QString::fromUtf8(boxNames[i]));
        // The boxes start with the form's texts until a tab fills them with a condition's range.
        b->setText(QString::fromUtf16(formText[i]));
        place(b, TwipRect{float(boxLeft[i]), 120, 945, 345});
        bounds_[std::size_t(i)] = b;
        auto* s = label(QStringLiteral("≤"), editor_, TwipRect{float(signLeft[i]), 120, 345, 345});
        s->setObjectName(indexedName("LabelTiaoJianMin", i));
        s->setAlignment(Qt::AlignCenter);
        boundSigns_[std::size_t(i)] = s;
    }
    itemName_ = label(QStringLiteral("和值范围"), editor_, TwipRect{1575, 120, 1995, 345}, "LabelTiaoJianItemName");
    itemName_->setAlignment(Qt::AlignCenter);
    itemName_->setStyleSheet(QStringLiteral("color: #0000c0;"));
    itemTip_ = label(QStringLiteral("设置'和值'范围[15-100]"), editor_, TwipRect{150, 540, 4845, 450}, "LabelTiaoJianTip");
    itemTip_->setAlignment(Qt::AlignCenter);
    itemTip_->setWordWrap(true);
    const char16_t* captions[4] = {u"修改条件", u"增加条件", u"自动设置", u"全部自动"};
    for (int i = 0; i < 4; ++i) {
        auto* b = QxButton::fromForm(kForm, indexedName("qxButtons_HTiaoJian", i), editor_);
        b->setCaption(QString::fromUtf16(captions[i]));
        place(b, TwipRect{float(150 + 1215 * i), 1035, 1140, 375});
        connect(b, &QxButton::Click, this, [this, i] { qxButtons_HTiaoJian_Click(i); });
        editButtons_[std::size_t(i)] = b;
    }
    guarantee_ = new QButtonGroup(this);
    const char16_t* types[3] = {u"保五型", u"保四型", u"保三型"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf16(types[i]), editor_);
        o->setObjectName(indexedName("OptionSuoSuiLeiXing", i));
        place(o, TwipRect{float(300 + 1650 * i), 300, 1350, 330});
        o->hide();
        guarantee_->addButton(o, i);
        guaranteeOptions_[std::size_t(i)] = o;
    }
    // The second guarantee type is the default; guaranteeType returns its id.
    guarantee_->button(1)->setChecked(true);
    guaranteeLine_ = new QFrame(editor_);
    guaranteeLine_->setObjectName(QStringLiteral("FrameLineSuoSui"));
    guaranteeLine_->setFrameShape(QFrame::HLine);
    guaranteeLine_->setFrameShadow(QFrame::Sunken);
    place(guaranteeLine_, TwipRect{150, 825, 4845, 30});
    guaranteeLine_->hide();

    list_ = new QFrame(f);
    list_->setObjectName(QStringLiteral("FrameTiaoJianList"));
    list_->setFrameShape(QFrame::StyledPanel);
    for (int k = 1; k <= 14; ++k) {
        const std::size_t i = std::size_t(k - 1);
        auto* c = new QCheckBox(QString::fromUtf16(conditionInfo(k).check), list_);
        c->setObjectName(indexedName("CheckTiaoJian", k - 1));
        c->setChecked(true);
        auto* l = new ClickLabel(list_);
        l->setObjectName(indexedName("LabelTiaoJianList", k - 1));
        l->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; } QLabel:disabled { color: #808080; }"));
        l->setCursor(Qt::PointingHandCursor);
        // Conditions 12 to 14 depend on the custom zones and stay disabled until
        // RefreshCustomZoneState finds numbers in their zone.
        if (k >= 12) {
            c->setEnabled(false);
            l->setEnabled(false);
        }
        // Unticking a condition greys out its description label.
        connect(c, &QCheckBox::toggled, this, [l](bool on) { l->setEnabled(on); });
        // The label passes its 0-based row; LabelTiaoJianList_Click turns it back into condition
        // number k.
        connect(l, &ClickLabel::clicked, this, [this, k] { LabelTiaoJianList_Click(k - 1); });
        checks_[i] = c;
        lists_[i] = l;
    }
    layoutConditions();
}

void ConditionPage::layoutConditions() {
    // The tab strip takes the rows its captions need; the editor and the list follow it.
    const int width = toPixels(5145);
    const int stripTop = toPixels(300);
    // The strip's height depends on how many rows its captions wrap into, so the editor and the
    // list are placed only after it.
    tabs_->setGeometry(toPixels(120), stripTop, width, tabs_->heightForWidth(width));
    const int editorTop = stripTop + tabs_->height() + 4;
    editor_->setGeometry(toPixels(120), editorTop, width, toPixels(1470));
    const int listTop = editor_->geometry().bottom() + 6;
    const int listHeight = toPixels(6600 - 90) - listTop;
    list_->setGeometry(toPixels(120), listTop, width, listHeight);
    // Integer division splits the list into 14 equal rows. For example, a list 288 pixels high
    // gives rows of 20 pixels starting at 4, 24 and 44.
    const int row = (listHeight - 8) / 14;
    for (int i = 0; i < 14; ++i) {
        const int top = 4 + row * i;
        checks_[std::size_t(i)]->setGeometry(toPixels(90), top, toPixels(2220), row);
        lists_[std::size_t(i)]->setGeometry(toPixels(2340), top, width - toPixels(2340) - 4, row);
    }
}

void ConditionPage::placeColumns() {
    place(diyibu_, layout_.jcFramesDiyibu);
    place(dingyQJ_, layout_.jcFramesDingyQJ);
    place(tiaojianAll_, layout_.jcFramesTiaojianAll);
    place(scroll_, layout_.VScrollGuoLu);
}

// ---- start-up

void ConditionPage::initControls() {
    // Resets every number to free with tag kTagOK and every zone button to no zone, captioning
    // both sets 01 to 22.
    for (int i = 0; i < 22; ++i) {
        QxButton* n = numbers_[std::size_t(i)];
        n->setCaption(twoDigits(i + 1));
        n->setTag(kTagOK);
        paintNumber(i, NumberColorFree);
        zones_[std::size_t(i)]->setCaption(twoDigits(i + 1));
        paintZone(i, ZoneColorNone);
    }
}

void ConditionPage::RestoreZonesAndConditionList() {
    // The zones are restored from the attributes first, so the refresh that follows can enable
    // conditions 12 to 14 from the restored counts.
    RestoreCustomZones(*zoneState_, context().attributes);
    RefreshCustomZoneState();
    for (int k = 1; k <= 14; ++k) {
        const QString text = DescribeConditionValues(context().dbs.main, k);
        lists_[std::size_t(k - 1)]->setText(text);
        // The same text is set as the tooltip, so a description cut off by the row width can still
        // be read in full.
        lists_[std::size_t(k - 1)]->setToolTip(text);
    }
}

void ConditionPage::arrange(const ShellLayout& shell) {
    layout_.arrange(shell);
    // Blocks the bar's signals so that setRange and setValue do not run the scroll lambda; the
    // layout has already settled the value.
    const QSignalBlocker block(scroll_);
    scroll_->setRange(0, layout_.VScrollGuoLuMax);
    scroll_->setValue(layout_.VScrollGuoLuValue);
    scroll_->setVisible(layout_.VScrollGuoLuVisible);
    placeColumns();
}

// ---- entry work

void ConditionPage::enter() {
    // The busy warning is only shown; the entry work still runs.
    if (runstate::busy()) context().prompt.message(kBusyWarning, BoxIcon::Exclamation);
    if (context().commitHistoryEdit) context().commitHistoryEdit();
    const NumberAnalysis analysis = AnalyseNumbers(context().dbs.main, 0);  // 0: the issue after the latest
    // The listener receives the analysis even when it failed, before the early return below.
    if (onAnalysed_) onAnalysed_(analysis);
    // With no draw before the issue, or a database error, the analysis has failed: the
    // entry work ends here.
    if (analysis.outcome == NumberAnalysis::Outcome::NoHistory || analysis.outcome == NumberAnalysis::Outcome::Failed) return;
    runstate::PumpingProgress progress;
    // Marks the unlikely numbers on the number buttons through the adapter, reporting progress as
    // it goes.
    MarkUnlikelyNumbers(context().dbs.main, *numberState_, progress);
}

// ---- the number picker

NumberButtons& ConditionPage::numberButtons() { return *numberState_; }

NumberMarks ConditionPage::numberMarks() const { return ReadNumberMarks(*numberState_); }

void ConditionPage::paintNumber(int index, std::uint32_t raw) {
    QxButton* b = numbers_.at(std::size_t(index));
    b->setBackColor(raw);
    b->setAccessibleDescription(NumberStateText(raw));
}

// Any checked id other than PickNumbers, including no checked button (-1), counts as banker mode.
int ConditionPage::GetPickMode() const { return pickMode_->checkedId() == PickNumbers ? PickNumbers : PickBankers; }

void ConditionPage::qxButtons_HNumber_Click(int index) {
    Db& db = context().dbs.main;
    // The latest issue is looked up only through this callback, and a database error there yields
    // issue 0 instead of propagating.
    ClickNumber(*numberState_, index, GetPickMode(), context().prompt, [&db] {
        try {
            return GetLatestIssue(db);
        } catch (const DbError&) {
            return 0;
        }
    });
    ShowPickCount();
}

void ConditionPage::ClearNumberSelection() {
    ClearNumbers(*numberState_);
    ShowPickCount();
}

void ConditionPage::ShowPickCount() {
    const PickCount c = CountPicks(*numberState_);
    setLabelText(pickedCount_, QString::number(c.picked));
    setLabelText(bankerCount_, QString::number(c.bankers));
    setLabelText(combinations_, CombinationCountText(c.combinations));
}

bool ConditionPage::CheckNumbersChosen(bool warn, const std::function<void(const QString&)>& showTip) {
    // The count is taken from the label's displayed text, so it is only as current as the last
    // ShowPickCount call.
    return pk::CheckNumbersChosen(LeadingNumber32(combinations_->text()), warn, context().prompt, showTip);
}

NumberSelection ConditionPage::selection() const { return ReadSelection(*numberState_); }

// ---- the custom zones

void ConditionPage::paintZone(int index, std::uint32_t raw) {
    QxButton* b = zones_.at(std::size_t(index));
    b->setBackColor(raw);
    b->setAccessibleDescription(ZoneStateText(raw));
}

void ConditionPage::qxButtons_HDingYiQuJian_Click(int index) {
    // checkedId is -1 when no zone option is checked, and the max turns that into zone 0.
    ClickCustomZone(*zoneState_, context().attributes, index, std::max(0, zoneOption_->checkedId()));
    RefreshCustomZoneState();
}

void ConditionPage::qxButtons_HCLSqujian_Click() {
    ResetCustomZones(*zoneState_, context().attributes);
    // The counts are cleared before the refresh recounts them from the reset buttons.
    context().zoneCount = {};
    RefreshCustomZoneState();
}

void ConditionPage::RefreshCustomZoneState() {
    context().zoneCount = CountCustomZones(*zoneState_);
    for (int j = 0; j < 3; ++j) {
        const bool holds = context().zoneCount[std::size_t(j)] > 0;
        QCheckBox* c = checks_[std::size_t(11 + j)];
        c->setEnabled(holds);
        c->setChecked(holds);
        lists_[std::size_t(11 + j)]->setEnabled(holds);
    }
}

// ---- the conditions

void ConditionPage::ShowConditionEditor(int mode) {
    // Mode 0 shows the range editor and mode 1 the guarantee options; any other mode leaves the
    // editor unchanged. The fourth edit button's visibility is not touched here.
    if (mode != 0 && mode != 1) return;
    const bool range = mode == 0;
    for (QWidget* w : {static_cast<QWidget*>(bounds_[0]), static_cast<QWidget*>(bounds_[1]),
                       static_cast<QWidget*>(boundSigns_[0]), static_cast<QWidget*>(boundSigns_[1]),
                       static_cast<QWidget*>(itemName_), static_cast<QWidget*>(itemTip_)})
        w->setVisible(range);
    guaranteeLine_->setVisible(!range);
    for (int i = 0; i < 3; ++i) editButtons_[std::size_t(i)]->setVisible(range);
    for (QRadioButton* o : guaranteeOptions_) o->setVisible(!range);
}

void ConditionPage::TabStripTiaoJian_Click(int k) {
    if (k >= 1 && k <= 14) {
        ShowConditionEditor(0);
        const ConditionInfo& c = conditionInfo(k);
        itemName_->setText(QString::fromUtf16(c.name));
        itemTip_->setText(QString::fromUtf16(c.tip));
        const BoundTexts b = ShowConditionRange(k);
        bounds_[0]->setText(b.low);
        bounds_[1]->setText(b.high);
        // Zone conditions warn when their zone is empty. For example, tab 13 checks zoneCount[1],
        // zone II.
        if (k >= 12 && context().zoneCount[std::size_t(k - 12)] <= 0)
            context().prompt.message(QString::fromUtf16(c.tab) + kEmptyZone);
    } else if (k == 15) {
        ShowConditionEditor(1);
    }
}

void ConditionPage::qxButtons_HTiaoJian_Click(int index) {
    // Edits the condition of the selected tab. A tab outside 1 to kConditionCount leaves the click
    // with no effect.
    const int k = tabs_->selectedIndex();
    if (k < 1 || k > kConditionCount) return;
    // A database error comes back as an outcome, already told, with nothing changed.
    const ConditionEdit edit =
        EditConditionRange(context().dbs.main, context().prompt, k, index, bounds_[0]->text(), bounds_[1]->text());
    // The list row is rewritten only when the edit reports a change, so a refused or failed edit
    // keeps the old text.
    if (edit.changed) {
        lists_[std::size_t(k - 1)]->setText(edit.label);
        lists_[std::size_t(k - 1)]->setToolTip(edit.label);
    }
}

void ConditionPage::LabelTiaoJianList_Click(int index) {
    // Shows the setting of the clicked row's condition (1-based) with the text the row currently
    // displays.
    ShowConditionSetting(context().prompt, index + 1, lists_[std::size_t(index)]->text());
}

std::array<bool, 15> ConditionPage::ticked() const {
    std::array<bool, 15> t{};
    // The array is indexed by condition number: entry 0 and entry 15 stay false, and entries 1 to
    // 14 mirror the checks.
    for (int k = 1; k <= 14; ++k) t[std::size_t(k)] = checks_[std::size_t(k - 1)]->isChecked();
    return t;
}

// With no guarantee option checked, the id -1 is clamped to type 0.
int ConditionPage::guaranteeType() const { return std::max(0, guarantee_->checkedId()); }

} // namespace pk
