// The frame cost of an airliner run in flight (the Airfield with its HUD, the airliner mode on
// its route with its countdown and clock, the strips, the Cub climbing at full throttle) next to
// the frame of an App with the same engine systems and no scene, timed in alternating rounds in
// the same run. `airliner_vs_empty_app_ratio` is the ratio of their medians.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/airfield_flight.h"
#include "bench/airliner_flight.h"
#include "bench/rounds.h"

namespace pw {
namespace {

constexpr int kRoundFrames = 50;

void BM_AirlinerFrameVsEmptyApp(benchmark::State& state) {
    App empty(FlightBenchOptions());
    RegisterEngineModules(empty);
    RegisterGame(empty);
    empty.RunFrames(10);
    App run(FlightBenchOptions());
    RegisterEngineModules(run);
    RegisterGame(run);
    std::string why;
    if (!StartAirlinerFlight(run, 0, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> emptyRounds, runRounds;
    for (auto _ : state) {
        emptyRounds.push_back(rounds::SecondsPerFrame(empty, kRoundFrames));
        runRounds.push_back(rounds::SecondsPerFrame(run, kRoundFrames));
    }
    const double e = rounds::Median(emptyRounds), r = rounds::Median(runRounds);
    state.counters["airliner_frame_us"] = r * 1e6;
    state.counters["empty_frame_us"] = e * 1e6;
    state.counters["airliner_vs_empty_app_ratio"] = e > 0 ? r / e : 0.0;
}
BENCHMARK(BM_AirlinerFrameVsEmptyApp)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
