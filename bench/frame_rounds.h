// Timing of frame rounds for the benchmarks that compare two Apps in alternating rounds: seconds
// per frame over one round, and the median of the rounds (a round disturbed by the machine
// counts once).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/app.h"

namespace pw {

inline double MedianOfRounds(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

inline double SecondsPerFrame(App& app, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) app.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

}  // namespace pw
