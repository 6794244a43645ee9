/*
 * Carries the rules of the 22-number picker, working only through NumberButtons. A button's tag
 * says whether the analysis rates the number unlikely ("Kill") or not ("OK"), and its back colour
 * is the selection. MarkUnlikelyNumbers sets the tags from 分析表 and greys free numbers to match.
 * ClickNumber and ClearNumbers change colours, and CountPicks, ReadSelection and ReadNumberMarks
 * read them back. The colours are the only selection state, so every reader compares them with the
 * NumberColor constants.
 */
#include "engine/numbermarks.h"

#include "history/betstats.h"

#include <stdexcept>

namespace pk {

namespace {
void kill(NumberButtons& buttons, int n) {
    // A number read from the database outside 1..22 throws. Inside the range, it is turned into
    // the 0-based button index.
    if (n < 1 || n > kNumberCount) throw std::out_of_range("number outside 1..22");
    buttons.setTag(n - 1, kTagKill);
}

// Grey (unlikely) and free buttons are not selected. Only picked and banker buttons are.
bool isSelected(std::uint32_t color) { return color == NumberColorPicked || color == NumberColorBanker; }
} // namespace

NumberMarks ReadNumberMarks(const NumberButtons& buttons) {
    NumberMarks m;
    for (int i = 0; i < kNumberCount; ++i) m[std::size_t(i)] = {buttons.tag(i), buttons.backColor(i)};
    return m;
}

void MarkUnlikelyNumbers(Db& db, NumberButtons& buttons, Progress& progress) {
    // All tags are reset first, so kills from an earlier run do not stay.
    for (int i = 0; i < kNumberCount; ++i) buttons.setTag(i, kTagOK);
    // Ties by number, so equal chances mark the same numbers every time.
    Query q = db.exec(QStringLiteral("SELECT 号码 FROM 分析表 ORDER BY 开出机率 ASC, 号码 ASC"));
    QList<int> numbers;
    while (q.next()) numbers << q.value(0).toInt();
    if (numbers.isEmpty()) return;  // the first read fails: tags stay "OK", colours unchanged
    kill(buttons, numbers[0]);
    if (numbers.size() < 2) return;  // the second read fails: colours unchanged
    kill(buttons, numbers[1]);
    // The last row is the number with the highest chance. With exactly two rows, the last row is
    // numbers[1] again, so only two numbers are killed.
    kill(buttons, numbers.last());
    // Picked and banker buttons keep their colour whatever their tag. Only free and grey buttons
    // change here.
    for (int i = 0; i < kNumberCount; ++i) {
        // Read each button as it is now: a click handled during the last pump counts.
        if (buttons.tag(i) == kTagOK && buttons.backColor(i) == NumberColorUnlikely) buttons.setBackColor(i, NumberColorFree);
        if (buttons.tag(i) == kTagKill && buttons.backColor(i) == NumberColorFree) buttons.setBackColor(i, NumberColorUnlikely);
        progress.step(i + 1, kNumberCount);
    }
}

PickCount CountPicks(const NumberButtons& buttons) {
    PickCount c;
    for (int i = 0; i < kNumberCount; ++i) {
        const std::uint32_t color = buttons.backColor(i);
        if (color == NumberColorPicked) ++c.picked;
        else if (color == NumberColorBanker) ++c.bankers;
    }
    // The combination count uses every chosen number, with the bankers passed on separately.
    c.combinations = CountCombinationsWithBankers(c.picked + c.bankers, 5, c.bankers);
    return c;
}

QString CombinationCountText(int combinations) {
    // Example: 35 gives "0000035注".
    return QStringLiteral("%1注").arg(combinations, 7, 10, QLatin1Char('0'));
}

void ClickNumber(NumberButtons& buttons, int index, int mode, Prompt& prompt, const std::function<int()>& latestIssue) {
    if (index < 0 || index >= kNumberCount) return;
    // Any mode other than PickBankers picks plain numbers.
    const std::uint32_t modeColor = mode == PickBankers ? NumberColorBanker : NumberColorPicked;
    if (isSelected(buttons.backColor(index))) {
        // Any tag other than "OK" greys the released button, not only "Kill".
        buttons.setBackColor(index, buttons.tag(index) != kTagOK ? NumberColorUnlikely : NumberColorFree);
        return;
    }
    if (buttons.tag(index) == kTagOK) {
        buttons.setBackColor(index, modeColor);
        return;
    }
    // Without a latestIssue callback, the question names issue 1. With a latest issue of 150, it
    // names 151.
    const int issue = (latestIssue ? latestIssue() : 0) + 1;
    const QString question = QStringLiteral("根据概率统计,号码 %1 在%2期中开出的机率很低！确实想要选取这个号码吗？")
                                 .arg(index + 1)
                                 .arg(issue);
    // Any answer other than Yes leaves the button as it was.
    if (prompt.message(question, BoxIcon::None, BoxButtons::YesNo) == BoxAnswer::Yes) buttons.setBackColor(index, modeColor);
}

void ClearNumbers(NumberButtons& buttons) {
    // Tags stay, but the grey of unlikely numbers is lost until MarkUnlikelyNumbers runs again.
    for (int i = 0; i < kNumberCount; ++i) buttons.setBackColor(i, NumberColorFree);
}

NumberSelection ReadSelection(const NumberButtons& buttons) {
    NumberSelection s;
    for (int i = 0; i < kNumberCount; ++i) {
        const std::uint32_t color = buttons.backColor(i);
        // The buttons are scanned in index order, so both lists come out ascending.
        if (color == NumberColorBanker) s.bankers.push_back(i + 1);
        else if (color == NumberColorPicked) s.picked.push_back(i + 1);
    }
    return s;
}

bool CheckNumbersChosen(int combinations, bool warn, Prompt& prompt, const std::function<void(const QString&)>& showTip) {
    if (combinations > 0) return true;
    // Without warn, a zero count only returns false and shows nothing.
    if (warn) {
        prompt.message(kNoNumbersChosen, BoxIcon::Information);
        if (showTip) showTip(kNoNumbersChosen);
    }
    return false;
}

QString NumberStateText(std::uint32_t color) {
    switch (color) {
    case NumberColorPicked: return QStringLiteral("已选取");
    case NumberColorBanker: return QStringLiteral("胆码");
    case NumberColorUnlikely: return QStringLiteral("机率很低");
    // Free, excluded and any other colour give an empty text.
    default: return {};
    }
}

} // namespace pk
