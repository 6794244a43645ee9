#pragma once
// The condition page (FrameSub(3)): the number picker (第一步：选取号码) over the
// custom zones (自定义区间设置) on the left, the scroll bar, the conditions
// (第二步：过滤缩水设置条件) on the right. The number selection lives in the
// number buttons' back colours and the zone assignment in the zone buttons'; the
// bet page reads both, with the ticks and the reduction type, when an operation
// starts.

#include "engine/numbermarks.h"
#include "pages/page.h"
#include "platform/widgets/digitsbox.h"

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace pk {

class ClickLabel;
class QxButton;
class TabStrip;
struct NumberAnalysis;

inline const QString kBusyWarning =
    QStringLiteral("号码正在处理中！为保证运算的准确性,请不要更改各项条件的设置(可以查看)！");

// A bound box of the range editor: digits only (pasted digits too), Backspace and
// Delete; other typed keys and an input method's text that is not digits are dropped.
// Enter moves the focus on, and gaining the focus selects the whole text.
class BoundBox : public DigitsBox {
    Q_OBJECT
public:
    explicit BoundBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};

class ConditionPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: three columns (picker over zones, the scroll bar, the
    // conditions), centred on the page; the scroll bar shows when the page is too
    // short for the conditions and moves the columns up.
    struct Layout {
        TwipRect jcFramesDiyibu{0, 60, 5385, 3315};
        TwipRect jcFramesDingyQJ{0, 3620, 5385, 3040};
        TwipRect jcFramesTiaojianAll{5640, 60, 5385, 6600};
        TwipRect VScrollGuoLu{5385, 80, 255, 6600};
        bool VScrollGuoLuVisible = false;
        int VScrollGuoLuMax = 0;
        int VScrollGuoLuValue = 0;

        void arrange(const ShellLayout& shell);
        // VScrollGuoLu_Change with the bar at `value`.
        void VScrollGuoLu_Change(int value);
        bool operator==(const Layout&) const = default;
    };

    explicit ConditionPage(PageContext& context, QWidget* parent = nullptr);
    ~ConditionPage() override;

    // Number buttons "01".."22", free, tagged "OK"; zone buttons "01".."22", no zone.
    void initControls() override;
    void arrange(const ShellLayout& shell) override;
    // Warns while a bet-page operation runs (and goes on), hands on a pending
    // history-grid edit, analyses the next issue and marks the numbers the analysis
    // rates unlikely, pumping events after each number.
    void enter() override;

    // Start-up, once the number attributes are loaded: zone buttons from the letters,
    // conditions 12 to 14 by their zones, every list label from 参数表.
    void RestoreZonesAndConditionList();
    // Counts the zones into ZoneCount and ticks and enables conditions 12 to 14 while
    // their zone holds numbers, unticks and disables them otherwise.
    void RefreshCustomZoneState();
    // 0: the range editor, 1: the reduction options; anything else does nothing.
    void ShowConditionEditor(int mode);
    int GetPickMode() const;
    // True when the selection gives a bet; otherwise, with `warn`, the warning (its
    // text also goes to `showTip`).
    bool CheckNumbersChosen(bool warn, const std::function<void(const QString&)>& showTip = {});

    // What the bet page reads when an operation starts.
    NumberSelection selection() const;
    // [k]: condition k (1..14) ticked.
    std::array<bool, 15> ticked() const;
    // 0 保五型, 1 保四型, 2 保三型.
    int guaranteeType() const;

    // Called with every analysis the entry work ran (the bet page shows its lists).
    void setOnAnalysed(std::function<void(const NumberAnalysis&)> f) { onAnalysed_ = std::move(f); }

    const Layout& layout() const { return layout_; }
    // The number buttons as the picker sees them.
    NumberButtons& numberButtons();
    NumberMarks numberMarks() const;
    QxButton* numberButton(int index) const { return numbers_.at(std::size_t(index)); }
    QxButton* zoneButton(int index) const { return zones_.at(std::size_t(index)); }
    QCheckBox* conditionCheck(int k) const { return checks_.at(std::size_t(k - 1)); }
    ClickLabel* conditionLabel(int k) const { return lists_.at(std::size_t(k - 1)); }
    TabStrip* tabStrip() const { return tabs_; }
    QScrollBar* scrollBar() const { return scroll_; }

private:
    class Numbers;
    class Zones;
    void buildPicker();
    void buildZones();
    void buildConditions();
    void placeColumns();
    void layoutConditions();
    void qxButtons_HNumber_Click(int index);
    void ClearNumberSelection();
    void ShowPickCount();
    void qxButtons_HDingYiQuJian_Click(int index);
    void qxButtons_HCLSqujian_Click();
    void TabStripTiaoJian_Click(int k);
    void qxButtons_HTiaoJian_Click(int index);
    void LabelTiaoJianList_Click(int index);
    void paintNumber(int index, std::uint32_t raw);
    void paintZone(int index, std::uint32_t raw);

    Layout layout_;
    QGroupBox* diyibu_ = nullptr;     // jcFramesDiyibu
    QGroupBox* dingyQJ_ = nullptr;    // jcFramesDingyQJ
    QGroupBox* tiaojianAll_ = nullptr;  // jcFramesTiaojianAll
    QScrollBar* scroll_ = nullptr;    // VScrollGuoLu

    std::array<QxButton*, 22> numbers_{};  // qxButtons_HNumber
    QButtonGroup* pickMode_ = nullptr;     // OptionNumberChose
    std::array<ClickLabel*, 3> numberLegend_{};  // LabelNumberCOLOR
    ClickLabel* pickedCount_ = nullptr;    // LabelHaomaGesu
    ClickLabel* bankerCount_ = nullptr;    // LabelDanManGesu
    QLabel* combinations_ = nullptr;       // LabelCountZhuSu
    QxButton* analyse_ = nullptr;          // qxButtons_NumberFenxi

    std::array<QxButton*, 22> zones_{};    // qxButtons_HDingYiQuJian
    QButtonGroup* zoneOption_ = nullptr;   // OptionQuJianDingYi
    std::array<ClickLabel*, 3> zoneLegend_{};  // LabelQuJianCOLOR
    QxButton* resetZones_ = nullptr;       // qxButtons_HCLSqujian

    TabStrip* tabs_ = nullptr;             // TabStripTiaoJian
    QFrame* editor_ = nullptr;             // FrameTiaoJian
    std::array<BoundBox*, 2> bounds_{};    // TextTiaoJian
    std::array<QLabel*, 2> boundSigns_{};  // LabelTiaoJianMin
    QLabel* itemName_ = nullptr;           // LabelTiaoJianItemName
    QLabel* itemTip_ = nullptr;            // LabelTiaoJianTip
    std::array<QxButton*, 4> editButtons_{};  // qxButtons_HTiaoJian
    QButtonGroup* guarantee_ = nullptr;    // OptionSuoSuiLeiXing
    std::array<QRadioButton*, 3> guaranteeOptions_{};
    QFrame* guaranteeLine_ = nullptr;      // FrameLineSuoSui
    QFrame* list_ = nullptr;               // FrameTiaoJianList
    std::array<QCheckBox*, 14> checks_{};  // CheckTiaoJian
    std::array<ClickLabel*, 14> lists_{};  // LabelTiaoJianList

    std::unique_ptr<Numbers> numberState_;
    std::unique_ptr<Zones> zoneState_;
    std::function<void(const NumberAnalysis&)> onAnalysed_;
};

} // namespace pk
