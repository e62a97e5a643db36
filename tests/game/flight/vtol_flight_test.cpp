// The VTOL plane: the engine tilt and the VTOL model, on a bare body and on the shipped VTOL on
// the Airfield (hover, transition to wing flight and back, landing, an engine pod's strike).
#include <gtest/gtest.h>

#include <cmath>

#include "airfield_run.h"
#include <optional>

#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/controls/vtol_input_button.h"
#include "game/controls/vtol_input_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Vehicle number that AirfieldRun::Start takes in these tests. The first flight test checks that
// it yields a plane with isVtol set, and the hidden-control test passes 3 to get another plane.
constexpr int kVtol = 12;

// Drives HandleVtolEngines on a bare plane with two engines: one under a pod turned half round,
// one directly on the plane. The tilt is a local rotation, so both engines must show the same 45
// degrees about x although their parents face opposite ways.
TEST(VtolEngines, TheEnginesTurnToTheTiltTimesTheAxisAndThePropellerCollidersFollow) {
    TestApp app;
    auto& plane = app.Spawn<PlaneController>("Plane");
    GameObject& pod = app.CreateObject("Pod", &plane.GetTransform());
    pod.GetTransform().SetLocalPosition({-1, 0, 0});
    pod.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    GameObject& e0 = app.CreateObject("Engine0", &pod.GetTransform());
    GameObject& e1 = app.CreateObject("Engine1", &plane.GetTransform());
    e1.GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& prop = app.CreateObject("Prop0");
    GameObject& spare = app.CreateObject("Spare");
    plane.vtolEngines = {&e0.GetTransform(), &e1.GetTransform()};
    // Engine 1 has no collider at its index, so the loop over the engines must cope with the
    // missing entry. Prop0 is paired with engine 0 by position in the list.
    plane.vtol_propsColliders = {&prop.GetTransform()};  // shorter than the engines
    plane.vtolEnginesRotVector = {1, 0, 0};
    EXPECT_FALSE(plane.vtol_rot_recorder);
    EXPECT_FLOAT_EQ(plane.v_input, 0) << "forward flight before the first tilt";

    plane.HandleVtolEngines(45, 90, 0);
    EXPECT_TRUE(plane.vtol_rot_recorder);
    // v_input is the tilt as a share of its maximum: 45 of 90 gives 0.5.
    EXPECT_FLOAT_EQ(plane.v_input, 0.5f);
    EXPECT_FLOAT_EQ(plane.end_vtol_rot.x, 45);
    for (GameObject* e : {&e0, &e1}) EXPECT_NEAR(e->GetTransform().LocalEulerAngles().x, 45, 1e-3f);
    // Prop0 has no parent, so nothing carries it along with the engine. It matches only if the
    // tilt call copies engine 0's world position and rotation to it.
    EXPECT_LT((prop.GetTransform().Position() - e0.GetTransform().Position()).Magnitude(), 1e-5f);
    // The absolute value is needed because a quaternion and its negation are the same rotation, so
    // a dot product near -1 is a match too.
    EXPECT_GT(std::fabs(Quaternion::Dot(prop.GetTransform().Rotation(), e0.GetTransform().Rotation())), 0.99999f);
    // Spare is in no list and must stay at the origin while the engine without a collider entry is
    // handled.
    EXPECT_LT(spare.GetTransform().Position().Magnitude(), 1e-6f);
    // Engine 0's backward axis, in a pod turned half round: ahead at 0, up at 90.
    plane.HandleVtolEngines(90, 90, 0);
    // At 90 degrees the engine's forward axis points down, so the negated axis, which the thrust
    // follows, points up. The pod's half turn is about the vertical and does not change that.
    EXPECT_GT(Vector3::Dot(-e0.GetTransform().Forward(), Vector3::Up()), 0.9999f);
    plane.HandleVtolEngines(0, 90, 0);
    EXPECT_GT(Vector3::Dot(-e0.GetTransform().Forward(), Vector3::Forward()), 0.9999f);
}

TEST(VtolEngines, ARangeWithoutAPositiveMaximumGivesForwardFlight) {
    // The share is vl / max when max is positive: 30 of 60 gives 0.5. With max 0 the division
    // would be infinite, and with -10 it would be -3, so both must end at 0.
    struct Case { float vl, max, v_input; } cases[] = {{30, 0, 0}, {30, -10, 0}, {30, 60, 0.5f}, {0, 90, 0}};
    for (auto c : cases) {
        TestApp app;
        auto& plane = app.Spawn<PlaneController>("Plane");
        // Starts from a value no case expects, so a call that returned early without writing
        // v_input would fail.
        plane.v_input = 0.7f;
        plane.HandleVtolEngines(c.vl, c.max, 0);
        EXPECT_FLOAT_EQ(plane.v_input, c.v_input) << c.vl << " of " << c.max;
        EXPECT_TRUE(std::isfinite(plane.v_input));
    }
}

// The hover throttle is weight over engine force, held to 0..1. Mass 2 at 9.81 weighs 19.62: a
// force of 39.24 needs 0.5, and a force of 10 would need 1.96 and gives 1. A force of zero or less
// gives 0 without dividing, and so does gravity that points up.
TEST(VtolEngines, TheHoverThrottleOfAnEngineWithoutForceIsZero) {
    struct Case { float mass, gravity, force, throttle; } cases[] = {
        {2, -9.81f, 0, 0}, {2, -9.81f, -5, 0}, {2, -9.81f, 39.24f, 0.5f}, {2, -9.81f, 10, 1}, {2, 9.81f, 40, 0},
    };
    for (auto c : cases) EXPECT_NEAR(PlaneHoverThrottle(c.mass, c.gravity, c.force), c.throttle, 1e-5f) << c.force;
}

// A free VTOL body in still air, far above everything: the model's step on known values.
struct VtolBody {
    // Owns the objects that the pointers below refer to, so they are valid just as long as this
    // body lives.
    TestApp app;
    PlaneController* plane = nullptr;
    Rigidbody* rb = nullptr;
    Transform* engine = nullptr;
    // Builds the smallest plane that VtolPhysics can step: a rigid body, one engine in a
    // half-turned pod and the saved damping. The tests call the model directly and run no frame,
    // so the references are filled in by hand here.
    VtolBody() {
        GameObject& g = app.CreateObject("Vtol");
        g.GetTransform().SetPosition({0, 500, 0});
        rb = &g.AddComponent<Rigidbody>();
        g.AddComponent<BoxCollider>();
        plane = &g.AddComponent<PlaneController>();
        plane->isVtol = true;
        plane->mass = 2;
        plane->angDrag = {0.4f, 0.6f, 0.4f};
        // The model overwrites angDrag as it steps. The saved copy is what it returns to at speed,
        // so both must start equal.
        plane->angDrag_orig = plane->angDrag;
        GameObject& pod = app.CreateObject("Pod", &g.GetTransform());
        // The same half turn as in the engine test: the thrust runs along the engine's backward
        // axis, which must face ahead at tilt 0.
        pod.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
        engine = &app.CreateObject("Engine", &pod.GetTransform()).GetTransform();
        plane->vtolEngines = {engine};
        plane->vtolEnginesRotVector = {1, 0, 0};
        plane->this_rigidbody = rb;
        rb->mass = 2;
    }
};

// The body-axis control torque at rest (no speed, so none from the surfaces): the hover part of
// the thrust gives pitch and bank authority and fades the trim; hovering, the yaw comes from the
// engines with throttle and mass.
TEST(VtolModel, AtRestTheControlTorqueComesFromTheHoverPartOfTheThrust) {
    // The share is twice the tilt fraction, at most 1: 22.5 of 90 is a quarter, so 0.5, and the
    // pitch torque is 2 * 2 * 0.5 * 0.8 = 1.6. In the trim row the factor is 1 - 0.2 * (1 - 0.5) =
    // 0.9, so 3.2 becomes 2.88. The yaw rows sit on both sides of the 0.7 limit: 60 of 90 is 0.667
    // and 64 of 90 is 0.711.
    struct Case { const char* what; float tilt, throttle, pitch, turn, roll, trim; Vector3 torque; } cases[] = {
        // T.x = 2 * mass * share * clamp01(throttle + 0.3) * (pitch + trim * (1 - share * throttle))
        {"hover pitch, half throttle", 90, 0.5f, 1, 0, 0, 0, {2 * 2 * 0.8f, 0, 0}},
        {"the trim fades with the hover part", 90, 0.5f, 1, 0, 0, -0.2f, {2 * 2 * 0.8f * (1 - 0.2f * 0.5f), 0, 0}},
        {"quarter tilt: half the share", 22.5f, 0.5f, 1, 0, 0, 0, {2 * 2 * 0.5f * 0.8f, 0, 0}},
        {"forward flight at no speed: none", 0, 1, 1, 1, 1, 0, {0, 0, 0}},
        {"hover bank", 90, 0.5f, 0, 0, 1, 0, {0, 0, -(0.5f * 2 * 2)}},
        {"hover bank, full throttle, left", 90, 1, 0, 0, -1, 0, {0, 0, 1 * 2 * 2}},
        // T.y = turn * throttle * mass * 45 when tilt > 0.7 of its maximum below 30 m/s
        {"hover yaw", 90, 0.5f, 0, 1, 0, 0, {0, 0.5f * 2 * 45, 0}},
        {"hover yaw, full throttle, left", 90, 1, 0, -1, 0, 0, {0, -90, 0}},
        {"hovering at throttle 0: no yaw at all", 90, 0, 0, 1, 0, 0, {0, 0, 0}},
        {"tilt below 0.7 of its maximum: the rudder, at no speed", 60, 0.5f, 0, 1, 0, 0, {0, 0, 0}},
        {"tilt above 0.7", 64, 0.5f, 0, 1, 0, 0, {0, 0.5f * 2 * 45, 0}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        // A new body for each row, because a step leaves its damping and torque behind in the
        // plane.
        VtolBody b;
        // The tilt comes before the step: VtolPhysics reads the hover share and the thrust
        // direction from what this call sets.
        b.plane->HandleVtolEngines(c.tilt, 90, 0);
        b.plane->throttle = c.throttle;
        b.plane->pitchInput = c.pitch;
        b.plane->turnInput = c.turn;
        b.plane->rollInput = c.roll;
        b.plane->elevatorCenterSetting = c.trim;
        b.plane->VtolPhysics();
        EXPECT_LT((b.plane->actualTorque_vector - c.torque).Magnitude(), 1e-3f);
    }
}

TEST(VtolModel, TheThrustFollowsEngineZeroAndTheHoverShareIsFullFromHalfTilt) {
    // The share is min(1, 2 * tilt / 90), so it reaches 1 at 45 degrees and stays there up to 90.
    struct Case { float tilt; float share; } cases[] = {{0, 0}, {22.5f, 0.5f}, {45, 1}, {90, 1}};
    for (auto c : cases) {
        VtolBody b;
        b.plane->HandleVtolEngines(c.tilt, 90, 0);
        b.plane->throttle = 1;
        b.plane->VtolPhysics();
        EXPECT_FLOAT_EQ(b.plane->vtolMultiplier, c.share) << c.tilt;
        // The sum is zero when the thrust is exactly opposite to the engine's forward axis.
        EXPECT_LT((b.plane->thrustVector + b.engine->Forward()).Magnitude(), 1e-5f);
    }
    VtolBody b;
    // With this flag the thrust takes engine 0's right axis, unnegated, instead of its backward
    // axis.
    b.plane->vtolUseRightTrhustVector = true;
    b.plane->HandleVtolEngines(30, 90, 0);
    b.plane->VtolPhysics();
    EXPECT_LT((b.plane->thrustVector - b.engine->Right()).Magnitude(), 1e-5f);
}

TEST(VtolModel, AngularDampingGrowsBelow30AndTakesTheSavedXValueOnBothAxesFrom30) {
    // Below 30 the damping is scaled by 75 on x and 50 on y, times 1 - speed / 30: at 15 that is
    // 0.4 * 75 * 0.5 = 15 on both axes. From 30 on, y gets the saved x value 0.4 and not its own
    // 0.6. The z value stays as it was.
    struct Case { float fv; Vector3 want; } cases[] = {
        {0, {0.4f * 75, 0.6f * 50, 0.4f}},
        {15, {0.4f * 75 * 0.5f, 0.6f * 50 * 0.5f, 0.4f}},
        {30, {0.4f, 0.4f, 0.4f}},
        {45, {0.4f, 0.4f, 0.4f}},
    };
    for (auto c : cases) {
        VtolBody b;
        b.plane->forwardVelo = c.fv;  // the last step's forward speed
        b.plane->VtolPhysics();
        EXPECT_LT((b.plane->angDrag - c.want).Magnitude(), 1e-4f) << c.fv;
    }
}

TEST(VtolModel, AVtolWithoutEnginesFliesWithoutThrustAndSaysSoOnce) {
    VtolBody b;
    b.plane->vtolEngines.clear();
    b.plane->throttle = 1;
    b.plane->VtolPhysics();
    // The second step is there for the log count: the warning must not repeat with every physics
    // step.
    b.plane->VtolPhysics();
    EXPECT_EQ(b.plane->thrustVector, Vector3::Zero());
    EXPECT_EQ(b.app.LogCount("a VTOL without vtolEngines"), 1);
}

// ---- the shipped VTOL on the Airfield ----

// Holds the height `y` with the throttle, as a player does: more when low or sinking.
float HoldHeight(const PlaneController& p, float y) {
    float vy = p.this_rigidbody ? p.this_rigidbody->Velocity().y : 0;
    float err = y - p.GetTransform().Position().y;
    // At the wanted height and without vertical speed this gives 0.35. Each metre too low adds
    // 0.15 and each m/s of sinking adds 0.3, so 2 m low at rest gives 0.65. The speed term damps
    // the climb so that it does not swing around the height.
    return std::clamp(0.35f + 0.15f * err - 0.3f * vy, 0.0f, 1.0f);
}

// A fatal assertion cannot be used in a function that returns a value, so this records the failure
// and may return null. The callers assert on the result before they use it.
VtolInputController* TiltControl(AirfieldRun& run) {
    auto* c = run.app->FindObjectOfType<VtolInputController>();
    EXPECT_NE(c, nullptr);
    return c;
}

TEST(VtolFlight, TheShippedVtolStartsWithItsEnginesUpAndItsTiltControlShown) {
    AirfieldRun run;
    // A fatal failure inside Start leaves just that function. This wrapper stops the test as well,
    // before run.plane is used.
    ASSERT_NO_FATAL_FAILURE(run.Start(kVtol));
    EXPECT_TRUE(run.plane->isVtol);
    VtolInputController* ctl = TiltControl(run);
    ASSERT_NE(ctl, nullptr);
    EXPECT_TRUE(ctl->hasStarted);
    EXPECT_EQ(ctl->planeController.Get(), run.plane);
    EXPECT_FLOAT_EQ(run.plane->v_input, 1);
    EXPECT_FLOAT_EQ(run.plane->end_vtol_rot.x, 90);
    GameObject* up = run.app->Find("VtolEngineUp");
    ASSERT_NE(up, nullptr) << "the buttons are shown";
    EXPECT_TRUE(up->ActiveInHierarchy());
}

// Real fingers through the touch dispatcher on the shipped HUD: a tap steps 5 degrees, a finger
// resting on the button moves the angle, a sliding one does not.
TEST(VtolFlight, TheShippedTiltButtonsTakeTapsAndARestingFinger) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kVtol));
    VtolInputController* ctl = TiltControl(run);
    ASSERT_NE(ctl, nullptr);
    auto* input = run.app->GetSystem<InputSystem>();
    GameObject* down = run.app->Find("VtolEngineDown");
    ASSERT_NE(down, nullptr);
    // screenPointOf is a replaceable function, so it is checked before the call. Its result is
    // optional and is empty when it has no screen point to give.
    ASSERT_TRUE(input->screenPointOf);
    std::optional<Vector2> at = input->screenPointOf(*down);
    ASSERT_TRUE(at.has_value()) << "the button is on the screen";
    input->Tap("VtolEngineDown");
    run.app->RunFrames(3);
    EXPECT_FLOAT_EQ(ctl->actualVal, 85);
    EXPECT_FLOAT_EQ(run.plane->v_input, 85.0f / 90);
    // Touching down counts as a tap step first, 85 to 80, and then the resting second takes off
    // about 30 more, which leaves about 50.
    input->BeginTouch(0, *at);
    run.app->RunFor(1.0);
    float rested = ctl->actualVal;
    EXPECT_NEAR(rested, 85 - 5 - 30, 3.0f) << "a step, then 30 per second";
    for (int i = 0; i < 30; ++i) {  // sliding on the button
        // The finger jumps between 3 left and 3 right of the button's point, so it has moved in
        // every frame and is never at rest. Resting for these 30 frames would have turned the
        // engines by about 15 degrees.
        input->MoveTouch(0, *at + Vector2{float(i % 2 ? 3 : -3), 0});
        run.app->RunFrames(1);
    }
    EXPECT_NEAR(ctl->actualVal, rested, 1.0f) << "no change while the finger slides";
    input->EndTouch(0);
    run.app->RunFrames(2);
    float lifted = ctl->actualVal;
    // Half a second is long enough to show a button that stayed pressed, which would move the
    // angle by about 15 degrees.
    run.app->RunFor(0.5);
    EXPECT_FLOAT_EQ(ctl->actualVal, lifted);
    EXPECT_FALSE(down->GetComponent<VtolInputButton>()->pressed);
}

TEST(VtolFlight, AnotherPlaneKeepsTheTiltControlHidden) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(3));
    EXPECT_EQ(run.app->Find("VtolEngineUp"), nullptr);
    // 0 is forward flight, the value an untilted plane has from the start.
    EXPECT_FLOAT_EQ(run.plane->v_input, 0);
}

TEST(VtolFlight, OnItsEnginesItLiftsOffVerticallyAndHovers) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kVtol));
    PlaneController& p = *run.plane;
    Transform& body = p.GetTransform();
    run.input->thrust_input = 0.8f;
    // Starts from the runway on a fixed throttle. The height is measured from run.start because
    // the strip does not have to lie at zero.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > run.start.y + 5; }, 60 * 10, "rising 5 m"));
    Vector3 d = body.Position() - run.start;
    EXPECT_LT(std::hypot(d.x, d.z), 2.0f) << "straight up";
    EXPECT_GT(Vector3::Dot(p.thrustVector, Vector3::Up()), 0.95f);
    EXPECT_LT((p.thrustVector + p.vtolEngines[0]->Forward()).Magnitude(), 1e-4f);
    float hold = run.start.y + 10;
    for (int i = 0; i < 60 * 8; ++i) {
        // The throttle is worked out anew before each frame from the current height and speed; a
        // fixed value would let the plane drift up or down over the 8 seconds.
        run.input->thrust_input = HoldHeight(p, hold);
        run.app->RunFrames(1);
    }
    d = body.Position() - run.start;
    EXPECT_NEAR(body.Position().y, hold, 1.5f) << "it hovers";
    EXPECT_LT(std::hypot(d.x, d.z), 5.0f);
    EXPECT_GT(Vector3::Dot(body.Up(), Vector3::Up()), 0.95f) << "level";
    EXPECT_FALSE(p.deton_check);
}

TEST(VtolFlight, ItTransitionsToWingFlightAndBackAndLandsOnItsEngines) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kVtol));
    PlaneController& p = *run.plane;
    Transform& body = p.GetTransform();
    VtolInputController* ctl = TiltControl(run);
    ASSERT_NE(ctl, nullptr);
    auto* down = run.app->Find("VtolEngineDown")->GetComponent<VtolInputButton>();
    auto* up = run.app->Find("VtolEngineUp")->GetComponent<VtolInputButton>();
    ASSERT_TRUE(down && up);
    float hold = run.start.y + 12;
    for (int i = 0; i < 60 * 8; ++i) {
        run.input->thrust_input = HoldHeight(p, hold);
        run.app->RunFrames(1);
    }
    ASSERT_GT(body.Position().y, run.start.y + 10);
    // Engines forward with the finger resting on the lower button, full throttle.
    down->FingerBegin();
    float lowest = body.Position().y;
    for (int i = 0; i < 60 * 12; ++i) {
        // Stands for the touch dispatcher's message for a finger at rest. It has to be sent in
        // every frame, since the angle moves on by a small step per message.
        down->GetGameObject().SendMessage("FingerStatic");
        // Above 45 degrees the hover share is still full and the throttle can hold the height.
        // Below that the lift fades, so full throttle builds the speed the wings need.
        run.input->thrust_input = ctl->actualVal > 45 ? HoldHeight(p, hold) : 1.0f;
        run.app->RunFrames(1);
        lowest = std::min(lowest, body.Position().y);
    }
    down->FingerEnd();
    // The tilt needs about 3 of the 12 seconds to come down from 90. The rest of the time it must
    // stay at exactly 0 while the plane speeds up.
    EXPECT_FLOAT_EQ(ctl->actualVal, 0);
    EXPECT_FLOAT_EQ(p.v_input, 0);
    EXPECT_GT(p.forwardVelo, 20.0f) << "wing flight";
    EXPECT_GT(lowest, run.start.y + 5) << "it did not sink to the ground";
    // Back: engines up, throttle down, it slows and hovers, then sinks and lands.
    up->FingerBegin();
    for (int i = 0; i < 60 * 4; ++i) {
        up->GetGameObject().SendMessage("FingerStatic");
        run.input->elevator_input = 0;
        // With its own height as the target the error is zero, so the throttle is 0.35 - 0.3 * vy.
        // That damps climbing and sinking without pulling the plane back to an earlier height.
        run.input->thrust_input = HoldHeight(p, body.Position().y);
        run.app->RunFrames(1);
    }
    up->FingerEnd();
    EXPECT_FLOAT_EQ(p.v_input, 1);
    ASSERT_TRUE(run.app->RunUntilOrFail(
        [&] {
            // The condition is also the pilot: it sets the throttle each time it is asked, so the
            // control goes on while the run waits.
            run.input->thrust_input = HoldHeight(p, body.Position().y);
            return std::fabs(p.forwardVelo) < 3;
        },
        60 * 30, "slowing to a hover"));
    ASSERT_TRUE(run.app->RunUntilOrFail(
        [&] {
            float vy = p.this_rigidbody->Velocity().y;
            // At the wanted sink rate of 1.5 m/s the throttle is 0.3. At rest it would be -0.15
            // and is held at 0, and sinking at 3 m/s gives 0.75.
            run.input->thrust_input = std::clamp(0.3f - 0.3f * (vy + 1.5f), 0.0f, 1.0f);  // sink at 1.5 m/s
            return p.grounded;
        },
        60 * 60, "touching down"));
    run.input->thrust_input = 0;
    run.app->RunFor(2.0);
    EXPECT_TRUE(p.grounded);
    EXPECT_FALSE(p.deton_check) << "landed, not crashed";
    EXPECT_EQ(p.life, p.maxLife);
}

TEST(VtolFlight, AnEnginePodThatStrikesBreaksThePartItsNumberNames) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kVtol));
    PlaneController& p = *run.plane;
    // Fatal because the strike below relies on the pod colliders being there: the number in this
    // list is what picks the broken part.
    ASSERT_EQ(p.vtol_colliders.size(), 2u);
    Vector3 at = run.start + Vector3{0, 30, 200};
    // A beam that only the left pod meets: above the wing and the fuselage, left of the body.
    GameObject& beam = run.app->CreateObject("Beam");
    beam.GetTransform().SetPosition(at + Vector3{-0.7f, 0.315f, 1.75f});
    // With this size the beam spans x from -0.8 to -0.6, y from 0.135 to 0.495 and z from 1.5 to
    // 2.0, all relative to the launch point.
    beam.AddComponent<BoxCollider>().size = {0.2f, 0.36f, 0.5f};
    // The pods' colliders follow the engines, so the tilt is set to forward flight before the
    // launch to bring the left one into line with the beam.
    p.HandleVtolEngines(0, 90, 0);
    Launch(run, at, Quaternion::Identity(), 15);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return p.deton_check; }, 120, "the strike"));
    // At least one line, since a strike may report more than one contact.
    EXPECT_GE(run.app->LogCount("Plane object hit: 'Beam' part affected: 1 strength: 200"), 1);
    EXPECT_FALSE(p.colliders[1]) << "engine collider 0 is part 1";
    EXPECT_TRUE(p.colliders[2]);
    EXPECT_TRUE(p.colliders[3]);
}

}  // namespace
}  // namespace pw
