/*
 * Holds a fixed table of condition texts and default ranges, indexed by condition number. Entry 0
 * is a blank placeholder, entries 1..14 are the conditions and entry 15 is the reduction-options
 * tab, which has no name or range. `conditionInfo` is the only way in, and it maps any index
 * outside 0..15 to the blank entry.
 */
#include "engine/conditions.h"

#include <array>

namespace pk {

namespace {
// The position of each entry is its condition number k, the same k used for ticked[k] and for the
// 参数表 code block k*1000. Reordering entries changes which condition each position stands for. The
// two trailing numbers are the default low and high bounds shown in the bound boxes, for example
// 30 and 80 for 和值.
const std::array<ConditionInfo, 16> kConditions{{
    {u"", u"", u"", u"", u"", 0, 0},
    {u"hezi", u"和值", u"和值范围", u"设置'和值'范围[15-100]", u"和值：", 30, 80},
    {u"kuadu", u"跨度", u"跨度范围", u"设置'跨度'范围[4-21]", u"跨度：", 11, 20},
    {u"jioubi", u"奇偶比", u"奇数个数", u"设置'奇数个数'范围(奇偶比)[0-5]", u"奇数个数：", 1, 5},
    {u"AC", u"AC值", u"AC值范围", u"设置'AC值'范围[4-10]", u"AC值：", 6, 10},
    {u"LinHao", u"邻号", u"邻号个数", u"设置'邻号个数'范围[0-5]", u"邻号：", 1, 4},
    {u"zhiluohaoma", u"重号", u"重号(传号)个数", u"设置与上期开出的号码相同的个数范围[0-5]", u"重号(传号)个数：", 0, 3},
    {u"wenduzhi", u"温度值", u"温度值范围", u"设置号码的整体温度值(衡量一注号码的冷热程度)[0-50]", u"温度值（整体）：", 9, 14},
    {u"lianhao", u"连号个数", u"连号个数", u"设置'连号个数'范围[0-4]", u"连号个数：", 0, 2},
    {u"qujian1", u"区间(01-07)", u"区间(01-07)", u"设置'区间(01-07)'开出的号码个数范围[0-5]", u"区间（01-07）：", 0, 3},
    {u"qujian2", u"区间(08-14)", u"区间(08-14)", u"设置'区间(08-14)'开出的号码个数范围[0-5]", u"区间（08-14）：", 0, 3},
    {u"qujian3", u"区间(15-22)", u"区间(15-22)", u"设置'区间(15-22)'开出的号码个数范围[0-5]", u"区间（15-22）：", 0, 3},
    {u"zhidingyiqujian1", u"自定义区间I", u"自定义区间I", u"设置'自定义区间I'开出的号码个数范围[0-5]", u"自定义区间I：", 0, 5},
    {u"zhidingyiqujian2", u"自定义区间II", u"自定义区间II", u"设置'自定义区间II'开出的号码个数范围[0-5]", u"自定义区间II：", 0, 5},
    {u"zhidingyiqujian3", u"自定义区间III", u"自定义区间III", u"设置'自定义区间III'开出的号码个数范围[0-5]", u"自定义区间III：", 0, 5},
    {u"suosui", u"缩水选项", u"", u"", u"", 0, 0},
}};
} // namespace

const ConditionInfo& conditionInfo(int k) {
    // An out-of-range k gets entry 0, with empty texts and a 0..0 range, instead of indexing past
    // the array.
    if (k < 0 || k > 15) return kConditions[0];
    return kConditions[static_cast<size_t>(k)];
}

} // namespace pk
