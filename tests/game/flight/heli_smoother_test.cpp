// HeliSmoother, the visual body of the rotary-wing vehicles, and the older HeliController.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/physics/primitive_colliders.h"
#include "game/cameras/camera_follow.h"
#include "game/flight/heli_controller.h"
#include "game/flight/heli_run.h"
#include "game/flight/heli_smoother.h"

namespace pw {
namespace {

// Start leaves the controls neutral, so these checks run on a vehicle that is past its countdown
// with the hub already filled. The two cases differ in how many camera presets the vehicle
// carries, and that decides what asking for preset 1 does.
TEST(HeliSmoother, OnTheAirfieldItIsTheCameraTargetHandsItsBodyMeshAndItsPresetsWithinBounds) {
    struct Case { int vehicle; int presets; } cases[] = {{kHeli, 2}, {kUfo, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.vehicle);
        HeliRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(c.vehicle));
        auto* visual = run.app->FindObjectOfType<HeliSmoother>();
        ASSERT_NE(visual, nullptr);
        ASSERT_EQ(int(visual->camera_infos.size()), c.presets);
        EXPECT_EQ(run.sc->smoothedTarget.Get(), &visual->GetTransform());
        ASSERT_TRUE(visual->main_body_mesh);
        EXPECT_EQ(run.sc->body_mesh.Get(), &visual->main_body_mesh->GetGameObject());
        auto* follow = run.app->FindObjectOfType<CameraFollow>();
        ASSERT_NE(follow, nullptr);
        EXPECT_FLOAT_EQ(follow->reg_distance, visual->camera_infos[0].distance) << "preset 0 at start";
        // The helicopter has presets 0 and 1, so index 1 selects its second. The UFO has only
        // preset 0, so 1 lies past the end and the camera must keep the distance and height it
        // had.
        visual->GetGameObject().SendMessage("SetFollowCam", 1);
        const CameraFollowInfo& expected = visual->camera_infos[size_t(c.presets > 1 ? 1 : 0)];
        EXPECT_FLOAT_EQ(follow->reg_distance, expected.distance) << "a preset past the end changes nothing";
        EXPECT_FLOAT_EQ(follow->reg_height, expected.height);
        // It follows the body through a fall and settles on it.
        run.Lift(5);
        // Lift leaves the body at rest 5 m up with no thrust commanded. Three seconds are for the
        // fall and for the visual to catch up to within 0.3 m.
        run.app->RunFrames(60 * 3);
        EXPECT_LT((visual->GetTransform().Position() - run.Position()).Magnitude(), 0.3f);
    }
}

// Drives a smoother from a bare transform, so no physics or controls disturb the follow. The rates
// are set before the one frame runs, so each test begins with a smoother that has had its first
// update.
struct SmootherRig {
    TestApp app;
    Transform* real = nullptr;
    HeliSmoother* smoother = nullptr;
    SmootherRig() {
        real = &app.CreateObject("Real").GetTransform();
        smoother = &app.Spawn<HeliSmoother>("Visual");
        smoother->realThing = real;
        smoother->damping = 6;
        smoother->rotationDamping = 3;
        app.RunFrames(1);
    }
};

// One frame at 60 per second gives a fraction of 6 / 60 = 0.1, so the position goes from (100, 0,
// 0) to (90, 0, 10). An arc about the origin would keep the distance at 100, while the straight
// line cuts inside it. The rotation uses twice its rate: 3 * 2 / 60 = 0.1 of 90 degrees, which is
// 9.
TEST(HeliSmoother, ItFollowsThePositionLinearlyAndTheRotationAtTwiceItsRate) {
    SmootherRig r;
    Transform& v = r.smoother->GetTransform();
    v.SetPositionAndRotation({100, 0, 0}, Quaternion::Identity());
    r.real->SetPositionAndRotation({0, 0, 100}, Quaternion::Euler(0, 90, 0));
    r.app.RunFrames(1);
    float t = 6.0f / 60;
    Vector3 want = Vector3::Lerp({100, 0, 0}, {0, 0, 100}, t);
    EXPECT_NEAR((v.Position() - want).Magnitude(), 0, 1e-3f) << "a straight line, not an arc about the origin";
    EXPECT_NEAR(v.EulerAngles().y, 90 * 3.0f * 2 / 60, 0.05f);
}

TEST(HeliSmoother, WithoutABodyMeshTheHubKeepsItsOwn) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    GameObject& other = run.app->CreateObject("Other");
    run.sc->body_mesh = &other;
    run.app->Spawn<HeliSmoother>("SecondVisual");
    run.app->RunFrames(1);
    EXPECT_EQ(run.sc->body_mesh.Get(), &other);
}

// With the rig's rates, shaking makes the position follow 3 times as fast (6 to 18) and the
// rotation 10 times (3 to 30). ShakeOff must bring back the configured values exactly.
TEST(HeliSmoother, ShakeSpeedsTheFollowAndShakeOffRestoresIt) {
    SmootherRig r;
    r.smoother->Shake();
    EXPECT_FLOAT_EQ(r.smoother->damping, 18);
    EXPECT_FLOAT_EQ(r.smoother->rotationDamping, 30);
    r.smoother->ShakeOff();
    EXPECT_FLOAT_EQ(r.smoother->damping, 6);
    EXPECT_FLOAT_EQ(r.smoother->rotationDamping, 3);
}

// The older controller on a box with a landing-gear skid resting on the ground.
TEST(HeliController, OneLandingCheckRunsAtATimeAndTheLandingMakesTheBodyKinematic) {
    TestApp app;
    GameObject& ground = app.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, the ground has its top at 0. The skid's underside
    // starts at 0.2 - 0.15 - 0.025 = 0.025, so the body drops 2.5 cm before it touches.
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    GameObject& g = app.CreateObject("OldHeli");
    g.GetTransform().SetPosition({0, 0.2f, 0});
    auto& rb = g.AddComponent<Rigidbody>();
    GameObject& skid = app.CreateObject("Skid", &g.GetTransform());
    skid.tag = "LandingGear";
    skid.GetTransform().SetLocalPosition({0, -0.15f, 0});
    skid.AddComponent<BoxCollider>().size = {0.4f, 0.05f, 0.6f};
    auto& heli = g.AddComponent<HeliController>();
    heli.mass = 2;
    heli.enginePower = 40;
    app.RunFrames(30);
    EXPECT_TRUE(heli.started) << "it starts at once";
    EXPECT_TRUE(heli.Checking());
    EXPECT_EQ(heli.ChecksStarted(), 1) << "a contact lasting many steps starts one check";
    ASSERT_TRUE(app.RunUntilOrFail([&] { return rb.isKinematic; }, 60 * 3, "the landing"));
    EXPECT_TRUE(heli.landed);
    // Another second and a half must not pile up checks. The limit is an upper bound because
    // checks may follow one another, but not start once per contact step.
    app.RunFrames(90);
    EXPECT_LE(heli.ChecksStarted(), 3) << "one after the other";
}

// Gravity is off, so with no ground in the scene only the hits change the state. maxLife is set
// before the first frame and life is counted from it: 10 - 4 = 6, then 6 - 6 = 0 destroys the
// helicopter. The third hit must leave life at 0, not take it to -6.
TEST(HeliController, AHitToZeroCrashesOnceAndAHitAfterItChangesNothing) {
    TestApp app;
    GameObject& g = app.CreateObject("OldHeli");
    g.AddComponent<Rigidbody>().useGravity = false;
    auto& heli = g.AddComponent<HeliController>();
    heli.maxLife = 10;
    app.RunFrames(1);
    g.SendMessage("Hit", Damage(4.0f));
    EXPECT_FLOAT_EQ(heli.life, 6);
    g.SendMessage("Hit", Damage(6.0f));
    EXPECT_TRUE(heli.destroyed);
    g.SendMessage("Hit", Damage(6.0f));
    EXPECT_FLOAT_EQ(heli.life, 0);
}

}  // namespace
}  // namespace pw
