// Interleaved rounds: the ratio benchmarks time each side in alternating rounds within one run and
// compare the medians of the rounds, so that a round disturbed by the machine counts once.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace pw::rounds {

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Seconds per call of `once` over `times` calls.
template <class F>
double SecondsEach(int times, F&& once) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) once();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / times;
}

// Seconds per frame of `app` over one round of `frames` frames.
template <class AppT>
double SecondsPerFrame(AppT& app, int frames) {
    return SecondsEach(frames, [&] { app.Frame(); });
}

}  // namespace pw::rounds
