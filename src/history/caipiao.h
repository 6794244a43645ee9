#pragma once
// The statistics object: statistics of row 0 of a history window, statistics
// against the previous draws, and per-number scores of the target issue.

#include "history/historywindow.h"

#include <array>
#include <cstdint>
#include <functional>

namespace pk {

// The generator behind the scoring methods: a pure function of its seed
// (a negative whole number), returning a value in [0, 1). Injectable for tests.
using SeededRandom = std::function<float(std::int32_t seed)>;
// The program's generator (documented in caipiao.cpp).
float DefaultSeededRandom(std::int32_t seed);

class CaiPiao {
public:
    CaiPiao() = default;
    explicit CaiPiao(SeededRandom rng) : rng_(std::move(rng)) {}

    std::int32_t curQS = 0;     // target issue
    std::int32_t beginBit = 0;  // base of the method numbers; every user sets 1

    // Stores a copy of the window; the scores must then be recomputed.
    void setHistoryRcord(const HistoryWindow& w);
    const HistoryWindow& HistoryRcord() const { return window_; }

    bool Ready() const { return ready_; }
    void setReady(bool r) { ready_ = r; }

    // Statistics of row 0.
    int HeZhi() const;
    int KuaDu() const;
    int JiShu() const;
    int ac() const;
    int LianHaoGeSu() const;
    // Against the previous draws.
    int ChongHaoGeSu() const;
    int LinHaoGeSu() const;
    int TemperatureN(int n) const;

    // Scores of number n (1..22) for curQS; -1 outside 1..22. Computed on first demand.
    int KillCOUNT(int n);
    int KillCOUNTblue(int n);

    int PredictNumberA(int m, int q) const;
    int PredictNumberB(int m, int q) const;

private:
    void ComputeKillCounts();
    BetNumbers row(int r) const;

    SeededRandom rng_ = DefaultSeededRandom;
    std::array<int, 23> killCount_{};      // index 1..22
    std::array<int, 23> killCountBlue_{};  // index 1..22
    HistoryWindow window_{};
    bool ready_ = false;
    bool hasHistory_ = false;
};

} // namespace pk
