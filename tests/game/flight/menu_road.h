// The road from the boot scene through the menu's panels to a run on the Airfield, as the
// executable's input scripts take it, measured in a test App (the same fixed frame time as the
// headless executable): the menu's arrival (its panels are tapped through from then), the game
// scene's arrival (the briefing's start button is tapped 1.5 s later) and the run's start (start2).
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "game/controls/input_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu_taps.h"

namespace pw {

struct MenuRoad {
    double menuTap = 0, airfield = 0, start2 = 0;
};

// Free flight on the Airfield's first track with the vehicle `vehicleSteps` arrows on. `app` is
// left at start2 (the caller checks the vehicle); false with `why` when the road broke.
inline bool MeasureMenuRoad(TestApp& app, int vehicleSteps, MenuRoad& road, std::string& why) {
    auto now = [&] { return app.GetTime().realtimeSinceStartup; };
    auto fail = [&](const char* what) {
        why = what;
        return false;
    };
    if (!app.LoadSceneNow("Boot")) return fail("no Boot");
    if (!app.RunUntilOrFail([&] { return app.ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu")) return fail("no menu");
    road.menuTap = now();
    std::vector<std::string> errors;
    app.GetSystem<InputSystem>()->PlayScript(
        InputScript::Parse(menu_taps::Script(road.menuTap, menu_taps::To(0, vehicleSteps)), errors));
    if (!errors.empty()) return fail("a bad menu script");
    if (!app.RunUntilOrFail([&] { return app.ActiveSceneName() == "Airfield"; }, 60 * 20, "the Airfield")) return fail("no Airfield");
    road.airfield = now();
    app.RunFor(1.5);
    app.GetSystem<InputSystem>()->Tap("StartButton");
    auto* sc = app.FindObjectOfType<SceneController_game>();
    if (!sc || !app.RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "start2")) return fail("no start2");
    road.start2 = now();
    if (!sc->inputController || sc->inputController->control_mode != 2) return fail("not on the keyboard axes");
    return true;
}

}  // namespace pw
