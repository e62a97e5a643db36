// An airliner run in flight, for the airliner frame benchmark and the airliner tests: the menu
// starts the Airfield's airliner mode on the scene's strips, the start hold is released, the countdown runs out and the plane climbs away at full throttle.
#pragma once

#include <string>

#include "bench/airfield_flight.h"
#include "engine/core/app.h"
#include "game/controls/input_controller.h"
#include "game/flight/airstrip_manager.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/menu/scene_controller_menu.h"
#include "game/modes/airbus_mode_controller.h"

namespace pw {

inline constexpr int kAirlinerMode = 1;  // the Airfield's second catalogue mode

// From the menu into the start of play of airliner track `track` and a second of climbing flight;
// false with the reason in `why` when a step does not come.
inline bool StartAirlinerFlight(App& app, int track, std::string& why) {
    app.LoadSceneNow("MainMenu");
    app.RunFrames(2);
    auto* menu = app.FindObjectOfType<SceneController_menu>();
    if (!menu || !menu->StartGame(GameChoice{0, kAirlinerMode, track, 3, false})) {
        why = "the menu could not start the airliner mode";
        return false;
    }
    app.RunUntil([&] { return app.ActiveSceneName() == "Airfield"; }, 600);
    app.RunFrames(1);
    auto* sc = app.FindObjectOfType<SceneController_game>();
    auto* mode = sc && sc->actual_gameMode_root ? sc->actual_gameMode_root->GetComponent<AirbusModeController>() : nullptr;
    if (!mode) {
        why = "no airliner mode in the game scene";
        return false;
    }
    app.RunUntil([&] { return sc->start0; }, 600);
    sc->ReleaseStartHold();
    for (int frame = 0; frame < 60 * 20 && !mode->canStart; ++frame) {
        if (mode->infoWindow.info_check && frame % 30 == 0) sc->actual_gameMode_root->SendMessage("NextInfo");
        app.RunFrames(1);
    }
    if (!mode->canStart) {
        why = "the airliner run did not start";
        return false;
    }
    ClimbAtFullThrottle(app, *sc);
    return true;
}

}  // namespace pw
