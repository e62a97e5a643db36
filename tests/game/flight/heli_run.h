// The shipped Airfield started through the menu as a player does, with a rotary-wing vehicle of
// the catalogue (1 Heli, 7 Quadcopter, 8 UFO), released from the start hold and past the
// countdown, with the test writing the control values.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/controls/input_controller.h"
#include "game/flight/heli_controller2.h"
#include "game/flight/airfield_run.h"

namespace pw {

enum HeliVehicle { kHeli = 1, kQuadcopter = 10, kUfo = 11 };

// Stands in for the running mode on its root: what the helicopter tells it by name.
class HeliModeProbe : public Behaviour {
public:
    int landed = 0, crashes = 0;
    static void Reflect(TypeBuilder<HeliModeProbe>& t) {
        PW_MESSAGE(t, Landed);
        PW_MESSAGE(t, Crash);
    }
    void Landed() { ++landed; }
    void Crash() { ++crashes; }
};

struct HeliRun {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    HeliController2* heli = nullptr;
    Rigidbody* rb = nullptr;
    InputController* input = nullptr;

    // A helicopter template named by its resource may stand in for the catalogue's.
    void Start(int vehicle = kHeli, bool releaseHold = true, const std::string& resource = "") {
        ASSERT_NO_FATAL_FAILURE(sc = OpenAirfield(*app, vehicle, 0, "Airfield", resource));
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->heliScript2 && sc->start0; }, 600, "the helicopter's set-up"));
        heli = app->FindObjectOfType<HeliController2>();
        ASSERT_NE(heli, nullptr);
        rb = heli->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        if (!releaseHold) return;
        sc->ReleaseStartHold();
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2 && heli->started; }, 60 * 10, "the countdown"));
        input = sc->GetInputController();
        ASSERT_NE(input, nullptr);
        input->control_mode = 5;  // the test writes the control values itself
        Neutral();
    }

    void Neutral() {
        input->thrust_input = input->turn_input = input->roll_input = input->elevator_input = 0;
    }
    Vector3 Position() const { return heli->GetTransform().Position(); }
    // A probe on the mode root (registered on first use).
    HeliModeProbe& ModeProbe() {
        if (!probe) {
            if (!app->Types().Find("HeliModeProbe")) PW_TYPE(app->Types(), HeliModeProbe);
            probe = &sc->actual_gameMode_root->AddComponent<HeliModeProbe>();
        }
        return *probe;
    }
    HeliModeProbe* probe = nullptr;
    // Puts the vehicle `metres` above where it is, at rest and level with its heading kept.
    void Lift(float metres) {
        Vector3 e = heli->GetTransform().EulerAngles();
        rb->SetPosition(Position() + Vector3{0, metres, 0});
        rb->SetRotation(Quaternion::Euler(0, e.y, 0));
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
};

}  // namespace pw
