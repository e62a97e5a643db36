// The drone on the shipped Airfield: its flight modes and their lights, the throttle floors, the
// drift brake, the vertical-speed caps, the height hold, return-home and the fixed camera's
// push-away, flown on the real physics from the catalogue's drone template.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/cameras/main_camera_controller.h"
#include "game/flight/airfield_run.h"
#include "game/shell/main_game_setup.h"

namespace pw {
namespace {

// The catalogue position of the drone (-1 with a test failure when the menu has none).
int DroneVehicle(TestApp& app) {
    if (!app.LoadSceneNow("MainMenu")) return -1;
    app.RunFrames(2);
    if (auto* setup = app.FindObjectOfType<MainGameSetup>())
        for (size_t i = 0; i < setup->helis.size(); ++i)
            if (setup->helis[i].resource_name == "Drone") return int(i);
    ADD_FAILURE() << "no drone in the catalogue";
    return -1;
}

struct DroneRun : AirfieldRun {
    Rigidbody* body = nullptr;

    void Open() {
        int v = DroneVehicle(*app);
        ASSERT_GE(v, 0);
        ASSERT_NO_FATAL_FAILURE(Start(v));
        ASSERT_TRUE(plane->isDrone);
        body = plane->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return plane->droneStartPosReg; }, 60 * 10, "home recorded on the runway"));
    }
    Vector3 Pos() const { return plane->GetTransform().Position(); }
    float HomeDistance() const {
        Vector3 d = plane->droneStartPosition - Pos();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    void Sticks(float thrust, float pitch = 0, float roll = 0, float turn = 0) {
        input->thrust_input = thrust;
        input->elevator_input = pitch;
        input->roll_input = roll;
        input->turn_input = turn;
    }
    // Lifted in mode 0 to a hover about `height` m above home, with centred sticks.
    void Hover(float height) {
        Sticks(height / plane->droneMaxHeight);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return Pos().y > plane->droneStartPosition.y + height - 4; }, 60 * 30, "climbing"));
        app->RunFor(3);
    }
    std::vector<Renderer*> ModeLights() const {
        std::vector<Renderer*> out;
        for (Renderer* r : plane->GetTransform().Parent()->GetGameObject().GetComponentsInChildren<Renderer>(true))
            if (r->GetGameObject().name == "ModeLight") out.push_back(r);
        return out;
    }
    void ExpectLights(int mode, Color c) const {
        ASSERT_EQ(plane->droneStatusLights.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(plane->droneStatusLights[i]->ActiveSelf(), int(i) == mode) << "status light " << i;
        auto lights = ModeLights();
        ASSERT_FALSE(lights.empty());
        for (Renderer* r : lights) EXPECT_EQ(r->SharedMaterial()->color, c);
    }
};

TEST(DroneModes, SetModeTableWithLights) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    EXPECT_EQ(run.sc->drone_flightMode, 0);
    run.ExpectLights(0, Color::Green());
    struct Case {
        int in, out;
        bool pro, intermediate;
        Color colour;
    } cases[] = {{1, 1, false, true, Color::Blue()},  {2, 2, true, false, Color::Magenta()},
                 {4, 1, false, true, Color::Blue()},  {3, 0, false, false, Color::Green()},
                 {-1, -1, false, false, Color::Black()}, {5, 2, true, false, Color::Magenta()},
                 {-4, -1, true, false, Color::Black()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        run.sc->Drone_SetFlightMode(c.in);
        EXPECT_EQ(run.sc->drone_flightMode, c.out);
        EXPECT_EQ(run.plane->droneProMode, c.pro);
        EXPECT_EQ(run.plane->droneIntermediateMode, c.intermediate);
        run.ExpectLights(c.out, c.colour);
        EXPECT_TRUE(run.app->HasLog(std::to_string(c.out) + " : " + ToString(c.colour)));
    }
}

// Return-home flies in mode 0; a mode chosen meanwhile is only saved, and comes back (flags,
// lights and the hub's mode) whenever return-home ends: stopped away from home or at home.
TEST(DroneModes, ModeDuringReturnHomeIsSavedAndRestoredWhenItEnds) {
    for (bool away : {true, false}) {
        SCOPED_TRACE(away ? "stopped away from home" : "stopped at home");
        DroneRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open());
        if (away) {
            ASSERT_NO_FATAL_FAILURE(run.Hover(40));
            run.body->SetPosition(run.Pos() + Vector3{60, 0, 0});
            run.app->RunFrames(2);
            ASSERT_FALSE(run.plane->IsDroneHome());
        } else {
            ASSERT_TRUE(run.plane->IsDroneHome());
        }
        run.sc->Drone_SetFlightMode(1);
        run.sc->Drone_ToggleGoHome();
        ASSERT_TRUE(run.plane->droneGoHome);
        EXPECT_EQ(run.plane->DroneGetMode(), 0);
        EXPECT_EQ(run.plane->droneGoHomeSavedMode, 1);
        run.sc->Drone_SetFlightMode(2);
        EXPECT_EQ(run.plane->DroneGetMode(), 0) << "only the saved mode changes";
        EXPECT_EQ(run.plane->droneGoHomeSavedMode, 2);
        run.ExpectLights(1, Color::Blue());
        run.sc->Drone_ToggleGoHome();
        EXPECT_FALSE(run.plane->droneGoHome);
        EXPECT_EQ(run.plane->DroneGetMode(), 2);
        EXPECT_EQ(run.sc->drone_flightMode, 2);
        run.ExpectLights(2, Color::Magenta());
    }
}

// The HUD's drone controls come up only for the drone; their taps choose the mode and toggle
// return-home through the scene hub.
TEST(DroneModes, HudControlsOnlyForTheDroneAndTheirTaps) {
    {
        AirfieldRun cub;
        ASSERT_NO_FATAL_FAILURE(cub.Start(3));
        cub.app->RunFor(1.5);
        EXPECT_EQ(cub.app->Find("DroneButtons"), nullptr) << "hidden for a plane";
    }
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NE(run.app->Find("DroneButtons"), nullptr);
    InputSystem* in = run.app->GetSystem<InputSystem>();
    ASSERT_NE(in, nullptr);
    struct Case {
        const char* button;
        int mode;
    } cases[] = {{"DroneProButton", 2}, {"DroneIntermediateButton", 1}, {"DroneBeginnerButton", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        in->Tap(c.button);
        run.app->RunFor(0.5);
        EXPECT_EQ(run.plane->DroneGetMode(), c.mode);
        EXPECT_EQ(run.sc->drone_flightMode, c.mode);
    }
    ASSERT_NO_FATAL_FAILURE(run.Hover(20));
    run.body->SetPosition(run.Pos() + Vector3{40, 0, 0});
    run.app->RunFrames(2);
    in->Tap("DroneHomeButton");
    run.app->RunFor(0.5);
    EXPECT_TRUE(run.plane->droneGoHome);
    in->Tap("DroneHomeButton");
    run.app->RunFor(0.5);
    EXPECT_FALSE(run.plane->droneGoHome);
}

// With the throttle stick at 0 the throttle keeps a floor: 0.8 x the descent factor of the hover
// throttle in mode 2, 0.9 x it in mode 1, and mode 0 sinks at 0.95 of it by home.
TEST(DroneModes, ThrottleFloors) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    float hover = run.plane->mass * 9.81f / run.plane->engineForce;
    float descent = run.plane->droneDescendThrottleMod;
    struct Case {
        int mode;
        float share;
    } cases[] = {{2, 0.8f * descent}, {1, 0.9f * descent}, {0, 0.95f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        run.sc->Drone_SetFlightMode(c.mode);
        run.Sticks(0);
        run.app->RunFor(1);
        EXPECT_NEAR(run.plane->nThrottle, hover, 1e-4f);
        EXPECT_NEAR(run.plane->throttle, c.share * hover, 1e-3f);
        run.Sticks(0.9f);
        run.app->RunFrames(3);
        if (c.mode != 0) {
            EXPECT_NEAR(run.plane->throttle, 0.9f, 1e-4f) << "above the floor the stick rules";
        }
        run.Sticks(0);
        run.app->RunFor(1);
    }
}

// A centred axis leans against the drift; a stick off centre on an axis leaves that axis alone.
TEST(DroneModes, DriftBrakeOnlyOnACentredAxis) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NO_FATAL_FAILURE(run.Hover(30));
    Transform& tr = run.plane->GetTransform();
    struct Case {
        float pitch, roll;
        float wantPitch, wantRoll;   // NAN: the brake's value
    } cases[] = {{0, 0, NAN, NAN}, {0.3f, 0, 0.3f, NAN}, {0, -0.2f, NAN, -0.2f}, {0.001f, 0.001f, 0.001f, 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << ", " << c.roll);
        Vector3 flatFwd = Vector3{tr.Forward().x, 0, tr.Forward().z}.Normalized();
        Vector3 right = Vector3::Cross(flatFwd, Vector3::Up());
        Vector3 drift = flatFwd * 12 + right * -6;  // half the brake's full speed forward
        run.body->SetVelocity(drift);
        run.Sticks(run.plane->droneThrottle, c.pitch, c.roll);
        run.app->RunFrames(2);  // at least one physics step
        Vector3 h = Vector3{drift.x, 0, drift.z} / 24;
        float brakePitch = -Vector3::Dot(h, flatFwd), brakeRoll = Vector3::Dot(h, right);
        EXPECT_NEAR(run.plane->pitchInput, std::isnan(c.wantPitch) ? brakePitch : c.wantPitch, 0.05f);
        EXPECT_NEAR(run.plane->rollInput, std::isnan(c.wantRoll) ? brakeRoll : c.wantRoll, 0.05f);
        run.body->SetVelocity({});
        run.Sticks(run.plane->droneThrottle);
        run.app->RunFor(2);
    }
    // Centred sticks stop a drift on the real physics.
    Vector3 d = tr.Forward() * 8;
    run.body->SetVelocity({d.x, 0, d.z});
    run.app->RunFor(8);
    Vector3 v = run.body->Velocity();
    EXPECT_LT(std::sqrt(v.x * v.x + v.z * v.z), 1.0f);
}

// Vertical speed is capped at 6, 8 and 10 m/s in modes 0, 1 and 2, up and down.
TEST(DroneModes, VerticalSpeedCaps) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NO_FATAL_FAILURE(run.Hover(60));
    struct Case {
        int mode;
        float cap;
    } cases[] = {{0, 6}, {1, 8}, {2, 10}};
    for (const Case& c : cases)
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << c.mode << (sign > 0 ? " up" : " down"));
            run.sc->Drone_SetFlightMode(c.mode);
            run.body->SetVelocity({0, sign * 25, 0});
            run.app->RunFrames(2);
            float vy = run.body->Velocity().y;
            EXPECT_LE(std::fabs(vy), c.cap + 0.5f);
            EXPECT_GE(std::fabs(vy), c.cap - 1.5f) << "capped, not stopped";
            run.body->SetVelocity({});
            run.sc->Drone_SetFlightMode(0);
            run.app->RunFor(3);
        }
}

// Mode 0 holds the wanted height (the throttle stick's share of droneMaxHeight above home).
TEST(DroneFlight, BeginnerModeHoldsTheWantedHeight) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    for (float stick : {0.15f, 0.3f, 0.1f}) {
        SCOPED_TRACE(stick);
        run.Sticks(stick);
        float wanted = run.plane->droneStartPosition.y + stick * run.plane->droneMaxHeight;
        run.app->RunFor(25);
        for (int i = 0; i < 20; ++i) {
            run.app->RunFor(0.25);
            ASSERT_NEAR(run.Pos().y, wanted, 4.0f);
        }
    }
}

// Flown out in mode 0, return-home climbs, flies back, descends and lands by home, in the saved mode.
TEST(DroneFlight, ReturnHomeEndsByHomeAndLands) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NO_FATAL_FAILURE(run.Hover(25));
    run.Sticks(run.plane->droneThrottle, 1, 0.4f);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.HomeDistance() > 60; }, 60 * 60, "flying out 60 m"));
    run.Sticks(run.plane->droneThrottle);
    run.app->RunFor(2);
    run.sc->Drone_ToggleGoHome();
    ASSERT_TRUE(run.plane->droneGoHome);
    float top = 0;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] {
        top = std::max(top, run.Pos().y - run.plane->droneStartPosition.y);
        return !run.plane->droneGoHome;
    }, 60 * 180, "return-home to end"));
    EXPECT_GT(top, run.plane->droneSafeHeight * run.plane->droneMaxHeight - 5) << "it climbed to the safe height";
    run.Sticks(0);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->grounded && run.body->Velocity().Magnitude() < 0.3f; }, 60 * 60,
                                        "landing"));
    EXPECT_LT(run.HomeDistance(), 1.4f);
    EXPECT_EQ(run.plane->DroneGetMode(), 0);
    EXPECT_FALSE(run.plane->droneGoHome);
}

// In mode 0 with the fixed camera, forward is away from the camera, and within its safe zone the
// pitch value pushes the drone away.
TEST(DroneFlight, FixedCameraPushesTheDroneAway) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NO_FATAL_FAILURE(run.Hover(20));
    MainCameraController* cam = MainCameraController::Instance();
    ASSERT_NE(cam, nullptr);
    cam->FixedCamera();
    cam->actual_fixed_pos = nullptr;  // the camera stays where the test puts it
    Vector3 camAt = run.Pos() + Vector3{-10, -15, 0};
    cam->GetTransform().SetPosition(camAt);
    run.app->RunFrames(2);
    float s = 100.0f / (40 * 40);
    EXPECT_NEAR(run.plane->pitchInput, 0.2f + 0.8f * (1 - s * s), 0.05f);
    auto flat = [&] {
        Vector3 d = run.Pos() - camAt;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    ASSERT_TRUE(run.app->RunUntilOrFail([&] {
        cam->GetTransform().SetPosition(camAt);
        return flat() > 30;
    }, 60 * 30, "pushed away from the camera"));
    ASSERT_TRUE(run.app->RunUntilOrFail([&] {
        cam->GetTransform().SetPosition(camAt);
        return flat() > 38;
    }, 60 * 30, "at the edge of the safe zone"));
    // At the edge the push fades and beyond it a centred stick brakes again: it stops there.
    for (int i = 0; i < 8 * 60; ++i) {
        cam->GetTransform().SetPosition(camAt);
        run.app->RunFrames(1);
    }
    EXPECT_GT(flat(), 38.0f);
    EXPECT_LT(flat(), 50.0f);
}

// Each mode flies on the real physics: a forward stick moves the drone forward.
TEST(DroneFlight, EachModeFliesForwardOnTheStick) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        DroneRun run;
        ASSERT_NO_FATAL_FAILURE(run.Open());
        ASSERT_NO_FATAL_FAILURE(run.Hover(25));
        run.sc->Drone_SetFlightMode(mode);
        Transform& tr = run.plane->GetTransform();
        Vector3 fwd = Vector3{tr.Forward().x, 0, tr.Forward().z}.Normalized(), from = run.Pos();
        float hover = run.plane->nThrottle;
        run.Sticks(mode == 0 ? run.plane->droneThrottle : hover, mode == 2 ? 0.3f : 1.0f);
        run.app->RunFor(mode == 2 ? 0.6 : 2.0);
        if (mode == 2) run.Sticks(hover, 0);
        run.app->RunFor(1.0);
        EXPECT_GT(Vector3::Dot(run.Pos() - from, fwd), 1.0f);
        EXPECT_GT(run.Pos().y, run.plane->droneStartPosition.y + 10) << "still flying";
    }
}

// A lost radio signal starts return-home for a drone away from home, saving its mode.
TEST(DroneFlight, RadioLossStartsReturnHome) {
    DroneRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    ASSERT_NO_FATAL_FAILURE(run.Hover(25));
    run.sc->Drone_SetFlightMode(1);
    run.app->RunFor(1);
    ASSERT_FALSE(run.plane->droneGoHome);
    run.body->SetPosition(run.Pos() + Vector3{0, 0, 2000});
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->droneGoHome; }, 60 * 2, "return-home on radio loss"));
    EXPECT_EQ(run.plane->DroneGetMode(), 0);
    EXPECT_EQ(run.plane->droneGoHomeSavedMode, 1);
    EXPECT_EQ(run.plane->droneGoHomeStatus, 0);
}

}  // namespace
}  // namespace pw
