/*
 * Computes statistics of one bet from its five numbers, the count of bets that a pick with bankers
 * yields, and the first largest value over an index range and its index; none of these functions
 * keeps state.
 */
#include "history/betstats.h"

#include <cstdlib>

namespace pk {

int ComputeSum(const BetNumbers& b) {
    int s = 0;
    for (int v : b) s += v;
    return s;
}

int ComputeSpan(const BetNumbers& b) {
    // hi starts at 0 and lo at the first number, which works for numbers 1..22; {3,9,14,20,22}
    // gives 19.
    int hi = 0, lo = b[0];
    for (int v : b) {
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    return hi - lo;
}

int CountOddNumbers(const BetNumbers& b) {
    int n = 0;
    for (int v : b) n += (v % 2 != 0);
    return n;
}

int CountDistinctDifferences(const BetNumbers& b) {
    unsigned seen = 0;  // one bit per difference 0..31
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            int d = std::abs(b[i] - b[j]);
            // Numbers 1..22 differ by at most 21, so every difference gets its own bit;
            // {1,2,3,4,5} sets bits 1..4 and gives 4.
            if (d < 32) seen |= 1u << d;
        }
    return __builtin_popcount(seen);
}

int CountConsecutivePairs(const BetNumbers& b) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += (b[i + 1] == b[i] + 1);
    return n;
}

int CountCombinationsWithBankers(int n, int k, int r) {
    if (n < k) return 0;
    if (r > k) return 0;
    if (n == k || r == k) return 1;
    long long v = 1;
    // Builds C(n-r, k-r) one factor at a time, and each division comes out exact; n=8, k=5, r=2
    // runs through 6, 15 and 20.
    for (int j = 1; j <= k - r; ++j) v = v * (n - r - j + 1) / j;
    return static_cast<int>(v);
}

namespace {
int bestIndex(std::span<const int> values, int last, int first) {
    int best = first;
    for (int i = first + 1; i <= last; ++i)
        if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(best)]) best = i;
    return best;
}
} // namespace

int IndexOfMax(std::span<const int> values, int last, int first) {
    if (last < 1) return 0;
    return bestIndex(values, last, first);
}

int MaxOfRange(std::span<const int> values, int last, int first) {
    if (last < 1) return 0;
    return values[static_cast<size_t>(bestIndex(values, last, first))];
}

} // namespace pk
