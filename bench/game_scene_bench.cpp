// The frame cost of a full game scene: the Airfield with its mode, the Cub flying at full
// throttle, the controls, sticks, sounds and the visibility pass, next to the cost of a frame of
// an App with the same engine systems and no scene, in the same run; and the heap allocations a
// frame of steady flight makes, headless and with the desktop backend drawing offscreen.
//
// Counters the bench script (scripts/bench.sh) reports: `<what>_ratio` is a ratio against a
// baseline measured in the same run, `<name>_goal` is the most that `<name>` may be.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/airfield_flight.h"
#include "bench/alloc_counter.h"
#include "bench/rounds.h"
#include "game/flight/plane_controller.h"

#if PROPWASH_DESKTOP
#include "bench/offscreen_drivers.h"
#endif

namespace pw {
namespace {

constexpr double kFrameRatioGoal = 6.0;
constexpr int kFramesPerRound = 50;

void MakeApp(App& app) {
    RegisterEngineModules(app);
    RegisterGame(app);
}

// The App flying (see airfield_flight.h); false, with the benchmark skipped, when it cannot.
bool Fly(App& app, benchmark::State& state) {
    std::string why;
    if (StartAirfieldFlight(app, why)) return true;
    state.SkipWithError(why.c_str());
    return false;
}

void BM_EmptyAppFrame(benchmark::State& state) {
    App app(BenchAppOptions());
    MakeApp(app);
    app.RunFrames(10);
    for (auto _ : state) app.Frame();
}
BENCHMARK(BM_EmptyAppFrame);

void BM_AirfieldFrameWithTheCubFlying(benchmark::State& state) {
    App app(BenchAppOptions());
    MakeApp(app);
    if (!Fly(app, state)) return;
    for (auto _ : state) app.Frame();
    state.counters["planes"] = double(app.FindObjectsOfType<PlaneController>().size());
}
BENCHMARK(BM_AirfieldFrameWithTheCubFlying);

// Both Apps in one process, timed in alternating rounds; each iteration is one round of each.
// The medians of the rounds make the ratio (a round disturbed by the machine counts once).
void BM_AirfieldFrameVsEmptyApp(benchmark::State& state) {
    App empty(BenchAppOptions());
    MakeApp(empty);
    empty.RunFrames(10);
    App flight(BenchAppOptions());
    MakeApp(flight);
    if (!Fly(flight, state)) return;
    rounds::FrameRatioAgainstEmpty(state, empty, flight, kFramesPerRound, "airfield");
    state.counters["airfield_vs_empty_app_ratio_goal"] = kFrameRatioGoal;
}
BENCHMARK(BM_AirfieldFrameVsEmptyApp)->Iterations(40)->Unit(benchmark::kMicrosecond);

constexpr int kCountedFrames = 240;

void CountFrameAllocations(benchmark::State& state, App& app) {
    app.RunFrames(120);
    long total = 0;
    int frames = 0;
    for (auto _ : state) {
        total += alloc_counter::Count([&] {
            for (int i = 0; i < kCountedFrames; ++i) app.Frame();
        });
        frames += kCountedFrames;
    }
    state.counters["allocations_per_frame"] = frames ? double(total) / frames : 0.0;
    state.counters["allocations_per_frame_goal"] = 0;
}

void BM_AllocationsPerFrameHeadless(benchmark::State& state) {
    App app(BenchAppOptions());
    MakeApp(app);
    if (!Fly(app, state)) return;
    CountFrameAllocations(state, app);
}
BENCHMARK(BM_AllocationsPerFrameHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

#if PROPWASH_DESKTOP
void BM_AllocationsPerFrameDesktopOffscreen(benchmark::State& state) {
    OffscreenDriversScope drivers;
    App app(BenchAppOptions());
    RegisterEngineModules(app);
    std::string why;
    if (!OpenOffscreenDesktop(app, why)) {
        state.SkipWithError(("no GL 3.3 core context: " + why).c_str());
        return;
    }
    RegisterGame(app);
    if (!Fly(app, state)) return;
    CountFrameAllocations(state, app);
}
BENCHMARK(BM_AllocationsPerFrameDesktopOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace pw
