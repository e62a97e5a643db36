// The steady flight that the frame benchmarks and the allocation test measure: the menu starts
// the Airfield with the Cub, the start hold is released, the throttle is full with a little up
// elevator, and a second of frames has run. Shared so that both measure the same frames.
#pragma once

#include <string>

#include "game/register_game.h"
#include "bench/bench_options.h"
#include "engine/runner/runner.h"
#include "engine/core/app.h"
#include "engine/engine.h"
#include "game/controls/input_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {


// Full throttle with a little up elevator, written straight into the control values, then a
// second of frames.
inline void ClimbAtFullThrottle(App& app, SceneController_game& sc) {
    if (InputController* input = sc.GetInputController()) {
        input->control_mode = 5;
        input->thrust_input = 1;
        input->elevator_input = -0.3f;
    }
    app.RunFrames(60);
}

// Runs an App (engine modules and game registered) from the menu into the Airfield's free flight
// with a vehicle of the catalogue, past the countdown; its scene hub, or null with the reason in
// `why` when a step does not come.
inline SceneController_game* StartAirfieldRun(App& app, int vehicle, std::string& why) {
    app.LoadSceneNow("MainMenu");
    app.RunFrames(2);
    auto* menu = app.FindObjectOfType<SceneController_menu>();
    if (!menu || !menu->StartGame(GameChoice{0, 0, 0, vehicle, false})) {
        why = "the menu could not start the game";
        return nullptr;
    }
    app.RunUntil([&] { return app.ActiveSceneName() == "Airfield"; }, 600);
    app.RunFrames(1);
    auto* sc = app.FindObjectOfType<SceneController_game>();
    if (!sc) {
        why = "no game scene";
        return nullptr;
    }
    sc->ReleaseStartHold();
    app.RunUntil([&] { return sc->start2; }, 600);
    if (!sc->start2) {
        why = "the start did not come";
        return nullptr;
    }
    return sc;
}

// The Cub from the menu into steady flight; false with the reason in `why` when a step does not
// come.
inline bool StartAirfieldFlight(App& app, std::string& why) {
    SceneController_game* sc = StartAirfieldRun(app, 3, why);
    if (!sc) return false;
    ClimbAtFullThrottle(app, *sc);
    return true;
}

}  // namespace pw
