/*
 * Exercises Rigidbody by running small simulated scenes and comparing the motion with values
 * worked out by hand. Each test builds a fresh PhysicsApp, so nothing carries over between tests,
 * and table-driven ones build a new world per case for the same reason. The usual path is to
 * create a body, write its state, advance time, then read back the Transform or the velocities.
 * Order matters: forces act at the next step, while SetVelocity and SetPosition can be read back
 * at once. The expected numbers assume a step of 0.02 s, except where a test passes its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

// Follows one drop through falling, landing and sleeping. After 0.5 s of free fall from 5 m the
// height should be near 5 - 0.5 * 9.81 * 0.25 = 3.77 and the speed near -4.9, so the first limits
// leave room for step error.
TEST(Rigidbody, BoxFallsLandsAndComesToRest) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& box = p.Box("box", {0, 5, 0});
    p.app.RunFor(0.5);
    EXPECT_LT(box.GetTransform().Position().y, 4.0f) << "it falls";
    EXPECT_LT(box.Velocity().y, -3.0f);
    // The 0.6 threshold is crossed while the box is still moving, so the further 1.5 s is needed
    // before the resting height and speed mean anything.
    p.app.RunUntilOrFail([&] { return box.GetTransform().Position().y < 0.6f; }, 300, "the box reaching the ground");
    p.app.RunFor(1.5);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f) << "rests on the ground, not in it";
    EXPECT_LT(box.Velocity().Magnitude(), 0.02f);
    // Comparing against the settled pose, not the ideal 0.5, catches slow creep that the 0.02
    // height tolerance would let through.
    Vector3 restAt = box.GetTransform().Position();
    p.app.RunFor(2.0);
    EXPECT_LT(Vector3::Distance(box.GetTransform().Position(), restAt), 0.005f) << "stays at rest";
    EXPECT_TRUE(box.IsSleeping()) << "a body at rest falls asleep";
}

TEST(Rigidbody, ForceModesGiveTheirVelocityChangeInOneStep) {
    // Force divides by mass and multiplies by the step, Acceleration only multiplies by the step,
    // Impulse only divides by mass, and VelocityChange does neither. For a push of 10 on 2 kg that
    // gives 0.1, 0.2, 5 and 10 m/s; for a torque of 4 on an inertia of 2 it gives 0.04, 0.08, 2
    // and 4 rad/s.
    struct Case {
        ForceMode mode;
        bool torque;
        float expected;   // change along the push, after one 0.02 s step, mass 2 kg, inertia 2 kg m^2
    } cases[] = {
        {ForceMode::Force, false, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, false, 10.0f * 0.02f},
        {ForceMode::Impulse, false, 10.0f / 2},
        {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::Force, true, 4.0f / 2 * 0.02f},
        {ForceMode::Acceleration, true, 4.0f * 0.02f},
        {ForceMode::Impulse, true, 4.0f / 2},
        {ForceMode::VelocityChange, true, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.torque ? "torque " : "force ") + std::to_string(int(c.mode)));
        PhysicsApp p;
        Rigidbody& rb = p.FreeBody("body", 2.0f);
        // Keeps the spin cap far above the largest expected value, 4 rad/s, so the cap cannot
        // shape the result.
        rb.maxAngularVelocity = 100;
        // The same inertia on all three axes keeps the torque sums independent of how the body is
        // oriented.
        rb.SetInertiaTensor({2, 2, 2});
        p.RunSteps(1);
        ASSERT_LT(rb.Velocity().Magnitude(), 1e-6f);
        if (c.torque) rb.AddTorque({0, 4, 0}, c.mode);
        else rb.AddForce({10, 0, 0}, c.mode);
        // Read before stepping: a push is held until the simulation advances, even in the
        // VelocityChange mode.
        EXPECT_LT(rb.Velocity().Magnitude() + rb.AngularVelocity().Magnitude(), 1e-6f) << "nothing until the step";
        p.RunSteps(1);
        Vector3 got = c.torque ? rb.AngularVelocity() : rb.Velocity();
        Vector3 axis = c.torque ? Vector3::Up() : Vector3::Right();
        EXPECT_NEAR(Vector3::Dot(got, axis), c.expected, c.expected * 1e-3f);
        // Subtracting the part along the axis leaves the sideways remainder, which shows that the
        // push did not leak into other directions.
        EXPECT_NEAR((got - axis * Vector3::Dot(got, axis)).Magnitude(), 0.0f, 1e-5f);
        // No new push is made before this step. If the old one were kept, the Force case would
        // read 0.2 here instead of 0.1.
        p.RunSteps(1);
        Vector3 after = c.torque ? rb.AngularVelocity() : rb.Velocity();
        EXPECT_NEAR(Vector3::Dot(after, axis), c.expected, c.expected * 1e-3f) << "applied once, then cleared";
    }
}

// The quarter turn about y makes body and world axes differ, so using the wrong frame shows up in
// the sign or the component. Local +z becomes world +x, and local +x becomes world -z, hence the
// expected spin of -1 about z.
TEST(Rigidbody, RelativeForceAndTorqueUseBodyAxes) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body", 1.0f);
    rb.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));   // forward now points along +x
    p.RunSteps(1);
    rb.AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);   // about the body's right (world -z)
    p.RunSteps(1);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().z, 0.0f, 1e-3f);
    EXPECT_NEAR(rb.AngularVelocity().z, -1.0f, 1e-3f);
}

TEST(Rigidbody, DragFollowsTheEngineRuleAndTheAngularSpeedIsCapped) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body");
    rb.drag = 1.0f;
    rb.SetVelocity({10, 0, 0});
    p.RunSteps(50);
    // Drag multiplies the velocity by (1 - drag * dt) once a step, so 50 steps leave 10 * 0.98^50,
    // about 3.64 m/s.
    float expected = 10.0f * std::pow(1.0f - 1.0f * 0.02f, 50.0f);
    EXPECT_NEAR(rb.Velocity().x, expected, expected * 0.01f);

    Rigidbody& spin = p.FreeBody("spinner");
    spin.angularDrag = 0;
    spin.SetAngularVelocity({0, 50, 0});
    // No step has run since the setter, so the cap must already apply when the spin is written: 50
    // comes back as 7.
    EXPECT_NEAR(spin.AngularVelocity().Magnitude(), 7.0f, 1e-4f) << "7 rad/s unless set";
    for (int i = 0; i < 50; ++i) {
        // The ball's own inertia is 0.1 kg m^2 at 1 kg, so this torque alone would add 1000 / 0.1
        // * 0.02 = 200 rad/s a step. The cap therefore has to hold at each step, not just in the
        // setter.
        spin.AddTorque({0, 1000, 0});
        p.RunSteps(1);
        ASSERT_LE(spin.AngularVelocity().Magnitude(), 7.0f + 1e-3f);
    }
    EXPECT_GT(spin.AngularVelocity().Magnitude(), 6.9f);
    // Raising the cap on a body already spinning at the old limit must take effect without
    // recreating it.
    spin.maxAngularVelocity = 20;
    for (int i = 0; i < 50; ++i) {
        spin.AddTorque({0, 1000, 0});
        p.RunSteps(1);
    }
    EXPECT_NEAR(spin.AngularVelocity().Magnitude(), 20.0f, 0.01f);

    Rigidbody& damped = p.FreeBody("damped");
    damped.angularDrag = 2.0f;
    damped.SetAngularVelocity({0, 5, 0});
    p.RunSteps(25);
    // Angular drag follows the same per-step rule: 5 * 0.96^25 is about 1.80 rad/s.
    float angular = 5.0f * std::pow(1.0f - 2.0f * 0.02f, 25.0f);
    EXPECT_NEAR(damped.AngularVelocity().y, angular, angular * 0.01f);
}

// The centre of mass and the Transform's origin are separate points, and shifting one must not
// drag the other along. The second half uses the offset as a lever arm to show that forces really
// act about the new centre.
TEST(Rigidbody, CentreOfMassMovesWithoutMovingTheOrigin) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body", 1.0f);
    p.RunSteps(1);
    Vector3 origin = rb.GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(rb.WorldCenterOfMass(), origin), 0.0f, 1e-5f) << "a sphere's own centre";
    rb.SetCenterOfMass({0, 0, 0.5f});
    p.RunSteps(5);
    EXPECT_NEAR(Vector3::Distance(rb.GetTransform().Position(), origin), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(rb.WorldCenterOfMass(), origin + Vector3(0, 0, 0.5f)), 0.0f, 1e-4f);

    // Pushed at the centre of mass: it moves without turning. Pushed at the origin: it turns.
    for (int i = 0; i < 20; ++i) {
        // The point is read again on each pass because the body moves. Twenty pushes of 5 N on 1
        // kg add up to 5 * 0.02 * 20 = 2 m/s, well over the limit checked below.
        rb.AddForceAtPosition({5, 0, 0}, rb.WorldCenterOfMass());
        p.RunSteps(1);
    }
    EXPECT_GT(rb.Velocity().x, 1.0f);
    EXPECT_LT(rb.AngularVelocity().Magnitude(), 1e-4f);
    // The origin now lies 0.5 m from the centre of mass, at right angles to the push, so an
    // impulse of 5 carries an angular impulse of 2.5 about that centre.
    rb.AddForceAtPosition({5, 0, 0}, rb.GetTransform().Position(), ForceMode::Impulse);
    p.RunSteps(1);
    EXPECT_GT(rb.AngularVelocity().Magnitude(), 0.5f);
}

// Besides the locked cases, two rows expect turning: one shows that a lock on x leaves y free, the
// other that the torque is strong enough to turn an unlocked body.
TEST(Rigidbody, RotationLocksHoldUnderTorque) {
    struct Case {
        const char* name;
        bool x, y, z, all;
        Vector3 torque;
        bool turns;
    } cases[] = {
        {"x locked, torque about x", true, false, false, false, {5, 0, 0}, false},
        {"x locked, torque about y", true, false, false, false, {0, 5, 0}, true},
        {"y locked, torque about y", false, true, false, false, {0, 5, 0}, false},
        {"z locked, torque about z", false, false, true, false, {0, 0, 5}, false},
        {"all locked, torque on every axis", false, false, false, true, {5, 5, 5}, false},
        {"none locked", false, false, false, false, {5, 5, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsApp p;
        Rigidbody& rb = p.FreeBody("body");
        rb.freezeRotationX = c.x;
        rb.freezeRotationY = c.y;
        rb.freezeRotationZ = c.z;
        rb.freezeRotation = c.all;
        Quaternion start = rb.GetTransform().Rotation();
        for (int i = 0; i < 25; ++i) {
            rb.AddTorque(c.torque);
            p.RunSteps(1);
        }
        // This compares only the first and last poses, so a full turn would look like none. With
        // the default cap of 7 rad/s, 25 steps cover at most 3.5 rad, about 200 degrees, which
        // stays short of that.
        float turned = Quaternion::Angle(start, rb.GetTransform().Rotation());
        if (c.turns) EXPECT_GT(turned, 5.0f);
        else EXPECT_LT(turned, 0.01f);
    }
}

// The velocity at a point is the linear velocity plus the cross product of the spin and the offset
// from the centre of mass. With a spin of 2 about y, an offset of 1 along z adds 2 to x, and an
// offset of 1 along x adds -2 to z. At the centre itself the spin adds nothing. No step is run, so
// the setters must be visible to the query at once.
TEST(Rigidbody, PointVelocityAddsTheSpin) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body");
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    rb.SetVelocity({1, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    Vector3 c = rb.WorldCenterOfMass();
    // About +y, forward (+z) turns toward right (+x): a point ahead moves toward +x.
    Vector3 ahead = rb.GetPointVelocity(c + Vector3(0, 0, 1));
    EXPECT_NEAR(ahead.x, 1.0f + 2.0f, 1e-4f);
    Vector3 right = rb.GetPointVelocity(c + Vector3(1, 0, 0));
    EXPECT_NEAR(right.z, -2.0f, 1e-4f);
    EXPECT_NEAR(rb.GetPointVelocity(c).x, 1.0f, 1e-5f);
    EXPECT_EQ(rb.interpolation, RigidbodyInterpolation::Interpolate) << "stored";
}

// Rewrites the inertia before each step and checks that each value is used for its own step. The
// heavy body's sum of 0.02 / (4 + i) comes to about 0.027 rad/s; if the first value stuck, it
// would reach 0.05.
TEST(Rigidbody, InertiaSetEveryStepTakesEffect) {
    PhysicsApp p;
    Rigidbody& light = p.FreeBody("light");
    Rigidbody& heavy = p.FreeBody("heavy");
    for (int i = 0; i < 10; ++i) {
        light.SetInertiaTensor({1, 1, 1});
        heavy.SetInertiaTensor({1, 4.0f + i, 1});
        light.AddTorque({0, 1, 0});
        heavy.AddTorque({0, 1, 0});
        p.RunSteps(1);
    }
    EXPECT_NEAR(light.AngularVelocity().y, 10 * 0.02f, 1e-4f);
    float expected = 0;
    for (int i = 0; i < 10; ++i) expected += 0.02f / (4.0f + i);
    EXPECT_NEAR(heavy.AngularVelocity().y, expected, 1e-4f);
    heavy.ResetInertiaTensor();
    // A solid sphere has inertia 2/5 * m * r^2; with 1 kg and a radius of 0.5 m that is 0.1, so
    // the reset must drop the last value written, 13.
    EXPECT_NEAR(heavy.InertiaTensor().y, 0.4f * 1 * 0.25f, 1e-4f) << "back to the ball's own";
}

// The lock must cancel gravity on y without stopping x, where 3 m/s for 1 s gives about 3 m of
// travel.
TEST(Rigidbody, PositionLockHoldsAgainstGravity) {
    PhysicsApp p;
    Rigidbody& rb = p.Box("box", {0, 5, 0});
    rb.freezePositionY = true;
    rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    p.app.RunFor(1.0);
    EXPECT_NEAR(rb.GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_GT(rb.GetTransform().Position().x, 2.5f) << "the free axes still move";
}

TEST(Rigidbody, KinematicToggleKeepsThePoseAndTakesVelocitiesSetAfterwards) {
    PhysicsApp p;
    Rigidbody& rb = p.Box("box", {0, 10, 0});
    p.app.RunFor(0.5);
    ASSERT_LT(rb.Velocity().y, -2.0f);
    rb.isKinematic = true;
    // One step lets the flag take effect before the pose is recorded; the box was falling at about
    // 4.9 m/s until then.
    p.RunSteps(1);
    Vector3 held = rb.GetTransform().Position();
    p.app.RunFor(1.0);
    EXPECT_LT(Vector3::Distance(rb.GetTransform().Position(), held), 1e-5f) << "a kinematic body stays";
    EXPECT_LT(rb.Velocity().Magnitude(), 1e-5f);
    rb.isKinematic = false;
    // Set right after the flag is cleared, with no step between. The switch back to dynamic at the
    // next step must not wipe this velocity: it should lose just one step of gravity, 5 - 0.196 =
    // 4.804 m/s.
    rb.SetVelocity({0, 5, 0});
    EXPECT_NEAR(rb.Velocity().y, 5.0f, 1e-5f);
    p.RunSteps(1);
    EXPECT_NEAR(rb.Velocity().y, 5.0f - 9.81f * 0.02f, 1e-3f);
    EXPECT_GT(rb.GetTransform().Position().y, held.y) << "moves off again, upward";
}

TEST(Rigidbody, WritingTheTransformTeleportsAndKeepsTheVelocity) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body");
    rb.SetVelocity({3, 0, 0});
    p.RunSteps(2);
    rb.GetTransform().SetPosition({50, 100, 0});
    p.RunSteps(1);
    // The body starts from the written position and then moves for one step at its old 3 m/s,
    // giving 50.06. Ending near 0.18 would mean that the simulation had overwritten the write.
    EXPECT_NEAR(rb.GetTransform().Position().x, 50.0f + 3.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-5f);
    rb.SetPosition({-5, 100, 0});
    EXPECT_NEAR(rb.GetTransform().Position().x, -5.0f, 1e-5f) << "SetPosition writes the transform at once";
    EXPECT_NEAR(rb.Position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-5f);
}

// The pusher is moved by writing its Transform, 0.05 m a frame for 120 frames, so it goes from x =
// -3 to x = 3. The box begins at x = 0, in its path, and must be driven ahead of it, while the
// contact must not push the kinematic body back.
TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& pusher = p.Box("pusher", {-3, 0.5f, 0});
    pusher.isKinematic = true;
    Rigidbody& box = p.Box("box", {0, 0.5f, 0});
    p.app.RunFor(0.3);
    for (int i = 0; i < 120; ++i) {
        Vector3 at = pusher.GetTransform().Position();
        pusher.GetTransform().SetPosition(at + Vector3(0.05f, 0, 0));
        p.app.RunFrames(1);
    }
    EXPECT_GT(box.GetTransform().Position().x, 1.5f) << "pushed along";
    EXPECT_NEAR(pusher.GetTransform().Position().x, -3.0f + 6.0f, 1e-3f) << "physics does not move it";
}

// Writing a kinematic body's transform is a teleport (a parked vehicle put on its next spot), not
// a sweep: it carries no velocity, and letting the body go afterwards leaves it where it was put.
TEST(Rigidbody, TransformMovesOfAKinematicBodyTeleportWithoutVelocity) {
    // If the jump were turned into a velocity over one step, 5 m would read as 250 m/s and 30 m as
    // 1500 m/s, so even a small share of it would show.
    for (float metres : {5.0f, 30.0f}) {
        SCOPED_TRACE(metres);
        PhysicsApp p;
        Rigidbody& rb = p.FreeBody("body");
        rb.isKinematic = true;
        p.RunSteps(2);
        Vector3 spot = rb.GetTransform().Position() + Vector3(metres, 0, 0);
        rb.GetTransform().SetPosition(spot);
        p.RunSteps(1);
        EXPECT_LT(rb.Velocity().Magnitude(), 1e-3f) << "a teleport is no motion";
        EXPECT_LT(rb.AngularVelocity().Magnitude(), 1e-3f);
        rb.isKinematic = false;
        // Ten steps as a dynamic body expose any velocity left over from the jump, which would
        // carry it away from the spot.
        p.RunSteps(10);
        EXPECT_LT(Vector3::Distance(rb.GetTransform().Position(), spot), 1e-3f) << "let go, it stays put";
        EXPECT_LT(rb.Velocity().Magnitude(), 1e-3f);
    }
}

// Unlike a Transform write, MovePosition waits for the step and gives the body the velocity of the
// move: 1 m in 0.02 s is 50 m/s.
TEST(Rigidbody, MovePositionSweepsAKinematicBody) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body");
    rb.isKinematic = true;
    p.RunSteps(1);
    rb.MovePosition({1, 100, 0});
    EXPECT_NEAR(rb.GetTransform().Position().x, 0.0f, 1e-6f) << "moves at the step";
    p.RunSteps(1);
    EXPECT_NEAR(rb.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f / 0.02f, 0.5f) << "the sweep has the velocity of the move";
}

// A kinematic platform standing still keeps nothing awake: a box resting on it falls asleep. The
// platform's next move, by transform or by MovePosition, wakes the box and carries it along.
TEST(Rigidbody, AStillKinematicBodyLetsWhatRestsOnItSleepAndItsMoveWakesIt) {
    for (bool sweep : {false, true}) {
        SCOPED_TRACE(sweep ? "MovePosition" : "transform");
        PhysicsApp p;
        Rigidbody& platform = p.Box("platform", {0, 0, 0}, {10, 1, 10});
        // The platform is 1 m thick and centred on y = 0, so its top is at 0.5 and the box, with
        // half a metre below its centre, rests at 1.0.
        platform.isKinematic = true;
        Rigidbody& box = p.Box("box", {0, 1.0f, 0});
        ASSERT_TRUE(p.app.RunUntilOrFail([&] { return box.IsSleeping(); }, 600, "the box asleep on the platform"));
        EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.05f) << "rests on it";
        // Thirty rises of 0.02 m lift the platform by 0.6 m, so a box that rides along ends near
        // 1.6. One that stayed asleep would still be at 1.0.
        for (int i = 0; i < 30; ++i) {
            Vector3 up = platform.GetTransform().Position() + Vector3(0, 0.02f, 0);
            if (sweep) platform.MovePosition(up);
            else platform.GetTransform().SetPosition(up);
            p.RunSteps(1);
        }
        EXPECT_FALSE(box.IsSleeping()) << "the move woke it";
        EXPECT_GT(box.GetTransform().Position().y, 1.4f) << "lifted with the platform";
        // These steps request no move, so the velocity of the last sweep has to lapse instead of
        // carrying the platform on past 0.6.
        p.RunSteps(5);
        EXPECT_NEAR(platform.GetTransform().Position().y, 0.6f, 1e-3f) << "physics does not move the platform";
        EXPECT_LT(platform.Velocity().Magnitude(), 1e-3f) << "standing again, it has no velocity";
    }
}

// Strength falls off linearly as 1 - distance / radius, measured to the body's centre. With 10 and
// a radius of 5, distance 1 gives 8 m/s and distance 3 gives 4 m/s on 1 kg balls. At distance 7
// the body is outside the radius and must get exactly nothing, not a negative push.
TEST(Rigidbody, ExplosionPushesAwayAndFallsOffWithDistance) {
    PhysicsApp p;
    Rigidbody& near = p.FreeBody("near");
    near.GetTransform().SetPosition({1, 100, 0});
    Rigidbody& far = p.FreeBody("far");
    far.GetTransform().SetPosition({3, 100, 0});
    Rigidbody& out = p.FreeBody("out");
    out.GetTransform().SetPosition({7, 100, 0});
    p.RunSteps(1);
    for (Rigidbody* rb : {&near, &far, &out}) rb->AddExplosionForce(10, {0, 100, 0}, 5, 0, ForceMode::Impulse);
    p.RunSteps(1);
    EXPECT_NEAR(near.Velocity().x, 10.0f * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(far.Velocity().x, 10.0f * (1 - 3.0f / 5), 1e-3f);
    EXPECT_EQ(out.Velocity().Magnitude(), 0.0f);
}

TEST(Rigidbody, ForcesWakeASleepingBody) {
    PhysicsApp p;
    p.Ground(0);
    Rigidbody& box = p.Box("box", {0, 0.5f, 0});
    p.app.RunUntilOrFail([&] { return box.IsSleeping(); }, 600, "the box falling asleep");
    box.AddForce({0, 50, 0}, ForceMode::Impulse);
    // Checked before any step: the call itself must wake the body, otherwise the pending impulse
    // could sit on one that is not simulated.
    EXPECT_FALSE(box.IsSleeping());
    p.RunSteps(2);
    EXPECT_GT(box.GetTransform().Position().y, 0.6f);
}

// Three steps run with the bad value in place, yet a single log line is expected, so the error
// must not repeat each step. The impulse of 1 then gives 1 m/s, which shows that the mass in use
// is 1 kg.
TEST(Rigidbody, BadMassIsOneErrorAndADefault) {
    PhysicsApp p;
    Rigidbody& rb = p.FreeBody("body");
    rb.mass = -3;
    p.RunSteps(3);
    EXPECT_EQ(p.app.LogCount("Rigidbody.mass"), 1);
    rb.AddForce({1, 0, 0}, ForceMode::Impulse);
    p.RunSteps(1);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f) << "as 1 kg";
}

// Falling, landing and sliding to a stop come out the same at 50 and 100 steps a second.
TEST(Rigidbody, ResultsAgreeAt50And100Hz) {
    struct Result {
        float heightAt06;
        float restHeight;
        float slideDistance;
    };
    auto run = [](float dt) {
        PhysicsApp p(dt);
        p.Ground(0);
        Rigidbody& drop = p.Box("drop", {0, 5, 0});
        // Placed 10 m from the dropped box and sent away from it, so the two never touch.
        Rigidbody& slide = p.Box("slide", {10, 0.5f, 0});
        slide.SetVelocity({5, 0, 0});
        Result r{};
        p.app.RunFor(0.6);
        r.heightAt06 = drop.GetTransform().Position().y;
        p.app.RunFor(3.0);
        r.restHeight = drop.GetTransform().Position().y;
        r.slideDistance = slide.GetTransform().Position().x - 10;
        return r;
    };
    Result a = run(0.02f), b = run(0.01f);
    // Free fall for 0.6 s covers 0.5 * 9.81 * 0.36 = 1.77 m, so the box should be near 3.23 m and
    // still in the air when this height is taken.
    EXPECT_NEAR(a.heightAt06, 5.0f - 0.5f * 9.81f * 0.36f, 0.15f);
    EXPECT_NEAR(a.heightAt06, b.heightAt06, 0.1f);
    EXPECT_NEAR(a.restHeight, b.restHeight, 0.02f);
    // Stopping distance under friction is v^2 / (2 * mu * g). With 5 m/s and a coefficient of 0.6
    // that is about 2.12 m, reached after some 0.85 s, well inside the 3.6 s that are run.
    float expectedSlide = 25.0f / (2 * 0.6f * 9.81f);
    EXPECT_NEAR(a.slideDistance, expectedSlide, expectedSlide * 0.15f);
    EXPECT_NEAR(a.slideDistance, b.slideDistance, expectedSlide * 0.1f);
}

// A body asleep on the ground is checked as cheaply as possible each step; every kind of write
// to it or its collider still reaches Bullet at the next step.
TEST(Rigidbody, WritesToASleepingBodyTakeEffect) {
    enum How { Mass, Kinematic, Moved, ColliderSize, ColliderLayer, ColliderTrigger };
    struct Case {
        const char* name;
        How how;
    } cases[] = {
        {"mass", Mass},
        {"isKinematic", Kinematic},
        {"the object's position", Moved},
        {"the collider's size", ColliderSize},
        {"the object's layer", ColliderLayer},
        {"the collider's trigger flag", ColliderTrigger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsApp p;
        p.Ground(0);
        // Matters just to the layer case below, which moves the box to layer 9 while the ground
        // stays where it is.
        p.world->IgnoreLayerCollision(0, 9);
        Rigidbody& box = p.Box("box", {0, 0.5f, 0});
        BoxCollider& shape = *box.GetComponent<BoxCollider>();
        ASSERT_TRUE(p.app.RunUntilOrFail([&] { return box.IsSleeping(); }, 600, "the box falling asleep"));
        // Goes on stepping while the box sleeps, so the write under test arrives at a body that
        // has been idle for several steps and not one that has just dozed off.
        p.RunSteps(5);
        ASSERT_TRUE(box.IsSleeping());
        switch (c.how) {
            case Mass:
                box.mass = 4;
                // The new mass is given a step to arrive before the push. An impulse of 40 on 4 kg
                // gives 10 m/s, less one step of gravity, about 9.80.
                p.RunSteps(1);
                box.AddForce({0, 40, 0}, ForceMode::Impulse);
                p.RunSteps(1);
                EXPECT_NEAR(box.Velocity().y, 10 - 9.81f * 0.02f, 0.05f) << "the push moves 4 kg";
                break;
            case Kinematic:
                box.isKinematic = true;
                p.RunSteps(1);
                box.GetTransform().SetPosition({0, 3, 0});
                // A box that was still dynamic would drop about 0.2 m in these ten steps, far
                // outside the tolerance.
                p.RunSteps(10);
                EXPECT_NEAR(box.GetTransform().Position().y, 3, 1e-4f) << "kinematic: stays where it was put";
                break;
            case Moved:
                box.GetTransform().SetPosition({2, 3, 0});
                p.RunSteps(10);
                EXPECT_LT(box.GetTransform().Position().y, 2.9f) << "woken where it was put, it falls";
                EXPECT_NEAR(box.GetTransform().Position().x, 2, 1e-3f);
                // Falling from 3 m to the resting height of 0.5 takes about 0.71 s, or 36 steps,
                // so the 100 steps in all leave time to settle.
                p.RunSteps(90);
                EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f) << "and lands";
                break;
            case ColliderSize:
                // Growing the height from 1 to 3 about an unchanged centre puts the lower part of
                // the box 1 m into the ground. It then has to be pushed up until its centre is at
                // 1.5.
                shape.size = {1, 3, 1};
                p.RunSteps(60);
                EXPECT_NEAR(box.GetTransform().Position().y, 1.5f, 0.05f) << "rests on its new height";
                break;
            case ColliderLayer:
                box.GetGameObject().SetLayer(9);
                // Woken by hand, so this case checks the collision filter and not whether a layer
                // change wakes a body. Thirty steps of free fall cover about 1.8 m.
                box.WakeUp();
                p.RunSteps(30);
                EXPECT_LT(box.GetTransform().Position().y, -0.5f) << "falls through the ground it ignores";
                break;
            case ColliderTrigger:
                shape.isTrigger = true;
                box.WakeUp();
                p.RunSteps(30);
                EXPECT_LT(box.GetTransform().Position().y, -0.5f) << "a trigger falls through";
                break;
        }
    }
}

// A small fast body (a bullet at 150 m/s, 3 m a step) against a wall 0.2 m thick: in discrete mode it
// passes through between two steps; in continuous mode it stops at the wall and reports the contact.
TEST(Rigidbody, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
    // At 3 m a step from z = 0 the discrete body is at 9 and then at 12, so no step ends with it
    // overlapping the wall, which spans 9.9 to 10.1.
    struct Case {
        CollisionDetectionMode mode;
        bool stops;
    } cases[] = {{CollisionDetectionMode::Discrete, false}, {CollisionDetectionMode::Continuous, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsApp p;
        GameObject& wall = p.app.CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 0, 10});
        wall.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
        GameObject& g = p.app.CreateObject("Bullet");
        g.AddComponent<SphereCollider>().radius = 0.05f;
        Rigidbody& rb = g.AddComponent<Rigidbody>();
        rb.mass = 0.05f;
        rb.useGravity = false;
        rb.collisionDetectionMode = c.mode;
        auto& probe = g.AddComponent<physics_test::ContactProbe>();
        p.RunSteps(1);
        rb.SetVelocity({0, 0, 150});
        p.RunSteps(10);
        float z = g.GetTransform().Position().z;
        if (c.stops) {
            EXPECT_LT(z, 10.0f);
            EXPECT_GE(probe.collisionEnter, 1);
        } else {
            // Ten unhindered steps reach about z = 30, so 20 shows that the body kept its speed
            // and did not merely slip past the wall.
            EXPECT_GT(z, 20.0f);
            EXPECT_EQ(probe.collisionEnter, 0);
        }
    }
}

// A vector that is not finite is refused with one error line naming the call and the object, and
// the body goes on as it was.
TEST(Rigidbody, ANonFiniteVectorIsRefusedWithOneLineNamingTheCall) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Just one component is bad, and that must be enough to refuse the whole vector.
    const Vector3 bad{nan, 0, 0};
    struct Case {
        const char* call;
        // A plain function pointer, so the lambdas in the table cannot capture anything; the body
        // and the bad vector are passed in.
        void (*apply)(Rigidbody&, const Vector3&);
    };
    // The name is pasted into the expected log text, so it has to match the wording the engine
    // uses. In the last row the force is finite and the position is bad: the whole call must be
    // dropped, not applied at some other point.
    const Case cases[] = {
        {"velocity", [](Rigidbody& rb, const Vector3& v) { rb.SetVelocity(v); }},
        {"angularVelocity", [](Rigidbody& rb, const Vector3& v) { rb.SetAngularVelocity(v); }},
        {"position", [](Rigidbody& rb, const Vector3& v) { rb.SetPosition(v); }},
        {"centerOfMass", [](Rigidbody& rb, const Vector3& v) { rb.SetCenterOfMass(v); }},
        {"AddForce", [](Rigidbody& rb, const Vector3& v) { rb.AddForce(v); }},
        {"AddTorque", [](Rigidbody& rb, const Vector3& v) { rb.AddTorque(v); }},
        {"AddForceAtPosition", [](Rigidbody& rb, const Vector3& v) { rb.AddForceAtPosition({0, 1, 0}, v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        physics_test::PhysicsApp p;
        Rigidbody& rb = p.Box("Crate", {0, 5, 0});
        // Without gravity the body has no reason to move, so a change in height or speed would
        // have to come from the refused call.
        rb.useGravity = false;
        p.RunSteps(1);
        c.apply(rb, bad);
        p.RunSteps(1);
        // Counted after a further step, so a bad value that was stored and then reported again by
        // the step would also fail here.
        EXPECT_EQ(p.app.LogCount(std::string("Rigidbody.") + c.call + " on 'Crate': not a finite vector, ignored"), 1);
        EXPECT_TRUE(rb.Position().IsFinite());
        EXPECT_NEAR(rb.Position().y, 5.0f, 1e-4f);
        EXPECT_NEAR(rb.Velocity().Magnitude(), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace pw
