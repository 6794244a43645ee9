#pragma once
// Statistics of one bet from its five numbers alone, and the count of bets a pick yields.

#include <array>
#include <span>

namespace pk {

// A bet's (or draw's) five numbers; bets are ascending, draws keep their stored order.
using BetNumbers = std::array<int, 5>;

int ComputeSum(const BetNumbers& b);
int ComputeSpan(const BetNumbers& b);
int CountOddNumbers(const BetNumbers& b);
// The AC value: distinct values among the ten pairwise differences (nothing subtracted).
int CountDistinctDifferences(const BetNumbers& b);
// Positions i with b[i+1] == b[i] + 1.
int CountConsecutivePairs(const BetNumbers& b);

// k-number bets from n chosen numbers that hold all r bankers: C(n-r, k-r).
// Six or more bankers for a five-number bet give 0: such a pick generates nothing.
int CountCombinationsWithBankers(int n, int k, int r);

// Over values[first..last] (indexes as given, the span indexed from 0):
// index of the first largest value, and that value; both 0 when last < 1.
int IndexOfMax(std::span<const int> values, int last, int first);
int MaxOfRange(std::span<const int> values, int last, int first);

} // namespace pk
