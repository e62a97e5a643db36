/*
 * Builds a three-wheeled rigid body in a physics scene and checks how its wheel colliders hold it
 * up, drive it, steer it and report ground contact. MakeAircraft assembles the body and its
 * wheels, and ParkAircraft and SlopedGround prepare the ground for the tests that need them. A
 * test usually lets the suspension settle first, takes a baseline, then changes a wheel or pushes
 * the body and steps on. That order matters, because the first drop onto the suspension would
 * otherwise count as movement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_helpers.h"

namespace pw {
namespace {

using physics_test::PhysicsApp;

// A small tricycle aircraft: 5 kg body, fuselage well clear of the ground, nose wheel ahead (+z)
// and two main wheels behind the centre of mass.
struct Aircraft {
    // These point at components living in the scene of the PhysicsApp that was passed in. The
    // struct owns nothing and must not be used after that app is gone.
    Rigidbody* body;
    WheelCollider* nose;
    WheelCollider* left;
    WheelCollider* right;
};

// `at` and `rotation` pose the root, and everything else hangs below it in local space, so a
// tilted root tilts the wheels and fuselage with it. The wheel objects get no Rigidbody of their
// own; the one on the root is the only one in the hierarchy.
Aircraft MakeAircraft(PhysicsApp& p, const Vector3& at, const Quaternion& rotation = Quaternion::Identity()) {
    GameObject& root = p.app.CreateObject("Aircraft");
    root.GetTransform().SetPositionAndRotation(at, rotation);
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.mass = 5;
    GameObject& fuselage = p.app.CreateObject("Fuselage", &root.GetTransform());
    fuselage.GetTransform().SetLocalPosition({0, 0.5f, 0});
    // With its centre at 0.5 and a height of 0.3 the box spans 0.35 to 0.65, above the wheel
    // mounts at 0.2, so on level ground the wheels meet the ground and the box does not.
    fuselage.AddComponent<BoxCollider>().size = {0.4f, 0.3f, 1.6f};
    auto wheel = [&](const char* name, Vector3 local) {
        GameObject& g = p.app.CreateObject(name, &root.GetTransform());
        g.GetTransform().SetLocalPosition(local);
        WheelCollider& w = g.AddComponent<WheelCollider>();
        w.radius = 0.1f;
        w.mass = 0.2f;
        w.suspensionDistance = 0.1f;
        w.suspensionSpring = {800.0f, 60.0f, 0.5f};
        return &w;
    };
    // The spacing sets how the weight is shared: with the centre of mass at z = 0, the nose wheel
    // at 0.7 carries 0.2 / 0.9, about 22%, and the two wheels at -0.2 share the rest.
    Aircraft a{&rb, wheel("Nose", {0, 0.2f, 0.7f}), wheel("Left", {-0.4f, 0.2f, -0.2f}), wheel("Right", {0.4f, 0.2f, -0.2f})};
    return a;
}

// The aircraft parked on flat ground for a second.
Aircraft ParkAircraft(PhysicsApp& p) {
    p.Ground(0);
    Aircraft a = MakeAircraft(p, {0, 0.15f, 0});
    p.app.RunFor(1.0);
    return a;
}

// Ground tilted by `degrees` about `axis`, its top through the origin.
void SlopedGround(PhysicsApp& p, const Vector3& axis, float degrees) {
    GameObject& g = p.Ground(0);
    // The offset of the slab's centre is turned together with the slab. Turning the slab alone
    // would leave its top face slightly off the origin, and aircraft placed relative to the origin
    // would start at the wrong clearance.
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    g.GetTransform().SetPositionAndRotation(q * Vector3(0, -0.5f, 0), q);
}

TEST(Wheels, ParkedAircraftStaysStillOnFlatGroundAndOnAGentleSlope) {
    struct Case {
        const char* name;
        Vector3 slopeAxis;
        // The sign picks the direction: +4 degrees about +x tips the +z nose downhill, -4 tips it
        // uphill.
        float degrees;
        float brake;
    } cases[] = {
        {"flat, no brake", {1, 0, 0}, 0, 0},
        {"flat, brake", {1, 0, 0}, 0, 5},
        {"nose downhill, no brake", {1, 0, 0}, 4, 0},
        {"nose uphill, brake", {1, 0, 0}, -4, 5},
        {"slope across the wheels", {0, 0, 1}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsApp p;
        SlopedGround(p, c.slopeAxis, c.degrees);
        Quaternion q = Quaternion::AngleAxis(c.degrees, c.slopeAxis);
        // The start point is 0.15 along the slope's normal and the body shares the slope's
        // rotation, so the wheels come down together as they would on flat ground.
        Aircraft a = MakeAircraft(p, q * Vector3(0, 0.15f, 0), q);
        for (WheelCollider* w : {a.nose, a.left, a.right}) w->brakeTorque = c.brake;
        p.app.RunFor(2.0);
        ASSERT_TRUE(a.nose->IsGrounded() && a.left->IsGrounded() && a.right->IsGrounded());
        // The baseline is taken after two seconds, which leaves the settling drop out of the creep
        // measured over the next five.
        Vector3 settled = a.body->GetTransform().Position();
        Quaternion settledRotation = a.body->GetTransform().Rotation();
        p.app.RunFor(5.0);
        EXPECT_LT(Vector3::Distance(a.body->GetTransform().Position(), settled), 0.01f) << "no creep";
        EXPECT_LT(Quaternion::Angle(settledRotation, a.body->GetTransform().Rotation()), 0.5f);
        EXPECT_LT(a.body->Velocity().Magnitude(), 0.01f);
        // The suspension carries the weight.
        float total = 0;
        for (WheelCollider* w : {a.nose, a.left, a.right}) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // The normal is in world space: a 4 degree slope gives cos 4° = 0.998, which still
            // passes.
            EXPECT_GT(hit.normal.y, 0.99f);
            total += hit.force;
        }
        // The wheels carry the part of the weight that presses into the slope: 5 * 9.81 * cos 4° =
        // 48.9 N, give or take 2.45 N. Only the body's 5 kg counts; three wheel masses of 0.2 kg
        // would add 5.9 N and fail the check.
        EXPECT_NEAR(total, 5 * 9.81f * std::cos(c.degrees * Mathf::Deg2Rad), 5 * 9.81f * 0.05f);
    }
}

TEST(Wheels, DrivesForwardUnderMotorTorqueAndResistsSlidingSideways) {
    PhysicsApp p;
    p.Ground(0);
    Aircraft a = MakeAircraft(p, {0, 0.15f, 0});
    p.app.RunFor(1.0);
    Vector3 start = a.body->GetTransform().Position();
    // Equal torque on both sides keeps the run straight. 0.5 over a radius of 0.1 is 5 N per
    // wheel, so 10 N on 5 kg would cover about 9 m in three seconds without losses; the check asks
    // for 2.
    a.left->motorTorque = 0.5f;
    a.right->motorTorque = 0.5f;
    p.app.RunFor(3.0);
    Vector3 moved = a.body->GetTransform().Position() - start;
    EXPECT_GT(moved.z, 2.0f) << "forward";
    EXPECT_LT(std::fabs(moved.x), 0.05f) << "straight";
    EXPECT_GT(a.left->Rpm(), 10.0f) << "the wheels roll";
    // The torque goes to zero before the brakes come on, so the stop and the push tests after it
    // are not fought by the motor.
    a.left->motorTorque = a.right->motorTorque = 0;
    for (WheelCollider* w : {a.nose, a.left, a.right}) w->brakeTorque = 5;
    p.app.RunUntilOrFail([&] { return a.body->Velocity().Magnitude() < 0.01f; }, 600, "braking to a stop");

    // A sideways push below the tyres' grip barely moves it; the same push forward rolls it away.
    for (WheelCollider* w : {a.nose, a.left, a.right}) w->brakeTorque = 0;
    p.app.RunFor(0.5);
    Vector3 before = a.body->GetTransform().Position();
    // This is 30% of the weight, about 14.7 N. With nothing holding the body it would accelerate
    // at 2.9 m/s², so staying within 5 cm over 100 steps shows that the tyres grip.
    float push = 0.3f * 5 * 9.81f;
    for (int i = 0; i < 100; ++i) {
        // The force is added again before every step so that it acts through the whole run.
        a.body->AddForce({push, 0, 0});
        p.RunSteps(1);
    }
    Vector3 side = a.body->GetTransform().Position() - before;
    EXPECT_LT(std::fabs(side.x), 0.05f);
    // A new baseline keeps the sideways phase out of the forward distance.
    before = a.body->GetTransform().Position();
    for (int i = 0; i < 100; ++i) {
        a.body->AddForce({0, 0, push});
        p.RunSteps(1);
    }
    EXPECT_GT(a.body->GetTransform().Position().z - before.z, 1.0f);
}

TEST(Wheels, SteeringTurnsTheAircraft) {
    PhysicsApp p;
    p.Ground(0);
    Aircraft a = MakeAircraft(p, {0, 0.15f, 0});
    p.app.RunFor(1.0);
    a.left->motorTorque = a.right->motorTorque = 0.5f;
    a.nose->steerAngle = 20;
    p.app.RunFor(3.0);
    Vector3 heading = a.body->GetTransform().Forward();
    // The heading starts at (0, 0, 1), so x above 0.2 means a turn of more than about 11.5
    // degrees.
    EXPECT_GT(heading.x, 0.2f) << "a positive steer angle turns toward the right";
}

TEST(Wheels, AWheelInTheAirIsNotGrounded) {
    PhysicsApp p;
    p.Ground(0);
    // From 3 m up, two steps of falling leave the wheels far from the ground, which gives time to
    // test the free wheel before landing.
    Aircraft a = MakeAircraft(p, {0, 3, 0});
    p.RunSteps(2);
    EXPECT_FALSE(a.nose->IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(a.nose->GetGroundHit(hit));
    a.nose->motorTorque = 0.1f;
    p.RunSteps(10);
    EXPECT_GT(a.nose->Rpm(), 0) << "spins up in the air";
    p.app.RunUntilOrFail([&] { return a.nose->IsGrounded(); }, 300, "landing");
    ASSERT_TRUE(a.nose->GetGroundHit(hit));
    // The hit has to name the ground's collider, not one belonging to the aircraft itself.
    EXPECT_EQ(hit.collider, p.app.Find("Ground")->GetComponent<BoxCollider>());
}

// A wheel drawn up into the body and let down again (its transform or its centre moved on the
// moving body) casts its ray from where it is now.
TEST(Wheels, AWheelMovedOnTheBodyCastsFromItsNewPlace) {
    struct Case {
        const char* what;
        // Moves the wheel by a relative amount, so calling it with 1 and then -1 restores the
        // first place.
        void (*raise)(WheelCollider& w, float by);
    } cases[] = {
        {"its transform", [](WheelCollider& w, float by) {
             Transform& t = w.GetTransform();
             t.SetLocalPosition(t.LocalPosition() + Vector3(0, by, 0));
         }},
        {"its centre", [](WheelCollider& w, float by) { w.center.y += by; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsApp p;
        Aircraft a = ParkAircraft(p);
        ASSERT_TRUE(a.nose->IsGrounded());
        a.body->SetVelocity({0, 0, 0.5f});   // rolling: the body moves every step
        // One metre is far more than the wheel's radius and suspension distance together (0.2), so
        // its ray cannot reach the ground from there.
        c.raise(*a.nose, 1.0f);
        p.RunSteps(1);
        EXPECT_FALSE(a.nose->IsGrounded()) << "drawn up";
        EXPECT_TRUE(a.left->IsGrounded() && a.right->IsGrounded());
        c.raise(*a.nose, -1.0f);
        // A single step has to be enough both ways; a wheel pose kept from an earlier step would
        // fail here.
        p.RunSteps(1);
        EXPECT_TRUE(a.nose->IsGrounded()) << "let down";
    }
}

// A wheel switched off, or on an object hidden, carries nothing (the nose starts to sink) and
// carries again once back, with nothing else in the scene changing meanwhile.
TEST(Wheels, AWheelSwitchedOffOrHiddenCarriesAgainOnceBack) {
    struct Case {
        const char* what;
        void (*set)(WheelCollider& w, bool on);
    } cases[] = {
        {"enabled", [](WheelCollider& w, bool on) { w.SetEnabled(on); }},
        {"object shown", [](WheelCollider& w, bool on) { w.GetGameObject().SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsApp p;
        Aircraft a = ParkAircraft(p);
        ASSERT_TRUE(a.nose->IsGrounded());
        // The nose wheel's height is the baseline for both the sinking and the recovery.
        const float parked = a.nose->GetTransform().Position().y;
        c.set(*a.nose, false);
        p.RunSteps(3);
        EXPECT_FALSE(a.nose->IsGrounded());
        // The wheel's transform still follows the body while the wheel is off or its object
        // hidden, so its height can show the sinking.
        EXPECT_LT(a.nose->GetTransform().Position().y, parked - 0.002f) << "the nose sinks without it";
        c.set(*a.nose, true);
        p.app.RunFor(1.0);
        EXPECT_TRUE(a.nose->IsGrounded());
        EXPECT_NEAR(a.nose->GetTransform().Position().y, parked, 0.01f) << "and is carried again";
    }
}

TEST(Wheels, ResultsAgreeAt50And100Hz) {
    auto run = [](float dt) {
        PhysicsApp p(dt);
        p.Ground(0);
        Aircraft a = MakeAircraft(p, {0, 0.15f, 0});
        p.app.RunFor(1.0);
        float rest = a.body->GetTransform().Position().y;
        a.left->motorTorque = a.right->motorTorque = 0.5f;
        p.app.RunFor(2.0);
        return std::make_pair(rest, a.body->GetTransform().Position().z);
    };
    auto [rest50, z50] = run(0.02f);
    auto [rest100, z100] = run(0.01f);
    EXPECT_NEAR(rest50, rest100, 0.01f);
    // This makes sure that the aircraft really drove, since the next tolerance is 10% of z50 and
    // would mean little near zero.
    EXPECT_GT(z50, 1.0f);
    EXPECT_NEAR(z50, z100, 0.1f * z50);
}

}  // namespace
}  // namespace pw
