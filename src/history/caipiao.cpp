#include "history/caipiao.h"

namespace pk {

void CaiPiao::setHistoryRcord(const HistoryWindow& w) {
    window_ = w;
    hasHistory_ = true;
    ready_ = false;
}

BetNumbers CaiPiao::row(int r) const {
    BetNumbers b{};
    for (int c = 0; c < 5; ++c) b[static_cast<size_t>(c)] = window_.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return b;
}

int CaiPiao::HeZhi() const { return ComputeSum(row(0)); }
int CaiPiao::KuaDu() const { return ComputeSpan(row(0)); }
int CaiPiao::JiShu() const { return CountOddNumbers(row(0)); }
int CaiPiao::ac() const { return CountDistinctDifferences(row(0)); }
int CaiPiao::LianHaoGeSu() const { return CountConsecutivePairs(row(0)); }

int CaiPiao::ChongHaoGeSu() const {
    const auto& r0 = window_.rows[0];
    const auto& r1 = window_.rows[1];
    int n = 0;
    for (auto v : r0)
        for (auto w : r1)
            if (v == w) {
                ++n;
                break;
            }
    return n;
}

int CaiPiao::LinHaoGeSu() const {
    const auto& r0 = window_.rows[0];
    const auto& r1 = window_.rows[1];
    int n = 0;
    for (auto v : r0)
        for (auto w : r1)
            if (v == w + 1 || v == w - 1) {
                ++n;
                break;
            }
    return n;
}

int CaiPiao::TemperatureN(int n) const {
    if (n <= 0) return 0;
    int rows = n < 10 ? n : 10;
    int t = 0;
    for (auto v : window_.rows[0])
        for (int r = 1; r <= rows; ++r)
            for (auto w : window_.rows[static_cast<size_t>(r)])
                if (v == w) {
                    ++t;
                    break;
                }
    return t;
}

} // namespace pk
