// The frame cost of the Airfield with the helicopter hovering, next to the frame with the Cub
// flying and the frame of an App with the same engine systems and no scene, all three in the same
// run, timed in alternating rounds (bench/rounds.h).
//
// Counters the bench script (scripts/bench.sh) reports: `<what>_ratio` is a ratio against a
// baseline measured in the same run, `<name>_goal` is the most that `<name>` may be.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/airfield_flight.h"
#include "bench/rounds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/heli_controller2.h"

namespace pw {
namespace {

constexpr double kHeliVsEmptyGoal = 6.0;    // as the plane's frame against the empty App's
constexpr double kHeliVsPlaneGoal = 1.5;    // a hovering helicopter costs about what a flying plane does
constexpr int kFramesPerRound = 50;
constexpr int kHeli = 1;                    // the catalogue's helicopter

void MakeApp(App& app) {
    RegisterEngineModules(app);
    RegisterGame(app);
}

// The helicopter lifted off its start spot and hovering at its hover rotor velocity.
bool Hover(App& app, std::string& why) {
    SceneController_game* sc = StartAirfieldRun(app, kHeli, why);
    if (!sc) return false;
    auto* heli = app.FindObjectOfType<HeliController2>();
    InputController* input = sc->GetInputController();
    auto* rb = heli ? heli->GetComponent<Rigidbody>() : nullptr;
    if (!rb || !input) {
        why = "no helicopter";
        return false;
    }
    input->control_mode = 5;
    input->thrust_input = 0.7f;
    app.RunFrames(40);
    input->thrust_input = rb->mass * 9.81f / heli->max_Rotor_Force;
    app.RunFrames(60);
    if (heli->landed) {
        why = "the helicopter did not lift off";
        return false;
    }
    return true;
}

void BM_HeliHoverFrameVsPlaneAndEmptyApp(benchmark::State& state) {
    App empty(BenchAppOptions());
    MakeApp(empty);
    empty.RunFrames(10);
    App plane(BenchAppOptions());
    MakeApp(plane);
    App heli(BenchAppOptions());
    MakeApp(heli);
    std::string why;
    if (!StartAirfieldFlight(plane, why) || !Hover(heli, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> e, p, h;
    for (auto _ : state) {
        e.push_back(rounds::SecondsPerFrame(empty, kFramesPerRound));
        p.push_back(rounds::SecondsPerFrame(plane, kFramesPerRound));
        h.push_back(rounds::SecondsPerFrame(heli, kFramesPerRound));
    }
    const double em = rounds::Median(e), pm = rounds::Median(p), hm = rounds::Median(h);
    state.counters["empty_frame_us"] = em * 1e6;
    state.counters["airfield_frame_us"] = pm * 1e6;
    state.counters["heli_frame_us"] = hm * 1e6;
    state.counters["heli_vs_empty_app_ratio"] = em > 0 ? hm / em : 0.0;
    state.counters["heli_vs_empty_app_ratio_goal"] = kHeliVsEmptyGoal;
    state.counters["heli_vs_plane_ratio"] = pm > 0 ? hm / pm : 0.0;
    state.counters["heli_vs_plane_ratio_goal"] = kHeliVsPlaneGoal;
}
BENCHMARK(BM_HeliHoverFrameVsPlaneAndEmptyApp)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
