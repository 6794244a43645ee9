/*
 * Looks up a page's option caption or button tooltip in two fixed tables kept in page-index order.
 * An index outside 0 to kPageCount-1 returns an empty string rather than reading past the table.
 */
#include "shell/navigation.h"

namespace pk {

QString pageCaption(int page) {
    static const char16_t* const captions[kPageCount] = {u"最新消息", u"历史数据", u"数据图表", u"过滤条件",
                                                         u"投注号码", u"其它工具", u"关于。。"};
    return page >= 0 && page < kPageCount ? QString::fromUtf16(captions[page]) : QString();
}

QString pageTooltip(int page) {
    static const char16_t* const tips[kPageCount] = {u"实时最新消息", u"各期开奖数据", u"图表分析", u"设置过滤条件",
                                                     u"选取投注号码", u"实用工具", u"关于。。。"};
    return page >= 0 && page < kPageCount ? QString::fromUtf16(tips[page]) : QString();
}

} // namespace pk
