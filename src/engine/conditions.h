#pragma once
// The fourteen conditions: item names, setting tips, default ranges, tab keys and captions.

#include <QString>

namespace pk {

inline constexpr int kConditionCount = 14;

struct ConditionInfo {
    const char16_t* key;
    const char16_t* tab;      // tab caption
    const char16_t* name;     // item name: prefix of the status caption and result lines
    const char16_t* tip;      // setting tip
    const char16_t* check;    // check-box caption
    int defaultLow, defaultHigh;
};

// Index 1..14 (index 0 unused); 15 is the tab of the reduction options.
const ConditionInfo& conditionInfo(int k);
inline QString conditionName(int k) { return QString::fromUtf16(conditionInfo(k).name); }

} // namespace pk
