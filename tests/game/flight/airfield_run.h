// The shipped Airfield started through the menu and the loader as a player does, with a vehicle
// of the catalogue (3, the Cub, unless told), released from the start hold and past the
// countdown (unless told to stop while the hold is on), with the test writing the control values.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/shell/persistance_controller.h"

namespace pw {

// Vehicles of the catalogue: 0 Trainer, 1 Heli, 2 Aerobat, 3 Cub, 4 Floatplane, 5 Cub Gun,
// 6 Cub Bomber, 7 Cub Cannon, 8 Water Bomber, 9 Arcade Jet, 10 Quadcopter, 11 UFO, 12 VTOL.
// The Airfield's free flight on its first track with a vehicle of the catalogue, started from the
// menu (or another scenario's, with its scene); its scene hub (null with a test failure when it
// did not start). A vehicle template named by its resource may stand in for the catalogue's: the
// carrier is pointed at it before the game scene loads the vehicle.
inline SceneController_game* OpenAirfield(TestApp& app, int vehicle, int scenario = 0,
                                          const std::string& scene = "Airfield", const std::string& resource = "") {
    SceneController_game* sc = nullptr;
    [&] {
        ASSERT_TRUE(app.LoadSceneNow("MainMenu"));
        app.RunFrames(2);
        auto* menu = app.FindObjectOfType<SceneController_menu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->StartGame(GameChoice{scenario, 0, 0, vehicle, false}));  // free flight, first track
        if (!resource.empty()) {
            ASSERT_TRUE(app.RunUntilOrFail([&] { return app.ActiveSceneName() != "MainMenu"; }, 600, "leaving the menu"));
            auto* persis = app.FindObjectOfType<PersistanceController>();
            ASSERT_NE(persis, nullptr);
            persis->vehicle_resource = resource;
            persis->tracks_vehicles.clear();
        }
        ASSERT_TRUE(app.RunUntilOrFail([&] { return app.ActiveSceneName() == scene; }, 600, "the game scene"));
        app.RunFrames(1);
        sc = app.FindObjectOfType<SceneController_game>();
        ASSERT_NE(sc, nullptr);
    }();
    return sc;
}

struct AirfieldRun {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    PlaneController* plane = nullptr;
    InputController* input = nullptr;
    Vector3 start;

    // Another scenario of the catalogue (its index and scene) may be given.
    void Start(int vehicle = 3, bool releaseHold = true, int scenario = 0, const std::string& scene = "Airfield",
               const std::string& resource = "") {
        ASSERT_NO_FATAL_FAILURE(sc = OpenAirfield(*app, vehicle, scenario, scene, resource));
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

// Full throttle with the stick pulled: it climbs 5 m within the runway.
inline void TakesOff(AirfieldRun& run) {
    Transform& body = run.plane->GetTransform();
    Vector3 start = body.Position();
    run.input->thrust_input = 1;
    run.input->elevator_input = -0.5f;  // the player pulls to rotate
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 60, "climbing 5 m"));
    EXPECT_LT((body.Position() - start).Magnitude(), 300.0f) << "it left the ground within the runway";
    EXPECT_FALSE(run.plane->grounded);
}

// Puts the plane in the air at `pos`, pointing along `rot`, at `speed`, engine at full throttle.
inline void Launch(AirfieldRun& run, Vector3 pos, Quaternion rot, float speed) {
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    rb->isKinematic = false;
    run.plane->GetTransform().SetPositionAndRotation(pos, rot);
    rb->SetVelocity(rot * Vector3{0, 0, speed});
    rb->SetAngularVelocity({});
    run.plane->kinematicTime = 0;
    run.plane->landed = false;
    run.input->thrust_input = 1;
}

}  // namespace pw
