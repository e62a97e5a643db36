// The magnet hook: only the sensor catches, only a crate tagged "Cargo", only with the magnet
// armed; the catch joins the crate and tells it; MagnetOff lets it go and re-arms 2 s later; the
// magnet button's status steps. And the shipped hook helicopter on the Airfield: its cable hangs
// below it, it lifts a crate on the real physics, the HUD's magnet button shows while the crate
// hangs and lets it drop.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/controls/fire_button.h"
#include "game/flight/cargo_hook.h"
#include "game/flight/cargo_hook_controller.h"
#include "game/flight/heli_run.h"
#include "game/modes/cargo_crate.h"

namespace pw {
namespace {

// A kinematic hook lowered onto a crate that rests on the ground. The hook's own collider is a
// cube at its origin; the sensor is a flat box 0.1 m below it (the tip) or above it.
struct HookRig {
    TestApp app;
    CargoHook* hook = nullptr;
    CargoHookController* controller = nullptr;
    Rigidbody* hookBody = nullptr;
    GameObject* crate = nullptr;
    CargoCrate* crateScript = nullptr;

    bool sensorAtTip_ = true;

    explicit HookRig(const char* tag = "Cargo", bool sensorAtTip = true) : sensorAtTip_(sensorAtTip) {
        GameObject& ground = app.CreateObject("Ground");
        ground.AddComponent<BoxCollider>().size = {20, 1, 20};
        ground.GetTransform().SetPosition({0, -0.5f, 0});

        GameObject& h = app.CreateObject("Hook");
        h.GetTransform().SetPosition({0, 1.0f, 0});
        hookBody = &h.AddComponent<Rigidbody>();
        hookBody->isKinematic = true;
        h.AddComponent<BoxCollider>().size = {0.06f, 0.06f, 0.06f};
        GameObject& sensor = app.CreateObject("Sensor", &h.GetTransform());
        sensor.GetTransform().SetLocalPosition({0, sensorAtTip ? -0.1f : 0.1f, 0});
        sensor.AddComponent<BoxCollider>().size = {0.2f, 0.04f, 0.2f};
        controller = &app.Spawn<CargoHookController>("Rig");
        hook = &h.AddComponent<CargoHook>();
        hook->hook_sensor_coll = &sensor;
        hook->hookController = controller;
        controller->hook = hook;
        hook->magnetOn = true;
        controller->actual_status = 1;

        AddCrate(tag, {0, 0.15f, 0});
        app.RunFor(0.5);  // the crate settles
    }
    // A crate resting on the ground at `at` becomes the one below the hook.
    void AddCrate(const char* tag, Vector3 at) {
        crate = &app.CreateObject("Crate");
        crate->tag = tag;
        crate->GetTransform().SetPosition(at);
        crate->AddComponent<Rigidbody>().mass = 0.3f;
        crate->AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        crateScript = &crate->AddComponent<CargoCrate>();
    }
    // Lowers the hook until its lowest collider is 2 cm into the crate's top (or it catches).
    void Lower() {
        Transform& t = hook->GetTransform();
        const float lowest = sensorAtTip_ ? 0.12f : 0.03f;
        for (int step = 0; step < 400 && !hook->hooked && t.Position().y - lowest > 0.28f; ++step) {
            t.SetPosition(t.Position() - Vector3{0, 0.01f, 0});
            app.RunFrames(1);
        }
        app.RunFrames(2);
    }
    void Raise(float metres) {
        Transform& t = hook->GetTransform();
        for (int step = 0; step < 200 && t.Position().y < 1.0f + metres; ++step) {
            t.SetPosition(t.Position() + Vector3{0, 0.01f, 0});
            app.RunFrames(1);
        }
    }
};

TEST(CargoHook, OnlyTheSensorCatchesOnlyACargoCrateAndOnlyWithTheMagnetArmed) {
    struct Case {
        const char* what;
        const char* tag;
        bool sensorAtTip, magnet, caught;
    } cases[] = {
        {"the sensor on a cargo crate", "Cargo", true, true, true},
        {"the hook's own collider on a cargo crate", "Cargo", false, true, false},
        {"the sensor on another tag", "Untagged", true, true, false},
        {"the sensor with the magnet off", "Cargo", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HookRig r(c.tag, c.sensorAtTip);
        r.hook->magnetOn = c.magnet;
        r.Lower();
        EXPECT_EQ(r.hook->hooked, c.caught);
        EXPECT_EQ(r.crate->GetComponent<FixedJoint>() != nullptr, c.caught);
        EXPECT_EQ(r.crateScript->hooked, c.caught) << "the crate heard \"Hook\"";
        EXPECT_EQ(r.controller->actual_status, c.caught ? 2 : 1);
    }
}

TEST(CargoHook, ACaughtCrateHangsFromTheHookAndNoLongerTouchesIt) {
    HookRig r;
    r.Lower();
    ASSERT_TRUE(r.hook->hooked);
    EXPECT_EQ(r.hook->hookedCrate.Get(), r.crate);
    ASSERT_TRUE(r.hook->obj_joint);
    EXPECT_EQ(r.hook->obj_joint->connectedBody.Get(), r.hookBody);
    EXPECT_EQ(r.crateScript->hookController.Get(), r.controller);
    auto* own = r.crate->GetComponent<Collider>();
    EXPECT_TRUE(r.app.GetSystem<PhysicsWorld>()->GetIgnoreCollision(*own, *r.hook->GetGameObject().GetComponent<Collider>()));
    EXPECT_TRUE(r.app.GetSystem<PhysicsWorld>()->GetIgnoreCollision(*own, *r.hook->hook_sensor_coll->GetComponent<Collider>()));
    float gap = r.hook->GetTransform().Position().y - r.crate->GetTransform().Position().y;
    r.Raise(1.0f);
    r.app.RunFor(0.5);
    EXPECT_GT(r.crate->GetTransform().Position().y, 1.0f) << "lifted off the ground";
    EXPECT_NEAR(r.hook->GetTransform().Position().y - r.crate->GetTransform().Position().y, gap, 0.05f);
}

TEST(CargoHook, MagnetOffDropsTheCrateAndTheHookCatchesNothingUntilItReArmsTwoSecondsLater) {
    HookRig r;
    r.Lower();
    ASSERT_TRUE(r.hook->hooked);
    r.Raise(0.6f);
    r.hook->MagnetOff();
    EXPECT_FALSE(r.hook->hooked);
    EXPECT_FALSE(r.hook->magnetOn);
    EXPECT_FALSE(r.crateScript->hooked) << "the crate heard \"ReleaseCrate\"";
    r.app.RunFrames(1);
    EXPECT_EQ(r.crate->GetComponent<FixedJoint>(), nullptr);
    r.app.RunFor(1.0);
    EXPECT_LT(r.crate->GetTransform().Position().y, 0.2f) << "it fell back to the ground";
    EXPECT_TRUE(r.crateScript->release_check);
    // (The crate no longer touches this hook at all; a second one is put in its place.)
    r.crate->GetComponent<Rigidbody>()->SetPosition({5, 0.15f, 0});
    r.hook->GetTransform().SetPosition({0, 0.7f, 0});
    r.AddCrate("Cargo", {0, 0.15f, 0});
    r.app.RunFrames(2);
    ASSERT_FALSE(r.hook->magnetOn);
    // Lowered onto it within the 2 s: nothing catches.
    r.Lower();
    EXPECT_FALSE(r.hook->hooked);
    r.hook->GetTransform().SetPosition({0, 0.7f, 0});
    ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.hook->magnetOn; }, 60 * 3, "the magnet's re-arm"));
    EXPECT_EQ(r.controller->actual_status, 1);
    r.app.RunFrames(2);
    r.Lower();
    EXPECT_TRUE(r.hook->hooked) << "armed again, it catches";
    EXPECT_EQ(r.hook->hookedCrate.Get(), r.crate);
}

TEST(CargoHook, MagnetOffWithoutACrateOrWithTheMagnetOffDoesNothingAndAMissingJointIsReported) {
    HookRig r;
    r.hook->MagnetOff();
    EXPECT_TRUE(r.hook->magnetOn) << "nothing hooked";
    r.Lower();
    ASSERT_TRUE(r.hook->hooked);
    r.hook->magnetOn = false;
    r.hook->MagnetOff();
    EXPECT_TRUE(r.hook->hooked) << "the magnet is off";
    r.hook->magnetOn = true;
    r.app.DestroyImmediate(r.hook->obj_joint.Get());
    r.hook->MagnetOff();
    EXPECT_EQ(r.app.LogCount("CargoHookERROR, cargo hooked object doesn't have fixedJoint !!! "), 1);
    EXPECT_FALSE(r.hook->hooked);
}

TEST(CargoHook, ACrateDestroyedWhileItHangsLetsTheHookGo) {
    HookRig r;
    r.Lower();
    ASSERT_TRUE(r.hook->hooked);
    r.app.Destroy(r.crate);
    r.app.RunFrames(1);
    EXPECT_EQ(r.app.ErrorCount(), 0);
    EXPECT_FALSE(r.hook->hooked);
    EXPECT_FALSE(r.hook->magnetOn);
    ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.hook->magnetOn; }, 60 * 3, "the magnet's re-arm"));
    EXPECT_EQ(r.app.ErrorCount(), 0);
}

TEST(CargoHookController, TheMagnetButtonStepsTheStatus) {
    struct Case {
        int from, to;
        bool hooked, magnetAfter, hookedAfter;
    } cases[] = {
        {0, 1, false, true, false},   // arms the magnet
        {1, 0, false, true, false},   // MagnetOff, which has nothing to let go
        {2, 0, true, false, false},   // lets the crate go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        HookRig r;
        if (c.hooked) r.Lower();
        ASSERT_EQ(r.hook->hooked, c.hooked);
        r.controller->actual_status = c.from;
        r.hook->magnetOn = c.from != 0;
        r.controller->MagnetButton();
        EXPECT_EQ(r.controller->actual_status, c.to);
        EXPECT_EQ(r.hook->magnetOn, c.magnetAfter);
        EXPECT_EQ(r.hook->hooked, c.hookedAfter);
    }
}

// The shipped hook helicopter on the Airfield, past the countdown.
struct HookHeliRun : HeliRun {
    CargoHookController* rig = nullptr;
    void Open() {
        ASSERT_NO_FATAL_FAILURE(Start(kHeli, true, "HookHeli"));
        rig = app->FindObjectOfType<CargoHookController>();
        ASSERT_NE(rig, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return rig->heliController.Get() == heli; }, 60, "the rig's set-up"));
    }
    float Load() const {
        float m = rb->mass;
        for (Rigidbody* b : rig->GetGameObject().GetComponentsInChildren<Rigidbody>()) m += b->mass;
        return m;
    }
    Vector3 HookPosition() const { return rig->hook->GetTransform().Position(); }
};

TEST(CargoHookController, TheShippedHookHelicopterLiftsACrateOnTheRealPhysicsAndTheMagnetButtonDropsIt) {
    HookHeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open());
    CargoHookController& rig = *run.rig;
    EXPECT_EQ(rig.actual_status, 1);
    ASSERT_TRUE(rig.hook && rig.firstJoint);
    EXPECT_EQ(rig.firstJoint->connectedBody.Get(), run.rb) << "the cable hangs from the helicopter";
    EXPECT_TRUE(rig.hook->magnetOn);
    auto* hub = dynamic_cast<IFlightScene*>(run.sc);
    ASSERT_NE(hub, nullptr);
    std::vector<MagnetButton*> buttons = hub->MagnetButtons();
    ASSERT_FALSE(buttons.empty());
    for (auto* b : buttons) {
        EXPECT_FALSE(b->GetGameObject().ActiveSelf()) << "hidden while nothing hangs";
        EXPECT_EQ(b->cargoController.Get(), &rig);
    }

    // Up to about 4 m on full collective; the cable swings down below the helicopter.
    run.input->thrust_input = 1;
    float y0 = run.Position().y;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.Position().y > y0 + 4; }, 60 * 5, "the climb"));
    run.input->thrust_input = run.Load() * 9.81f / run.heli->max_Rotor_Force;
    run.app->RunFor(2.0);
    Vector3 heliAt = run.Position(), hookAt = run.HookPosition();
    EXPECT_LT(hookAt.y, heliAt.y - 0.7f) << "the hook hangs below";
    EXPECT_LT(Vector2(hookAt.x - heliAt.x, hookAt.z - heliAt.z).Magnitude(), 0.5f);
    EXPECT_EQ(rig.actual_status, 1);

    // A shipped crate put just under the hook's tip, touching it: the sensor catches it.
    GameObject* crate = run.app->Find("World/CargoCrates/Crate1");
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(crate->CompareTag("Cargo"));
    auto* crateBody = crate->GetComponent<Rigidbody>();
    Vector3 tip = rig.hook->hook_sensor_coll->GetTransform().Position();
    crateBody->SetPosition(tip - Vector3{0, 0.15f, 0});
    crateBody->SetRotation(Quaternion::Identity());
    crateBody->SetVelocity(run.rb->Velocity());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return rig.hook->hooked; }, 30, "the catch"));
    EXPECT_EQ(rig.actual_status, 2);
    EXPECT_TRUE(crate->GetComponent<CargoCrate>()->hooked);
    for (auto* b : buttons) EXPECT_TRUE(b->GetGameObject().ActiveSelf()) << "the magnet button shows";

    // Carried: a climb takes the crate along, hanging below the helicopter.
    run.input->thrust_input = 1;
    run.app->RunFor(1.0);
    run.input->thrust_input = (run.Load() + crateBody->mass) * 9.81f / run.heli->max_Rotor_Force;
    run.app->RunFor(1.5);
    heliAt = run.Position();
    Vector3 crateAt = crate->GetTransform().Position();
    EXPECT_GT(crateAt.y, 2.0f) << "off the ground";
    EXPECT_LT(crateAt.y, heliAt.y - 0.8f) << "below the helicopter";
    EXPECT_LT((crateAt - heliAt).Magnitude(), 2.0f) << "on its cable";
    EXPECT_TRUE(rig.hook->hooked);

    // The HUD's magnet button lets it go: it falls, the buttons hide, and 2 s later the magnet is
    // armed again.
    buttons[0]->FingerEnd();
    EXPECT_EQ(rig.actual_status, 0);
    EXPECT_FALSE(rig.hook->hooked);
    for (auto* b : buttons) EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return crate->GetTransform().Position().y < 0.3f; }, 60 * 5, "the crate's fall"));
    EXPECT_FALSE(crate->GetComponent<CargoCrate>()->hooked);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return rig.actual_status == 1; }, 60 * 3, "the re-arm"));
    EXPECT_TRUE(rig.hook->magnetOn);
    EXPECT_FALSE(run.heli->destroyed);
    EXPECT_EQ(run.app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
