/*
 * Checks how a float holds a body at a water surface and how a plane decides that it is grounded,
 * on a runway, on water or landed. The small tests build a pond with one float under a box, or
 * take a FlightRig and change its plane's wheels, floats and flags; they then run simulated time
 * and read the state left behind. The contact normal is tested directly on hand-built collisions,
 * without an app. The last test joins the parts on the Airfield, and its steps depend on their
 * order, since the second landing is counted on top of the first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "airfield_run.h"
#include "engine/physics/physics.h"
#include "flight_rig.h"
#include "game/flight/flight.h"
#include "game/shell/persistance_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

// The clamp matters because rounding can leave the up vector's y slightly above 1, for which acos
// returns NaN and the comparisons with the tilt limit would fail.
float Tilt(const Transform& t) {  // degrees between the body's up and the world's
    return std::acos(std::clamp(t.Up().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The surface is the volume's world height plus half its world-scaled height, less sea_height_mod.
// The lone volume gives -2 + 4 / 2 - 0.25 = -0.25. The child sits at -1 under a parent scaled by
// 2, so its centre is at -2 and its height is 2, giving -2 + 1 - 0.25 = -1.25.
TEST(MyFloater, TheWaterSurfaceIsTheVolumesTopFaceAndAVolumeWithoutParentHasScaleOne) {
    TestApp app;
    auto& f = app.Spawn<MyFloater>("Float");
    f.sea_height_mod = 0.25f;
    GameObject& lone = app.CreateObject("Water");
    lone.GetTransform().SetPosition({0, -2, 0});
    lone.GetTransform().SetLocalScale({10, 4, 10});
    GameObject& parent = app.CreateObject("Lake");
    parent.GetTransform().SetLocalScale({1, 2, 1});
    GameObject& child = app.CreateObject("Water", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, -1, 0});
    child.GetTransform().SetLocalScale({10, 1, 10});
    struct Case { const Transform* water; float level; } cases[] = {
        {&lone.GetTransform(), -2 + 2 - 0.25f}, {&child.GetTransform(), -2 + 1 * 2 * 0.5f - 0.25f}};
    for (auto c : cases) EXPECT_FLOAT_EQ(f.WaterLevelOf(*c.water), c.level);
}

// A box with one float under it, dropped into a still water volume.
struct Pond {
    TestApp app;
    Rigidbody* body = nullptr;
    MyFloater* floater = nullptr;

    // The water is 4 m high and centred at -2, so its surface is at 0. It is a trigger, which lets
    // the box sink in, so that only the float can hold it up. The float hangs 0.3 m under the box
    // and starts at 0.2, just above the surface.
    explicit Pond(float floatHeight) {
        GameObject& water = app.CreateObject("Water");
        water.tag = "Water";
        water.GetTransform().SetPosition({0, -2, 0});
        water.GetTransform().SetLocalScale({50, 4, 50});
        water.AddComponent<BoxCollider>().isTrigger = true;
        GameObject& box = app.CreateObject("Box");
        box.GetTransform().SetPosition({0, 0.5f, 0});
        body = &box.AddComponent<Rigidbody>();
        body->mass = 1;
        GameObject& fl = app.CreateObject("Float", &box.GetTransform());
        fl.GetTransform().SetLocalPosition({0, -0.3f, 0});
        fl.AddComponent<BoxCollider>().size = {1, 0.3f, 1};
        floater = &fl.AddComponent<MyFloater>();
        floater->floatHeight = floatHeight;
        floater->bounceDamp = 0.3f;
        floater->simple_force = 1;
        // Four points near the corners of the 1 m square float, level with its top face, spread
        // the support evenly so that the box is not tipped to one side.
        floater->action_points_pos = {{0.4f, 0.15f, 0.4f}, {-0.4f, 0.15f, 0.4f}, {0.4f, 0.15f, -0.4f}, {-0.4f, 0.15f, -0.4f}};
    }
};

TEST(MyFloater, AFloatCarriesItsBodyAtTheSurfaceAndAFloatHeightOfZeroIsOneErrorNotADivision) {
    // With no usable height the float works with 1 m: it still holds the box up, bobbing at the
    // edge of the water since the box rides that high.
    struct Case { float floatHeight; int errors; bool settles; } cases[] = {{0.1f, 0, true}, {0, 1, false}, {-1, 1, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.floatHeight);
        Pond pond(c.floatHeight);
        // Taken after the pond is built, so the difference covers the run alone. An unusable
        // height must be reported once in the six seconds, not at every physics step.
        int before = pond.app.ErrorCount();
        pond.app.RunFor(6);
        Vector3 p = pond.body->GetTransform().Position();
        // Dividing by a height of zero would show up here as an infinite or NaN position.
        EXPECT_TRUE(p.IsFinite());
        EXPECT_GT(p.y, -1.5f) << "it did not sink";
        EXPECT_LT(p.y, 1.5f) << "nor was it thrown up";
        if (c.settles) {
            EXPECT_TRUE(pond.floater->floating);
            EXPECT_LT(pond.body->Velocity().Magnitude(), 0.2f) << "it settled";
        }
        EXPECT_EQ(pond.app.ErrorCount() - before, c.errors);
    }
}

// The zone has the same centre and height as the lake, so both give the same surface at 0. If the
// float were pushed once for each volume it overlaps, the box would ride higher than the height
// measured in the lake alone.
TEST(MyFloater, InsideALandingZoneOverALakeItIsPushedOnceAndKnowsTheStrip) {
    Pond pond(0.1f);
    pond.app.RunFor(5);
    float alone = pond.body->GetTransform().Position().y;
    GameObject& zone = pond.app.CreateObject("Zone");
    zone.tag = "Landing_zone_water";
    zone.GetTransform().SetPosition({0, -2, 0});
    zone.GetTransform().SetLocalScale({10, 4, 10});
    zone.AddComponent<BoxCollider>().isTrigger = true;
    auto& strip = zone.AddComponent<LandingStrip>();
    pond.app.RunFor(5);
    EXPECT_NEAR(pond.body->GetTransform().Position().y, alone, 0.02f) << "the same height as in the lake alone";
    EXPECT_TRUE(pond.floater->onWaterRunway);
    EXPECT_EQ(pond.floater->runwayInfo.Get(), &strip);
    // Leaving the zone it is still in the lake: floating, no longer on the strip.
    pond.app.DestroyImmediate(&zone);
    // The time gives the physics a chance to notice that the zone is gone before the flags are
    // read.
    pond.app.RunFor(1);
    EXPECT_TRUE(pond.floater->floating);
    EXPECT_FALSE(pond.floater->onWaterRunway);
}

// Wheels and floats are both emptied in each case, and canLandOnWater switches between the two
// kinds of plane, so each has to cope with an empty list.
TEST(PlaneGround, WithoutWheelsOrFloatsNothingIsDetectedAndNothingBreaks) {
    struct Case { bool water; } cases[] = {{false}, {true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.water);
        FlightRig rig;
        rig.plane->wheels.clear();
        rig.plane->canLandOnWater = c.water;
        rig.plane->floaters.clear();
        rig.Controls(0);
        rig.app.RunFor(3);
        EXPECT_FALSE(rig.plane->onRunway);
        EXPECT_FALSE(rig.plane->onWaterRunway);
        EXPECT_FALSE(rig.plane->landed);
        EXPECT_TRUE(rig.Tr().Position().IsFinite());
    }
}

// Changing canLandOnWater alone must be enough to keep runway contact from counting, and the brake
// must stay at 0 as well.
TEST(PlaneGround, AFloatPlaneOnARunwayIsNeverGroundedNorLanded) {
    FlightRig rig;
    rig.plane->canLandOnWater = true;
    rig.Controls(0);
    rig.app.RunFor(3);
    EXPECT_FALSE(rig.plane->grounded);
    EXPECT_FALSE(rig.plane->onRunway);
    EXPECT_FALSE(rig.plane->landed);
    EXPECT_EQ(rig.plane->brake, 0);
}

// The nose wheel turns 10 degrees per unit of turn only while the elevator is off centre by more
// than 0.25; otherwise it keeps its last angle.
TEST(PlaneGround, NoseWheelSteeringFollowsTheTurnOnlyWithTheElevatorOffCentre) {
    FlightRig rig;
    rig.plane->turning_wheels = {2};
    rig.plane->proMode = true;  // turn values reach the plane
    rig.Ready();
    Transform& nose = rig.plane->wheels[2]->GetTransform();
    // The order matters, since a step that holds the angle is checked against what the step before
    // left. Turn -0.5 with elevator -0.3 gives -5 degrees; the next two ask for a full turn but
    // stay at -5, because 0 and exactly 0.25 are not beyond the limit. At -0.26 the wheel moves
    // again, to 10.
    struct Step { float turn, elevator, angle; } steps[] = {
        {1, 0.5f, 10}, {-0.5f, -0.3f, -5}, {1, 0, -5}, {1, 0.25f, -5}, {1, -0.26f, 10}};
    for (auto s : steps) {
        SCOPED_TRACE(s.elevator);
        rig.Controls(0, s.turn, 0, s.elevator);
        rig.app.RunFrames(3);
        // DeltaAngle brings the reading into the signed range, so a wheel at -5 degrees that reads
        // back as 355 still matches.
        EXPECT_NEAR(Mathf::DeltaAngle(0, nose.LocalEulerAngles().y), s.angle, 0.01f);
    }
}

TEST(PlaneGround, TheFirstStopOnALandingZoneIsTheRunsHomeForEveryAircraft) {
    for (bool drone : {false, true}) {
        SCOPED_TRACE(drone);
        FlightRig rig;
        rig.plane->isDrone = drone;
        rig.Controls(0);
        rig.app.RunUntilOrFail([&] { return rig.plane->onRunway; }, 600, "standing on the runway");
        ASSERT_TRUE(rig.plane->droneStartPosReg);
        Vector3 home = rig.plane->droneStartPosition;
        EXPECT_LT(Vector3::Distance(home, rig.Tr().Position()), 0.5f);
        EXPECT_EQ(rig.body->isKinematic, drone) << "a drone stopped on a landing zone is held";
        // A drone is held kinematic after its first stop, so it has to be released before it can
        // settle at the second place. That stop is again on the runway, yet the recorded home must
        // stay exactly equal to the first.
        rig.body->isKinematic = false;
        rig.Tr().SetPosition({0, 0.6f, -500});
        rig.body->SetVelocity({});
        rig.app.RunFor(2);
        EXPECT_TRUE(rig.plane->onRunway);
        EXPECT_EQ(rig.plane->droneStartPosition, home) << "only the first stop";
    }
}

// The two heights lie on either side of the check height. With no wheels, no gravity and a
// kinematic body, the drone stays where it is put, and the result depends on its distance to the
// runway below. Being grounded also shows in the brake, 0.6 against 0.
TEST(PlaneGround, ADroneWithinItsCheckHeightOfTheGroundIsGrounded) {
    struct Case { float height; bool grounded; } cases[] = {{1.5f, true}, {2.5f, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.height);
        FlightRig rig;
        rig.plane->isDrone = true;
        rig.plane->wheels.clear();
        rig.plane->droneHeightCheckMask = LayerMask::Of(0);
        rig.Ready();
        rig.body->useGravity = false;
        rig.body->isKinematic = true;
        rig.body->SetPosition({0, c.height, 0});  // the runway's top is at 0
        rig.Controls(0.05f);
        rig.app.RunFrames(3);
        EXPECT_EQ(rig.plane->grounded, c.grounded);
        EXPECT_FLOAT_EQ(rig.plane->brake, c.grounded ? 0.6f : 0.0f);
    }
}

TEST(PlaneGround, TheContactNormalIsTheirNormalisedSumAndZeroWhenTheyCancel) {
    auto contact = [](std::initializer_list<Vector3> normals) {
        Collision c;
        for (Vector3 n : normals) c.contacts.push_back(ContactPoint{{}, n});
        return c;
    };
    // Two equal normals add up to (0, 2, 0) and must come back with length 1. Opposite pairs add
    // up to zero, where normalising by the length would divide by zero, so a zero vector is
    // expected, as for no contacts. The last case gives about (0.707, 0.707, 0).
    struct Case { Collision c; Vector3 n; } cases[] = {
        {contact({}), {}},
        {contact({{0, 1, 0}}), {0, 1, 0}},
        {contact({{0, 1, 0}, {0, 1, 0}}), {0, 1, 0}},
        {contact({{0, 1, 0}, {0, -1, 0}}), {}},
        {contact({{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}), {}},
        {contact({{1, 0, 0}, {0, 1, 0}}), Vector3{1, 1, 0}.Normalized()}};
    for (const auto& c : cases) {
        Vector3 n = PlaneContactNormal(c.c);
        EXPECT_TRUE(n.IsFinite());
        EXPECT_LT(Vector3::Distance(n, c.n), 1e-5f) << c.c.contacts.size();
    }
}

// ---- the float plane on the Airfield's lake ----

TEST(MyFloater, TheFloatplaneStartsOnTheWaterStripFloatsLevelTakesOffAndLandsOnWaterAgain) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(4));
    EXPECT_EQ(run.app->FindObjectOfType<PersistanceController>()->vehicle_resource, "Floatplane");
    auto* m = run.app->FindObjectOfType<AirstripManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(run.app->LogCount("SceneController_game Asking for water airstrip"), 1);
    Transform& body = run.plane->GetTransform();
    Vector3 spot = m->airstrips[2]->start_pos[0]->Position();
    // Height is left out of the distance because the plane may still be settling onto the water.
    EXPECT_LT((Vector3{body.Position().x - spot.x, 0, body.Position().z - spot.z}).Magnitude(), 0.5f);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 5, "the landing on the water strip"));
    run.app->RunFor(3);
    EXPECT_TRUE(run.plane->watered);
    EXPECT_FALSE(run.plane->grounded);
    EXPECT_LT(Tilt(body), 3.0f) << "it floats level";
    // The top of the lake's collider is taken as the surface, so the check follows the scene's own
    // water rather than a fixed height.
    float water = run.app->Find("World/Lake/Water")->GetComponent<Collider>()->GetBounds().max().y;
    EXPECT_NEAR(body.Position().y, water, 0.3f) << "at the surface";
    // Coming to rest at the start already counts as a landing, both in the strip's counter and in
    // the stored total.
    EXPECT_EQ(m->airstrips[2]->runway.landing_counter, 1);
    EXPECT_EQ(run.app->Prefs().GetInt("Airfield_/WaterStrip_/_total_landings"), 1);

    // Full throttle with the stick pulled: off the water and climbing.
    Vector3 start = body.Position();
    run.input->thrust_input = 1;
    run.input->elevator_input = -0.5f;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > start.y + 5; }, 60 * 60, "climbing 5 m"));
    EXPECT_LT((body.Position() - start).Magnitude(), 260.0f) << "it left the water within the strip";
    // The climb can be reached while landed is still set, so the flag gets up to five more seconds
    // to clear before the take-off is checked.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.plane->landed; }, 60 * 5, "the take-off"));
    EXPECT_FALSE(run.plane->watered);
    EXPECT_EQ(run.app->LogCount("Airstrip : WaterStrip >>>>> PLANE TOOK OFF <<<<<<"), 1);

    // A glide onto the water strip from 3 m, throttle closed: down, floating, stopped, counted.
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    run.input->thrust_input = 0;
    run.input->elevator_input = 0;
    // The body is placed 3 m above and 20 m along from the start spot, facing the way it moves at
    // 12 m/s. Clearing the rotation and spin removes what the climb left, so the glide starts the
    // same way each time.
    rb->SetPosition(spot + Vector3{0, 3, 20});
    rb->SetRotation(Quaternion::Identity());
    rb->SetVelocity({0, 0, 12});
    rb->SetAngularVelocity({});
    // Touching the water and having landed are separate states: watered comes first, and landed
    // follows within the longer limit while the plane slows down.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->watered; }, 60 * 10, "touching the water"));
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.plane->landed; }, 60 * 40, "the landing on water"));
    EXPECT_EQ(m->airstrips[2]->runway.landing_counter, 2);
    run.app->RunFor(3);
    EXPECT_LT(Tilt(body), 3.0f);
    EXPECT_NEAR(body.Position().y, water, 0.3f);
    EXPECT_TRUE(body.Position().IsFinite());
}

}  // namespace
}  // namespace pw
