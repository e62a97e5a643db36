// The shipped airliner mode on the shipped Airfield (with its strip manager), started from the
// menu's catalogue entry.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "bench/airliner_flight.h"
#include "engine/input/input_system.h"
#include "game/flight/airstrip_manager.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/hud/main_gui.h"
#include "game/menu/scene_controller_menu.h"
#include "game/modes/airbus_mode_controller.h"
#include "game/controls/input_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

inline constexpr const char* kAirlinerUnlockKey = "Airfield_Airliner_unlock";

struct AirlinerRun {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    AirbusModeController* mode = nullptr;
    MainGui* gui = nullptr;
    InputSystem* input = app->GetSystem<InputSystem>();

    // The menu starts the track; runs until the game scene is there (before start0).
    bool Open(int track, int vehicle = 3) {
        if (!app->LoadSceneNow("MainMenu")) return false;
        app->RunFrames(2);
        auto* menu = app->FindObjectOfType<SceneController_menu>();
        if (!menu || !menu->StartGame(GameChoice{0, kAirlinerMode, track, vehicle, false})) return false;
        return Arrived();
    }
    // Runs until the Airfield has loaded (again) and finds its hub, mode and HUD.
    bool Arrived() {
        if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 600, "the Airfield")) return false;
        app->RunFrames(1);
        sc = app->FindObjectOfType<SceneController_game>();
        gui = MainGui::Instance();
        mode = sc && sc->actual_gameMode_root ? sc->actual_gameMode_root->GetComponent<AirbusModeController>() : nullptr;
        if (!sc || !gui || !mode) return false;
        return true;
    }
    // Open, release the start hold, page through the tips; runs until the start of play.
    bool Play(int track, int vehicle = 3) {
        if (!Open(track, vehicle)) return false;
        if (!app->RunUntilOrFail([&] { return sc->start0 && sc->vehicle_ready; }, 600, "start0")) return false;
        sc->ReleaseStartHold();
        return PageTipsAndCountDown();
    }
    bool PageTipsAndCountDown() {
        for (int frame = 0; frame < 60 * 15 && !mode->canStart; ++frame) {
            if (mode->infoWindow.info_check && frame % 30 == 0) Send("NextInfo");
            app->RunFrames(1);
        }
        if (!mode->canStart) ADD_FAILURE() << "the start of play";
        return mode->canStart;
    }
    void Send(const char* message) { sc->actual_gameMode_root->SendMessage(message); }
    void Land(int strip) { sc->actual_gameMode_root->SendMessage("Landed", strip); }
    InputController* Input() const { return sc->GetInputController(); }
    PersistanceController* Carrier() const { return sc->persis.Get(); }
    std::string ScoreLine(int line, int part) const {
        const auto& l = line == 1 ? gui->scorePanelController.text_line_1 : gui->scorePanelController.text_line_2;
        return size_t(part) < l.size() && l[size_t(part)] ? l[size_t(part)]->text : "<none>";
    }
    float Now() const { return float(app->GetTime().time); }
    // Types the player's name once the keyboard is up; runs until the end window has its buttons.
    bool EnterNameAndWaitForButtons(const std::string& name) {
        input->SetKeyboardText(name);
        return app->RunUntilOrFail([&] { return mode->gameEnd_window.Buttons() != -1; }, 600, "the end window's buttons");
    }
};

}  // namespace pw
