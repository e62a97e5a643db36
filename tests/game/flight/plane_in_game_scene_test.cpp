// The plane flown from the game scene, started through the menu and the loader as a player does.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/menu/scene_controller_menu.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// The Cub on the airfield, through the menu, past the countdown; false (and a failure) when a stage
// does not come.
struct CubOnAirfield {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    PlaneController* plane = nullptr;

    bool Start() {
        if (!app->LoadSceneNow("MainMenu")) { ADD_FAILURE() << "no main menu"; return false; }
        app->RunFrames(2);
        auto* menu = app->FindObjectOfType<SceneController_menu>();
        if (!menu) { ADD_FAILURE() << "no menu controller"; return false; }
        // Airfield, free flight, first track, Cub
        if (!menu->StartGame(GameChoice{0, 0, 0, 3, false})) { ADD_FAILURE() << "start refused"; return false; }
        if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 600, "the game scene")) return false;
        app->RunFrames(1);
        auto* s = app->FindObjectOfType<SceneController_game>();
        if (!s) { ADD_FAILURE() << "no game scene controller"; return false; }
        if (!app->RunUntilOrFail([&] { return s->vehicle_ready && s->start0; }, 600, "the plane's set-up")) return false;
        plane = app->FindObjectOfType<PlaneController>();
        if (!plane) { ADD_FAILURE() << "no plane"; return false; }
        s->ReleaseStartHold();
        if (!app->RunUntilOrFail([&] { return s->start2; }, 60 * 10, "the countdown")) return false;
        sc = s;
        return true;
    }

    // Full throttle with the stick pulled: true once it has climbed 5 m within the runway.
    void TakesOff() {
        Transform& body = plane->GetTransform();
        Vector3 start = body.Position();
        InputController* input = sc->GetInputController();
        ASSERT_NE(input, nullptr);
        input->control_mode = 5;  // the test writes the control values itself
        input->thrust_input = 1;
        input->elevator_input = -0.5f;  // the player pulls to rotate
        ASSERT_TRUE(app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 60, "climbing 5 m"));
        EXPECT_LT((body.Position() - start).Magnitude(), 300.0f) << "it left the ground within the runway";
        EXPECT_FALSE(plane->grounded);
    }
};

TEST(PlaneInGameScene, TheCubTakesOffFromTheAirfieldRunway) {
    CubOnAirfield f;
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.sc->GetInputController(), f.app->FindObjectOfType<InputController>());
    Transform& body = f.plane->GetTransform();
    Vector3 start = body.Position();
    f.app->RunFor(1.0);
    EXPECT_NEAR(body.Position().y, start.y, 0.3f) << "parked on the runway with the throttle closed";
    f.TakesOff();
}

// Between rounds the game puts the parked plane on the next take-off spot through its transform.
TEST(PlaneInGameScene, TheParkedCubMovedAlongTheRunwayStaysParkedThenTakesOff) {
    CubOnAirfield f;
    ASSERT_TRUE(f.Start());
    Rigidbody* rb = f.plane->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    ASSERT_TRUE(f.app->RunUntilOrFail([&] { return rb->isKinematic; }, 60 * 10, "the ground lock"));

    Transform& body = f.plane->GetTransform();
    for (float metres : {5.0f, 30.0f}) {
        SCOPED_TRACE(metres);
        Vector3 spot = body.Position() + body.Forward() * metres;
        body.SetPosition(spot);
        for (int frame = 0; frame < 60 * 3; ++frame) {
            f.app->RunFrames(1);
            ASSERT_TRUE(body.Position().IsFinite()) << "frame " << frame;
            ASSERT_LT((body.Position() - spot).Magnitude(), 0.3f) << "frame " << frame;
            ASSERT_LT(rb->Velocity().Magnitude(), 1.0f) << "frame " << frame;
        }
        EXPECT_TRUE(rb->isKinematic) << "still held by the ground lock";
        for (auto& w : f.plane->wheels) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->GetTransform().Position().IsFinite());
        }
    }
    f.TakesOff();
}

}  // namespace
}  // namespace pw
