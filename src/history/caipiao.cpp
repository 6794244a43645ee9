#include "history/caipiao.h"

#include <cmath>
#include <cstdint>
#include <limits>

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
            if (w > 0 && v == w) {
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
            if (w > 0 && (v == w + 1 || v == w - 1)) {  // an empty cell (0) is no draw of 01's neighbour
                ++n;
                break;
            }
    return n;
}

// Empty rows (0) of a window shorter than ten draws match no number.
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

// splitmix32-style finaliser of the seed; the top 24 bits become a float in [0, 1)
// exactly (a float holds 24 significant bits, so the value never rounds up to 1).
// Equal seeds always give equal values: the generator keeps no state.
float DefaultSeededRandom(std::int32_t seed) {
    std::uint32_t z = static_cast<std::uint32_t>(seed) + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return static_cast<float>(z >> 8) / 16777216.0f;
}

namespace {
// Nearest integer, halves to the even neighbour, then 1..22.
int toNumber(double y) {
    const double r = std::nearbyint(y);  // default rounding mode: to nearest, ties to even
    const long long k = static_cast<long long>(r);
    return static_cast<int>(((k % 22) + 22) % 22) + 1;
}
} // namespace

int CaiPiao::PredictNumberA(int m, int q) const {
    const float x = rng_(-(m + q));
    return toNumber(static_cast<double>(x) * 12345.0 + 1.0);
}

int CaiPiao::PredictNumberB(int m, int q) const {
    const float x = rng_(-(m + q));
    return toNumber(static_cast<double>(x) * 45678.0 + 1.0);
}

void CaiPiao::ComputeKillCounts() {
    constexpr int kMethodsA = 8988;
    constexpr int kMethodsB = 2518;
    if (!hasHistory_ || curQS <= 0) return;
    // The seeds -(m + q) must stay 32-bit for every method and issue.
    const long long highest = static_cast<long long>(beginBit) + kMethodsA + curQS;
    if (highest > std::numeric_limits<std::int32_t>::max() || beginBit + 1LL + curQS - 3 < 0) return;
    killCount_.fill(0);
    killCountBlue_.fill(0);
    const auto& latest = window_.rows[1];
    const int lastA = beginBit + kMethodsA;
    const int lastB = beginBit + kMethodsB;
    for (int m = beginBit + 1; m <= lastA; ++m) {
        const int before = PredictNumberA(m, curQS - 1);
        bool hit = false;
        for (auto v : latest) hit = hit || v == before;
        if (hit) ++killCount_[static_cast<size_t>(PredictNumberA(m, curQS))];
        if (m <= lastB) {
            bool hitB = false;
            for (int j = 1; j <= 3; ++j)
                hitB = hitB || PredictNumberB(m, curQS - j) == window_.rows[static_cast<size_t>(j)][4];
            if (hitB) ++killCountBlue_[static_cast<size_t>(PredictNumberB(m, curQS))];
        }
    }
    ready_ = true;
}

int CaiPiao::KillCOUNT(int n) {
    if (!ready_) ComputeKillCounts();
    if (n < 1 || n > 22) return -1;
    return killCount_[static_cast<size_t>(n)];
}

int CaiPiao::KillCOUNTblue(int n) {
    if (!ready_) ComputeKillCounts();
    if (n < 1 || n > 22) return -1;
    return killCountBlue_[static_cast<size_t>(n)];
}

} // namespace pk
