#pragma once
// The number picker's state: the 22 number buttons, whose back colour is the
// selection (free, unlikely, picked, banker) and whose tag says whether the
// analysis rates the number unlikely. The picker's rules work on the buttons
// through NumberButtons, so the page hands in its real buttons and the tests an
// array in memory (NumberMarks).

#include "platform/db.h"
#include "platform/progress.h"
#include "platform/prompt.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace pk {

// Back colours of a number button (raw &H00BBGGRR& values; the face is the system colour).
// Picked and banker are also the colours of the two legend labels the picker compares with.
inline constexpr std::uint32_t NumberColorFree = 0x8000000Fu;
inline constexpr std::uint32_t NumberColorPicked = 0x0000C000u;
inline constexpr std::uint32_t NumberColorBanker = 0x000000C0u;
inline constexpr std::uint32_t NumberColorUnlikely = 0x00808080u;
// The third legend label (排除号码), hidden.
inline constexpr std::uint32_t NumberColorExcluded = 0x00C0C0C0u;

inline const QString kTagOK = QStringLiteral("OK");
inline const QString kTagKill = QStringLiteral("Kill");

inline constexpr int kNumberCount = 22;

// The 22 number buttons, index 0 = number 01.
class NumberButtons {
public:
    virtual ~NumberButtons() = default;
    virtual QString tag(int index) const = 0;
    virtual void setTag(int index, const QString& tag) = 0;
    virtual std::uint32_t backColor(int index) const = 0;
    virtual void setBackColor(int index, std::uint32_t raw) = 0;
};

// Tag and back colour of one button.
struct NumberMark {
    QString tag = kTagOK;
    std::uint32_t color = NumberColorFree;
    bool operator==(const NumberMark&) const = default;
};

// The 22 buttons in memory: every tag "OK", every button free.
class NumberMarks : public NumberButtons {
public:
    NumberMark& operator[](std::size_t i) { return marks_.at(i); }
    const NumberMark& operator[](std::size_t i) const { return marks_.at(i); }
    auto begin() { return marks_.begin(); }
    auto end() { return marks_.end(); }
    auto begin() const { return marks_.begin(); }
    auto end() const { return marks_.end(); }
    bool operator==(const NumberMarks& o) const { return marks_ == o.marks_; }

    QString tag(int index) const override { return (*this)[std::size_t(index)].tag; }
    void setTag(int index, const QString& tag) override { (*this)[std::size_t(index)].tag = tag; }
    std::uint32_t backColor(int index) const override { return (*this)[std::size_t(index)].color; }
    void setBackColor(int index, std::uint32_t raw) override { (*this)[std::size_t(index)].color = raw; }

private:
    std::array<NumberMark, kNumberCount> marks_{};
};

// The state of a button copied into `marks` (the page's buttons read as an array).
NumberMarks ReadNumberMarks(const NumberButtons& buttons);

// Every tag "OK", then "Kill" for the two numbers with the lowest 开出机率 and the one
// with the highest (ties by number), then the grey of free numbers follows the tags,
// button by button, with a progress step after each. A missing second or last row
// ends the work at once, as does a database error (thrown): the colours then stay.
void MarkUnlikelyNumbers(Db& db, NumberButtons& buttons, Progress& progress = noProgress());

// The pick mode: the option of 选取号码 (0) or 选取胆码 (1).
enum PickMode : int { PickNumbers = 0, PickBankers = 1 };

// PickCount and the count label: picked and banker buttons by their colour, and the
// number of five-number bets they give.
struct PickCount {
    int picked = 0;
    int bankers = 0;
    int combinations = 0;
    bool operator==(const PickCount&) const = default;
};
PickCount CountPicks(const NumberButtons& buttons);
// The count label's caption: seven digits with leading zeros, then "注".
QString CombinationCountText(int combinations);

// A click on number button `index` (0..21) in `mode`: a picked or banker number is
// released (grey again when tagged unlikely); a free or grey one takes the colour
// of the mode, a number tagged unlikely only after the player answers Yes to the
// question, which names the issue after `latestIssue()`.
void ClickNumber(NumberButtons& buttons, int index, int mode, Prompt& prompt, const std::function<int()>& latestIssue);

// A click on either counter: every button free, tags unchanged.
void ClearNumbers(NumberButtons& buttons);

// The numbers the drivers read from the colours: picked (not bankers) and bankers, ascending.
struct NumberSelection {
    std::vector<int> picked;
    std::vector<int> bankers;
};
NumberSelection ReadSelection(const NumberButtons& buttons);

inline const QString kNoNumbersChosen =
    QStringLiteral("号码还没有选取,或者已选的号码个数太少!请先选取号码(在'过滤条件'中)！");

// True when `combinations` (the count label's number) is above 0. Otherwise, with
// `warn`, the warning goes to a box and, replacing the tip box's text, to `showTip`.
bool CheckNumbersChosen(int combinations, bool warn, Prompt& prompt,
                        const std::function<void(const QString&)>& showTip);

// What a button means for the player, for screen readers: "已选取", "胆码",
// "机率很低" or empty for a free number.
QString NumberStateText(std::uint32_t color);

} // namespace pk
