// Interleaved rounds: the ratio benchmarks time each side in alternating rounds within one run and
// compare the medians of the rounds, so that a round disturbed by the machine counts once.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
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

// One round of `frames` frames of each App per benchmark iteration, alternating; writes
// `<name>_frame_us`, `empty_frame_us` and `<name>_vs_empty_app_ratio` from the medians of the rounds.
template <class State, class AppT>
void FrameRatioAgainstEmpty(State& state, AppT& empty, AppT& run, int frames, const std::string& name) {
    std::vector<double> emptyRounds, runRounds;
    for (auto _ : state) {
        emptyRounds.push_back(SecondsPerFrame(empty, frames));
        runRounds.push_back(SecondsPerFrame(run, frames));
    }
    const double e = Median(emptyRounds), r = Median(runRounds);
    state.counters[name + "_frame_us"] = r * 1e6;
    state.counters["empty_frame_us"] = e * 1e6;
    state.counters[name + "_vs_empty_app_ratio"] = e > 0 ? r / e : 0.0;
}

// The goal counters of an added-unit cost: the medians of the per-round costs of one unit at a
// small and at a large count, `added_<unit>_ratio` (large over small) and its goal. A unit that
// seems to cost nothing at the small count is a measure drowned by the machine: not a pass.
template <class State>
void AddedCostCounters(State& state, const std::string& unit, int small, std::vector<double> smallRounds, int large,
                       std::vector<double> largeRounds, double goal) {
    const double a = Median(std::move(smallRounds)), b = Median(std::move(largeRounds));
    state.counters["added_" + unit + "_at_" + std::to_string(small) + "_us"] = a * 1e6;
    state.counters["added_" + unit + "_at_" + std::to_string(large) + "_us"] = b * 1e6;
    state.counters["added_" + unit + "_ratio"] = a > 0 ? b / a : 999.0;
    state.counters["added_" + unit + "_ratio_goal"] = goal;
}

}  // namespace pw::rounds
