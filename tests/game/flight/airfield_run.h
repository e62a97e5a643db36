// The shipped Airfield started through the menu and the loader as a player does, with a vehicle
// of the catalogue (3, the Cub, unless told), released from the start hold and past the
// countdown (unless told to stop while the hold is on), with the test writing the control values.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/shell/persistance_controller.h"

namespace pw {

// Vehicles of the catalogue: 0 Trainer, 1 Heli, 2 Aerobat, 3 Cub, 4 Floatplane.
struct AirfieldRun {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    PlaneController* plane = nullptr;
    InputController* input = nullptr;
    Vector3 start;

    void Start(int vehicle = 3, bool releaseHold = true) {
        ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
        app->RunFrames(2);
        auto* menu = app->FindObjectOfType<SceneController_menu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->StartGame(GameChoice{0, 0, 0, vehicle, false}));  // Airfield, free flight, first track
        ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
        app->RunFrames(1);
        sc = app->FindObjectOfType<SceneController_game>();
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->vehicle_ready && sc->start0; }, 600, "the plane's set-up"));
        plane = app->FindObjectOfType<PlaneController>();
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(sc->GetInputController(), app->FindObjectOfType<InputController>());
        if (!releaseHold) return;
        sc->ReleaseStartHold();
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "the countdown"));
        input = sc->GetInputController();
        ASSERT_NE(input, nullptr);
        input->control_mode = 5;  // the test writes the control values itself
        start = plane->GetTransform().Position();
    }
};

}  // namespace pw
