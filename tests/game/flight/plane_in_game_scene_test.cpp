// The plane flown from the game scene, started through the menu and the loader as a player does.
#include <gtest/gtest.h>

#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/menu/scene_controller_menu.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

TEST(PlaneInGameScene, TheCubTakesOffFromTheAirfieldRunway) {
    auto app = MakeGameApp();
    ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
    app->RunFrames(2);
    auto* menu = app->FindObjectOfType<SceneController_menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->StartGame(GameChoice{0, 0, 0, 3, false}));  // Airfield, free flight, first track, Cub
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->vehicle_ready && sc->start0; }, 600, "the plane's set-up"));
    auto* plane = app->FindObjectOfType<PlaneController>();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(sc->GetInputController(), app->FindObjectOfType<InputController>());

    sc->ReleaseStartHold();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "the countdown"));
    Transform& body = plane->GetTransform();
    Vector3 start = body.Position();
    app->RunFor(1.0);
    EXPECT_NEAR(body.Position().y, start.y, 0.3f) << "parked on the runway with the throttle closed";

    InputController* input = sc->GetInputController();
    ASSERT_NE(input, nullptr);
    input->control_mode = 5;  // the test writes the control values itself
    input->thrust_input = 1;
    input->elevator_input = -0.5f;  // the player pulls to rotate
    ASSERT_TRUE(app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 60, "climbing 5 m"));
    EXPECT_LT((body.Position() - start).Magnitude(), 300.0f) << "it left the ground within the runway";
    EXPECT_FALSE(plane->grounded);
}

}  // namespace
}  // namespace pw
