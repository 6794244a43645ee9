#pragma once
// The condition table 参数表: setting the allowed values of a condition, and the
// texts the condition page shows for them. The page hands in what its controls
// hold and shows what comes back; messages go through the prompt service.

#include "platform/db.h"
#include "platform/prompt.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace pk {

// 值 of a 参数表 row allows its value only when it holds a number above 0 (NULL does not).
bool IsAllowedCodeValue(const QVariant& value);

// Entry v is set when code k*1000+v has a row whose 值 allows it; a missing code
// is not allowed. The filters and the list label both read a block through this,
// so the label shows exactly what the filters apply. Throws DbError.
std::array<bool, 1000> LoadAllowedValues(Db& db, int k);

// Marks values low..high of condition k allowed (值 1), first clearing the whole
// block of k when add is false; one transaction. False, with nothing changed,
// when k is not 1..14, when a bound leaves the block (below 0 or above 999) or
// when the range holds no stored code.
bool SetConditionRange(Db& db, int k, qint64 low, qint64 high, bool add);

// The allowed values of condition k as runs in ascending order joined by " 或 ",
// a run of several values written "30≤值≤80", one value alone ("5"); empty when
// nothing is allowed or the block has no row. Throws DbError when a row cannot be read.
QString DescribeConditionValues(Db& db, int k);

// The texts of the two bound boxes: the default range of condition k.
struct BoundTexts {
    QString low;
    QString high;
};
BoundTexts ShowConditionRange(int k);

// The editor buttons of a condition: 0 修改条件 (replace), 1 增加条件 (add); 2 and 3 do nothing.
struct ConditionEdit {
    bool handled = false;  // a button with an action (index 0 or 1) was clicked
    bool changed = false;  // the table was updated; `label` is the new list label text
    QString label;         // caption and tool tip of the condition's list label when changed
    QString message;       // the text shown (button caption followed by the outcome)
};
// The range and the new label text are one stage: a database error, in either, is
// shown like a refused range, with the database's reason, and changes nothing.
ConditionEdit EditConditionRange(Db& db, Prompt& prompt, int k, int button, const QString& lowText,
                                 const QString& highText);

inline constexpr const char16_t* kConditionEditDone = u"完成！";
inline constexpr const char16_t* kConditionEditFailed = u"失败！请检查所设置的条件是否有冲突或在范围内！";
// A database error while the range was written: followed by a line with the database's reason.
inline constexpr const char16_t* kConditionEditNotStored = u"失败！数据库出错,条件设置没有改动。";

// A click on the list label of condition k: a plain box with the check-box
// caption followed by the label's text, or by "无设置!" when it is empty. Returns the text.
QString ShowConditionSetting(Prompt& prompt, int k, const QString& labelText);

} // namespace pk
