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
    App empty(BenchAppOptions());
    RegisterEngineModules(empty);
    RegisterGame(empty);
    empty.RunFrames(10);
    App run(BenchAppOptions());
    RegisterEngineModules(run);
    RegisterGame(run);
    std::string why;
    if (!StartAirlinerFlight(run, 0, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    rounds::FrameRatioAgainstEmpty(state, empty, run, kRoundFrames, "airliner");
}
BENCHMARK(BM_AirlinerFrameVsEmptyApp)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
