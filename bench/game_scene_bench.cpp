// The frame cost of a full game scene: the Airfield with its mode, the Cub on the runway at full
// throttle, the controls, sticks, sounds and the visibility pass, next to the cost of a frame of
// an App with the same engine systems and no scene, in the same run.
#include <benchmark/benchmark.h>

#include "app/register_all.h"
#include "engine/runner/runner.h"
#include "engine/core/app.h"
#include "engine/engine.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {
namespace {

AppOptions Options() {
    AppOptions o;
    o.contentDir = DefaultContentDir();
    o.logToStderr = false;
    o.prefsPath = ":memory:";
    return o;
}

void BM_EmptyAppFrame(benchmark::State& state) {
    App app(Options());
    RegisterEngineModules(app);
    RegisterGame(app);
    app.RunFrames(10);
    for (auto _ : state) app.Frame();
}
BENCHMARK(BM_EmptyAppFrame);

void BM_AirfieldFrameWithTheCubFlying(benchmark::State& state) {
    App app(Options());
    RegisterEngineModules(app);
    RegisterGame(app);
    app.LoadSceneNow("MainMenu");
    app.RunFrames(2);
    auto* menu = app.FindObjectOfType<SceneController_menu>();
    if (!menu || !menu->StartGame(GameChoice{0, 0, 0, 3, false})) {
        state.SkipWithError("the menu could not start the game");
        return;
    }
    app.RunUntil([&] { return app.ActiveSceneName() == "Airfield"; }, 600);
    app.RunFrames(1);
    auto* sc = app.FindObjectOfType<SceneController_game>();
    if (!sc) {
        state.SkipWithError("no game scene");
        return;
    }
    sc->ReleaseStartHold();
    app.RunUntil([&] { return sc->start2; }, 600);
    if (InputController* input = sc->GetInputController()) {
        input->control_mode = 5;
        input->thrust_input = 1;
        input->elevator_input = -0.3f;
    }
    app.RunFrames(60);
    for (auto _ : state) app.Frame();
    state.counters["planes"] = double(app.FindObjectsOfType<PlaneController>().size());
}
BENCHMARK(BM_AirfieldFrameWithTheCubFlying);

}  // namespace
}  // namespace pw
