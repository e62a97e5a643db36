/*
 * Flies the plane controller at three levels. The rig tests place a plane on or above a plain
 * runway, set fields and controls, run frames and then read the plane, its body and the scene;
 * nothing they set takes effect on the flight until frames run. The table tests call the free
 * functions for bank, brake, radio signal and engine pitch without flying. The airfield tests load
 * real vehicle content into the Airfield scene and fly that. Each test builds its own app, and
 * counters that may already have moved are compared with a baseline read earlier in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "airfield_run.h"
#include "flight_rig.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"
#include "game/shell/persistance_controller.h"

namespace pw {
namespace {

// The opening and closing log lines differ in the case of one letter as well as in the DONE, and
// each is expected exactly once, so a set-up that runs twice fails here.
TEST(PlaneController, SetUpReportsTheVehicleReadyAndLogsItsLines) {
    FlightRig rig;
    rig.Ready();
    EXPECT_TRUE(rig.scene->ready);
    EXPECT_EQ(rig.scene->plane, rig.plane);
    EXPECT_EQ(rig.app.Instances().Get<PlaneController>().Get(), rig.plane);
    EXPECT_EQ(rig.app.LogCount("PLaneController        <<<<<<<<< SETUP() >>>>>>>> "), 1);
    EXPECT_EQ(rig.app.LogCount("PlaneController        <<<<<<<<< SETUP() >>>>>>>> DONE"), 1);
    EXPECT_FLOAT_EQ(rig.body->mass, 2);
}

// The first 1.5 s let the plane settle on its wheels before the reference position is taken; the
// drift is then measured over 5 s. Either being grounded or being held as a kinematic body counts
// as parked.
TEST(PlaneController, ParkedWithZeroThrottleItStaysStill) {
    FlightRig rig;
    rig.Controls(0);
    rig.app.RunFor(1.5);
    Vector3 p0 = rig.Tr().Position();
    rig.app.RunFor(5);
    EXPECT_LT(Vector3::Distance(rig.Tr().Position(), p0), 0.05f);
    EXPECT_TRUE(rig.plane->grounded || rig.body->isKinematic);
    EXPECT_LT(rig.plane->actual_speed, 0.1f);
}

// The run is read when the plane is 5 m up, not when the wheels leave the ground, so it includes
// the first part of the climb. The height condition also keeps a short hop from passing as a
// take-off.
TEST(PlaneController, FullThrottleOnTheRunwayLiftsOffWithinItsLength) {
    FlightRig rig;
    rig.Ready();
    Vector3 start = rig.Tr().Position();
    rig.Controls(1);
    rig.app.RunUntilOrFail([&] { return rig.Tr().Position().y > start.y + 5; }, 60 * 60, "climbing 5 m");
    float run = rig.Tr().Position().z - start.z;
    EXPECT_GT(run, 5.0f);      // it rolled forward
    EXPECT_LT(run, 1000.0f);   // and left the ground within the runway (2 km, from its middle)
    EXPECT_FALSE(rig.plane->grounded);
    EXPECT_GT(rig.plane->actual_speed, 5);
}

// Change of heading, pitch and bank after a second of each control, from level flight.
TEST(PlaneController, ControlsTurnItTheWayTheAxesSay) {
    // The attitude is read from direction vectors rather than Euler angles: the y of forward is
    // the pitch, the x of forward the heading and the y of right the bank. The threshold of 0.1 is
    // a turn of about 5.7 degrees. A positive elevator lowers the nose. The aileron cases need
    // proMode, because without it the bank is held level.
    struct Case { const char* what; float turn, roll, elevator; bool pro; } cases[] = {
        {"elevator up pitches the nose down", 0, 0, 1, false},
        {"elevator down pitches the nose up", 0, 0, -1, false},
        {"rudder right yaws right", 1, 0, 0, false},
        {"rudder left yaws left", -1, 0, 0, false},
        {"aileron right banks right", 0, 1, 0, true},
        {"aileron left banks left", 0, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightRig rig;
        rig.plane->proMode = c.pro;
        rig.Airborne({0, 60, 0}, 15);
        rig.Controls(0.5f, c.turn, c.roll, c.elevator);
        rig.app.RunFor(0.6);
        Vector3 f = rig.Tr().Forward(), r = rig.Tr().Right();
        if (c.elevator > 0) { EXPECT_LT(f.y, -0.1f); }
        if (c.elevator < 0) { EXPECT_GT(f.y, 0.1f); }
        if (c.turn > 0) { EXPECT_GT(f.x, 0.1f); }
        if (c.turn < 0) { EXPECT_LT(f.x, -0.1f); }
        if (c.roll > 0) { EXPECT_LT(r.y, -0.1f); }   // the right wing goes down
        if (c.roll < 0) { EXPECT_GT(r.y, 0.1f); }
        if (!c.pro) { EXPECT_NEAR(r.y, 0, 1e-3f); }  // three channels: the bank is held level
    }
}

// A landing comes in two stages: grounded is set at the touch, landed only later in the roll-out.
// The strip's counter and the smoother's reload must follow the second stage, and only once.
TEST(PlaneController, AGlideToTheRunwayEndsWithTheLandingCounted) {
    FlightRig rig;
    rig.Airborne({0, 4, -300}, 12);
    rig.Controls(0);
    // Read after the rig has been put in the air, because standing on the runway at the start can
    // count a landing as well. The checks below compare differences, not totals.
    int landings = rig.strip->runway.landing_counter, reloads = rig.plane->planeSmoother->landedReloads;
    int before = rig.app.LogCount("PlaneController    >>>> LandCheck() <<<<");
    rig.app.RunFrames(5);  // the runway contact of the teleport frame has passed
    rig.app.RunUntilOrFail([&] { return rig.plane->grounded; }, 60 * 30, "touching down");
    EXPECT_FALSE(rig.plane->landed);  // still rolling
    EXPECT_GT(rig.Tr().Position().z, -300.0f);
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 60 * 60, "the landing");
    EXPECT_EQ(rig.strip->runway.landing_counter, landings + 1);
    EXPECT_GE(rig.app.LogCount("PlaneController    >>>> LandCheck() <<<<") - before, 1);
    EXPECT_EQ(rig.plane->planeSmoother->landedReloads, reloads + 1);
    rig.app.RunFor(2);
    EXPECT_EQ(rig.strip->runway.landing_counter, landings + 1);  // standing on it counts nothing more
}

// Built without a strip, the rig leaves the plane's airstrip reference empty. The landing must
// still be marked, so the landing path may not depend on there being a strip whose counter it can
// raise.
TEST(PlaneController, ARunwayWithoutAStripStillMarksTheLanding) {
    FlightRig rig(false);
    rig.Controls(0);
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 60 * 10, "the landing");
    EXPECT_FALSE(rig.plane->airstrip);
}

// Covers both guards against false events: a take-off counts only after enough frames in the air,
// and a landing only when enough time has passed since that take-off.
TEST(PlaneController, TakeOffNeedsTwentySixFramesAirborneAndAQuickReturnCountsNoLanding) {
    FlightRig rig;
    rig.Ready();
    // Standing on the runway at the start is itself counted as a landing, which is why the counter
    // is 1 here and must still be 1 at the end.
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 600, "landed at the start");
    EXPECT_EQ(rig.strip->runway.landing_counter, 1);
    rig.Airborne({0, 30, 0}, 15);
    rig.plane->landed = true;  // as after the first landing
    rig.Controls(0.6f);
    // After 25 frames landed must still hold, and two frames later it must be cleared, which pins
    // the limit to within a frame or so. A change to the frame count in the controller shows up
    // here.
    rig.app.RunFrames(25);
    EXPECT_TRUE(rig.plane->landed);
    rig.app.RunFrames(2);
    EXPECT_FALSE(rig.plane->landed);
    EXPECT_EQ(rig.app.LogCount(">>>>> PLANE TOOK OFF <<<<<<"), 1);
    // Back on the runway at once and stopped within land_time_check: no landing.
    rig.plane->land_time_check = 1000;
    // Called directly to start a new take-off, so the 3 s spent on the runway below lie far inside
    // the limit of 1000.
    rig.plane->TakeOff();
    rig.Tr().SetPositionAndRotation({0, 0.6f, 100}, Quaternion::Identity());
    // Cleared along with the move, so that the plane stands on the runway instead of carrying its
    // flying speed onto it.
    rig.body->SetVelocity({});
    rig.Controls(0);
    rig.app.RunFor(3);
    EXPECT_FALSE(rig.plane->landed);
    EXPECT_EQ(rig.strip->runway.landing_counter, 1);
}

// The floating flag is set by hand and gravity is off, so the plane stays in the air while it
// reports water contact. It runs 60 frames, well past the 26 that would otherwise make a take-off,
// so only the water can be what keeps landed set. Once the flag is cleared, 30 frames are enough
// for the take-off to count.
TEST(PlaneController, AFloatPlaneRunningOnWaterIsNoTakeOff) {
    FlightRig rig;
    auto& f = rig.app.Spawn<MyFloater>("Float");
    rig.plane->canLandOnWater = true;
    rig.plane->floaters = {Ref<MyFloater>(&f)};
    rig.Airborne({0, 30, 0}, 10);
    f.floating = true;
    rig.plane->landed = true;
    rig.body->useGravity = false;
    rig.Controls(0.5f);
    rig.app.RunFrames(60);
    EXPECT_TRUE(rig.plane->watered);
    EXPECT_TRUE(rig.plane->landed);
    EXPECT_EQ(rig.app.LogCount(">>>>> PLANE TOOK OFF <<<<<<"), 0);
    f.floating = false;  // off the water and flying
    rig.app.RunFrames(30);
    EXPECT_FALSE(rig.plane->landed);
}

TEST(PlaneController, SignalFallsWithDistanceAndLossZeroesTheControls) {
    FlightRig rig;
    rig.scene->modifier = 1;
    rig.plane->radio_range = 500;
    rig.Airborne({0, 60, 100}, 15);
    rig.Controls(0.7f, 0.2f, 0, 0);
    rig.app.RunFrames(2);
    // The signal is 1 - distance / (modifier * range). With a modifier of 1 and a range of 500,
    // this band stands for a distance between 50 and 150 m.
    EXPECT_GT(rig.scene->signal, 0.7f);
    EXPECT_LT(rig.scene->signal, 0.9f);
    EXPECT_FLOAT_EQ(rig.plane->thrustInput, 0.7f);
    // A modifier of 0 gives a signal of exactly 0, and 0 already counts as lost: the plane's
    // inputs are zeroed without the signal having to go negative.
    rig.scene->modifier = 0;  // an area without range
    rig.app.RunFrames(3);
    EXPECT_EQ(rig.scene->signal, 0);
    EXPECT_EQ(rig.plane->thrustInput, 0);
    EXPECT_EQ(rig.plane->turnInput, 0);
    // The modifier is still 0 and Controls is not called again, so the throttle of 0.7 returns
    // from the input the rig kept. A lost signal zeroes the plane's own copies, not their source.
    rig.plane->radioOff = true;  // this plane ignores the radio
    rig.app.RunFrames(2);
    EXPECT_FLOAT_EQ(rig.plane->thrustInput, 0.7f);
}

TEST(PlaneController, LowSignalWarningShowsOncePerDip) {
    FlightRig rig;
    rig.plane->radio_range = 100;
    rig.scene->modifier = 1;
    // Moved before the set-up runs, so that the short range of 100 m does not produce a warning
    // before the first step.
    rig.scene->radioHolder->SetPosition({0, 0.6f, -900});
    rig.Ready();
    // Holds the plane in place, so each distance in the table is exact.
    rig.body->isKinematic = true;
    // range 100 m: warned below 0.2, that is beyond 80 m
    struct Step { float z; int warnings; } steps[] = {{0, 0}, {70, 0}, {85, 1}, {90, 1}, {50, 1}, {95, 2}};
    // At 70 m the signal is 0.3 and nothing shows. At 85 m it is 0.15 and the first warning
    // appears; 90 m belongs to the same dip and adds none. At 50 m it is back at 0.5, which arms
    // the warning again without a message, so 95 m brings the second.
    for (auto s : steps) {
        rig.scene->radioHolder->SetPosition(rig.Tr().Position() - Vector3{0, 0, s.z});
        rig.app.RunFrames(2);
        EXPECT_EQ(int(rig.scene->redMessages.size()), s.warnings) << s.z;
    }
    EXPECT_EQ(rig.scene->redMessages.back(), "WARNING : LOW SIGNAL");
}

// The pitch is 1 plus the throttle times audio_max_pitch, so half throttle adds half of it. A
// frame must still run after the time scale becomes 0, since the source is switched off by the
// plane's frame work and not by the time scale itself.
TEST(PlaneController, EnginePitchAndVolumeFollowTheThrottleAndPauseSilencesIt) {
    FlightRig rig;
    rig.Airborne({0, 60, 0}, 15);
    auto* src = rig.plane->GetComponent<AudioSource>();
    rig.Controls(1);
    rig.app.RunFrames(3);
    EXPECT_FLOAT_EQ(src->pitch, 1 + rig.plane->audio_max_pitch);
    EXPECT_FLOAT_EQ(src->volume, rig.plane->audio_max_vol);
    rig.Controls(0.5f);
    rig.app.RunFrames(3);
    EXPECT_FLOAT_EQ(src->pitch, 1 + 0.5f * rig.plane->audio_max_pitch);
    rig.app.SetTimeScale(0);
    rig.app.RunFrames(1);
    EXPECT_FALSE(src->Enabled());
}

TEST(PlaneController, TrimStepperSetsTheElevatorCentreAndIsStoredPerVehicle) {
    FlightRig rig;
    // The 10 ties this entry to the stepper with id 10, 0.05 is the step and 0.25 the starting
    // value. The stepper must exist before Ready, where the set-up connects the two.
    rig.plane->plusMinusInfos = {PlusMinusObj{"trim", "", 10, 0.05f, 0.25f, false}};
    auto& stepper = rig.app.Spawn<PlusMinusController>("TrimStepper");
    stepper.id = 10;
    rig.Ready();
    // The elevator centre is the negative of the stepper's value. One press takes 0.25 to 0.30, so
    // the centre goes to -0.3 while the stored number stays positive.
    EXPECT_FLOAT_EQ(rig.plane->elevatorCenterSetting, -0.25f);
    EXPECT_EQ(rig.app.Prefs().GetInt("TestPlane_/trim_/hasBeenSaved"), 1);
    stepper.ButtonPress(1);
    EXPECT_NEAR(rig.plane->elevatorCenterSetting, -0.3f, 1e-5f);
    EXPECT_NEAR(rig.app.Prefs().GetFloat("TestPlane_/trim"), 0.3f, 1e-5f);

    // The next run starts from the stored value.
    FlightRig next;
    // The new rig does not share the first one's stored values, so both keys are written by hand
    // before Ready. The flag marks the number as saved, and 0.1 then wins over the 0.25 in the
    // entry.
    next.app.Prefs().SetInt("TestPlane_/trim_/hasBeenSaved", 1);
    next.app.Prefs().SetFloat("TestPlane_/trim", 0.1f);
    next.plane->plusMinusInfos = {PlusMinusObj{"trim", "", 10, 0.05f, 0.25f, false}};
    next.Ready();
    EXPECT_NEAR(next.plane->elevatorCenterSetting, -0.1f, 1e-5f);
}

// With the nose straight up, forward and world up are parallel. Levelling the bank from their
// cross product would then normalise a zero vector, and the NaN would spread from the rotation to
// the position.
TEST(PlaneController, StraightUpWithThreeChannelsKeepsAFiniteRotation) {
    FlightRig rig;
    rig.Airborne({0, 60, 0}, 0);
    rig.Tr().SetRotation(Quaternion::Euler(-90, 0, 0));  // nose straight up: forward parallel to up
    rig.body->SetVelocity({});
    rig.Controls(0, 0, 0, -1);
    rig.app.RunFrames(3);
    Quaternion q = rig.Tr().Rotation();
    EXPECT_TRUE(q.IsFinite());
    EXPECT_TRUE(std::isfinite(rig.Tr().Position().y));
}

// A brake acts against the direction of motion, and at rest there is none. Dividing by a speed of
// zero would give NaN, which the body would carry into its position.
TEST(PlaneController, GroundBrakeAtRestIsZeroNotNaN) {
    FlightRig rig;
    rig.Ready();
    rig.app.RunFrames(10);
    EXPECT_TRUE(std::isfinite(rig.plane->brakeForce.x));
    EXPECT_TRUE(std::isfinite(rig.Tr().Position().x));
}

// The lift factor falls in a straight line with the angle, by 1/90 per degree from level or
// inverted to the knife edge: 45 degrees gives 0.5, where a cosine would give about 0.71. Drag is
// the same curve raised by 0.2, so it runs from 1.2 down to 0.2 and never vanishes.
TEST(PlaneController, BankFactorIsOneLevelOrInvertedAndZeroAtAKnifeEdge) {
    struct Case { float z, lift; } cases[] = {
        {0, 1}, {360, 1}, {45, 0.5f}, {315, 0.5f}, {90, 0}, {270, 0}, {180, 1}, {135, 0.5f}, {225, 0.5f}};
    for (auto c : cases) {
        EXPECT_NEAR(PlaneLiftBankFactor(c.z), c.lift, 1e-5f) << c.z;
        EXPECT_NEAR(PlaneDragBankFactor(c.z), c.lift + 0.2f, 1e-5f) << c.z;
    }
}

// The limit is exclusive: 0.19 brakes with 0.6, exactly 0.2 already releases the brake. Off the
// ground the brake is 0 even with the throttle closed.
TEST(PlaneController, BrakeBelowAThrustOfZeroPointTwoOnTheGround) {
    struct Case { float thrust; bool ground; float brake; } cases[] = {
        {0.19f, true, 0.6f}, {0.2f, true, 0}, {-1, true, 0.6f}, {0, false, 0}, {1, true, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(PlaneBrake(c.thrust, c.ground), c.brake) << c.thrust;
}

// The result is 1 - distance / (modifier * range) and is not clamped below: 100 m with a range of
// 50 gives -1. When the product is zero or negative the answer is 0 before any division, so a
// modifier of -1 at distance 0 gives 0 and not the 1 of the formula.
TEST(PlaneController, RadioSignalWithoutRangeIsLostNotADivisionByZero) {
    struct Case { float modifier, range, distance, signal; } cases[] = {
        {1, 50, 0, 1}, {1, 50, 25, 0.5f}, {1, 50, 50, 0}, {1, 50, 100, -1}, {2, 50, 50, 0.5f},
        {0, 50, 10, 0}, {1, 0, 10, 0}, {-1, 50, 0, 0}, {0, 0, 0, 0}};
    for (auto c : cases) {
        float s = PlaneRadioSignal(c.modifier, c.range, c.distance);
        EXPECT_TRUE(std::isfinite(s));
        EXPECT_FLOAT_EQ(s, c.signal) << c.modifier << " " << c.range << " " << c.distance;
    }
}

TEST(PlaneController, TheSceneRadioRangeIsTruncatedTowardZeroAndBadValuesKeepTheTemplates) {
    TestApp app;
    auto& plane = app.Spawn<PlaneController>("Plane");
    struct Case { float metres; int range; int errors; } cases[] = {
        {800.9f, 800, 0}, {0.4f, 0, 0}, {-3.7f, -3, 0}, {std::nanf(""), -3, 1},
        {std::numeric_limits<float>::infinity(), -3, 1}, {1e12f, -3, 1}, {250, 250, 0}};
    // All cases run on the same plane, in order, because a rejected value must leave the previous
    // one: NaN, infinity and 1e12, which is finite but too large for an int, each log an error and
    // keep the -3. Truncation goes toward zero, so -3.7 becomes -3 and not -4.
    for (auto c : cases) {
        SCOPED_TRACE(c.metres);
        int before = app.ErrorCount();
        plane.SetRadioRange(c.metres);
        EXPECT_EQ(plane.radio_range, c.range);
        EXPECT_EQ(app.ErrorCount() - before, c.errors);
    }
}

// The pitch is 1 + throttle * maximum, so full throttle with 1.5 gives 2.5. With the last argument
// true the same input comes out 0.2 lower.
TEST(PlaneController, EngineSoundPitchFollowsTheThrottle) {
    EXPECT_FLOAT_EQ(PlaneEnginePitch(0, 1.5f, false), 1.0f);
    EXPECT_FLOAT_EQ(PlaneEnginePitch(1, 1.5f, false), 2.5f);
    EXPECT_FLOAT_EQ(PlaneEnginePitch(1, 1.5f, true), 2.3f);
}


TEST(PlaneController, TheCubTemplateLoadsWithItsBodiesWheelsAndSteppers) {
    TestApp app;
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    ASSERT_NE(loader, nullptr);
    std::string text;
    ASSERT_TRUE(ReadTextFile(ContentDir() + "/Resources/Vehicles/Cub.json", text));
    int before = app.ErrorCount();
    GameObject* t = loader->LoadTemplateText(app, text, "Vehicles/Cub.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(app.ErrorCount(), before);
    Transform* body = t->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* plane = body->GetGameObject().GetComponent<PlaneController>();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->wheels.size(), 3u);
    EXPECT_TRUE(plane->wheels[0]);
    EXPECT_TRUE(plane->smoothedPlane);
    EXPECT_TRUE(plane->tail_coll);
    // An ASSERT, because the next check reads element 0 and must not be reached with an empty
    // list. No frame has run yet, so both numbers compared there come from the template.
    ASSERT_EQ(plane->plusMinusInfos.size(), 1u);
    EXPECT_FLOAT_EQ(plane->elevatorCenterSetting, -plane->plusMinusInfos[0].actual_value)
        << "the authored trim and the trim stepper agree";
    EXPECT_NE(body->GetGameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(t->GetTransform().Find("Visual")->GetGameObject().GetComponent<PlaneSmoother>(), nullptr);
}


TEST(PlaneController, TheCubTakesOffFromTheAirfieldRunway) {
    AirfieldRun run;
    // A fatal failure inside Start returns only from Start itself. This wrapper ends the test as
    // well, before the plane pointer is used.
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Transform& body = run.plane->GetTransform();
    run.app->RunFor(1.0);
    EXPECT_NEAR(body.Position().y, run.start.y, 0.3f) << "parked on the runway with the throttle closed";
    TakesOff(run);
}

// Between rounds the game puts the parked plane on the next take-off spot through its transform.
TEST(PlaneController, TheParkedCubMovedAlongTheRunwayStaysParkedThenTakesOff) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // The move has to happen while the ground lock holds the body kinematic; moved earlier, the
    // plane would be an ordinary moving body and the test would miss its case.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return rb->isKinematic; }, 60 * 10, "the ground lock"));

    Transform& body = run.plane->GetTransform();
    for (float metres : {5.0f, 30.0f}) {
        SCOPED_TRACE(metres);
        // Each move starts from where the plane stands, so the second spot lies about 35 m from
        // the first parking place.
        Vector3 spot = body.Position() + body.Forward() * metres;
        body.SetPosition(spot);
        // Checked in every frame for 3 s, since a jolt that settles again would be invisible at
        // the end. The ASSERTs stop at the first bad frame and name it.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            run.app->RunFrames(1);
            ASSERT_TRUE(body.Position().IsFinite()) << "frame " << frame;
            ASSERT_LT((body.Position() - spot).Magnitude(), 0.3f) << "frame " << frame;
            ASSERT_LT(rb->Velocity().Magnitude(), 1.0f) << "frame " << frame;
        }
        EXPECT_TRUE(rb->isKinematic) << "still held by the ground lock";
        // Wheels have transforms of their own, so a broken value could sit in one of them while
        // the body still looks right.
        for (auto& w : run.plane->wheels) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->GetTransform().Position().IsFinite());
        }
    }
    TakesOff(run);
}

TEST(PlaneController, OnTheAirfieldTheSignalFallsWithDistanceFromTheTransmitter) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Transform* radio = run.sc->actual_radio_holder.Get();
    ASSERT_NE(radio, nullptr) << "the Airfield has a radio transmitter";
    EXPECT_EQ(run.plane->radio_range, 800) << "the scene's basic round range reaches the plane";
    run.app->RunFrames(2);
    EXPECT_LT(run.sc->radio_signal, 1.0f);
    EXPECT_GT(run.sc->radio_signal, 0.9f) << "the plane stands beside the pilot";
    EXPECT_EQ(run.app->LogCount("WARNING : LOW SIGNAL"), 0);

    // The parked plane stays where it is; the transmitter is carried away from it along x.
    run.input->thrust_input = 0.1f;
    struct Case { float metres, low, high; int warnings; } cases[] = {
        {200, 0.7f, 0.8f, 0}, {500, 0.33f, 0.42f, 0}, {700, 0.08f, 0.17f, 1}, {750, 0.0f, 0.1f, 1},
        {300, 0.58f, 0.67f, 1}, {900, -0.2f, 0.0f, 2}};
    // With a range of 800 m the signal at 200 m is 1 - 200 / 800 = 0.75, at 700 m 0.125 and at 900
    // m -0.125; each band surrounds such a value. Warnings are totals so far: 750 m is still the
    // dip begun at 700 m, 300 m ends it, and 900 m starts the second.
    for (auto c : cases) {
        SCOPED_TRACE(c.metres);
        radio->SetPosition(run.plane->GetTransform().Position() + Vector3{c.metres, 0, 0});
        run.app->RunFrames(2);
        EXPECT_GT(run.sc->radio_signal, c.low);
        EXPECT_LT(run.sc->radio_signal, c.high);
        EXPECT_EQ(run.app->LogCount("WARNING : LOW SIGNAL"), c.warnings);
    }
    EXPECT_EQ(run.plane->thrustInput, 0) << "beyond the range the radio is lost";
}

// At full throttle with the sticks neutral: off the ground within the runway, then 20 s of steady
// flight, never back near the ground, never steep, never slow.
void HandsOffCruise(AirfieldRun& run) {
    Transform& body = run.plane->GetTransform();
    run.input->thrust_input = 1;  // the sticks stay neutral: only the template's trim flies it
    // The cruise is measured from the first moment above 3 m. An ASSERT here leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return body.Position().y > run.start.y + 3; }, 60 * 30, "lifting off"));
    EXPECT_LT((body.Position() - run.start).Magnitude(), 300.0f) << "it left the ground within the runway";
    // The starting extremes lie outside anything the flight can reach, so the first frame replaces
    // them.
    float lowest = 1e9f, steepest = 0, slowest = 1e9f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        run.app->RunFrames(1);
        lowest = std::min(lowest, body.Position().y - run.start.y);
        // The y of forward is the sine of the pitch, and the absolute value catches climbs and
        // dives alike. Rounding can push it just past 1, where asin gives NaN; std::max would then
        // silently keep the old value and hide the steepest moment, hence the clamp.
        steepest = std::max(steepest, std::fabs(std::asin(std::clamp(body.Forward().y, -1.0f, 1.0f))) * Mathf::Rad2Deg);
        slowest = std::min(slowest, run.plane->actual_speed);
    }
    EXPECT_GT(lowest, 3.0f) << "it never came back to the ground";
    EXPECT_LT(steepest, 25.0f) << "a cruise, not a loop or a dive";
    EXPECT_GT(slowest, 15.0f) << "it never stalled";
    EXPECT_FALSE(run.plane->grounded);
    EXPECT_GT(run.sc->radio_signal, 0) << "still within the radio's range";
}

TEST(PlaneController, TheShippedTrainersLiftOffAndCruiseHandsOffAtFullThrottle) {
    struct Case { int vehicle; const char* name; } cases[] = {{3, "Cub"}, {0, "Trainer"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        AirfieldRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(c.vehicle));
        // Vehicles are chosen by number, so the name is checked to make sure the intended one is
        // flying.
        EXPECT_EQ(run.app->FindObjectOfType<PersistanceController>()->vehicle_resource, c.name);
        HandsOffCruise(run);
    }
}

TEST(PlaneController, VtolDroneDamageAndHubFieldsAreReflectedWithTheirDefaults) {
    TestApp app;
    auto& plane = app.Spawn<PlaneController>("Plane");
    // Each name is the key under which reflection exposes the field, so odd spellings are part of
    // the contract: renaming a member or changing its default fails here. The members checked
    // after this call are read directly, and the two references are only required to be
    // registered.
    ExpectReflectedDefaults(plane, {
        {"vtol_vertEngines_multipliers_pitch", 2}, {"vtol_vertEngines_multipliers_bank", 2},
        {"vtol_vertEngines_multipliers_turn", 2}, {"vtolUseUpTrhustVector", false},
        {"vtolUseLeftTrhustVector", false}, {"vtolUseRightTrhustVector", false}, {"vtolCenter", Json::array({0, 0, 0})},
        {"vtolEnginesRotVector", Json::array({0, 0, 0})}, {"vtol_propsColliders", Json::array()},
        {"droneStatusLights", Json::array()}, {"droneGroundCheckHeight", 2}, {"droneHeightCheckMask", 0},
        {"droneAgility", 5}, {"droneAutoThrottleLerp", 15}, {"droneSafeModeInputMod", 0.5},
        {"droneSafeZoneRadius", 40}, {"droneMaxHeight", 180}, {"droneSafeHeight", 0.5},
        {"droneBegVelVertClamp", Json::array({6, 6})}, {"droneBegRotLimits", Json::array({-42.5, 42.5})},
        {"droneMedVelVertClamp", Json::array({8, 8})}, {"droneMedRotLimits", Json::array({-45, 45})},
        {"droneProChinaVelVertClamp", Json::array({10, 10})}, {"droneProChinaRotLimits", Json::array({-47.5, 47.5})},
        {"droneHeightTolerance", 4}, {"droneAscendThrottleMod", 2}, {"droneDescendThrottleMod", 0.95},
        {"droneHeightReachDamp", 0.9}, {"droneProModeAgility", 200}, {"noLimits", Json::array({-180, 180})},
        {"droneProMode", false}, {"droneIntermediateMode", false}});
    EXPECT_FALSE(plane.water_crash);
    EXPECT_FALSE(plane.multiplayer_dead);
    EXPECT_FALSE(plane.flightDamage_on);
    EXPECT_TRUE(plane.tmp_msg.empty());
    EXPECT_FALSE(plane.droneGoHome);
    EXPECT_EQ(plane.droneGoHomeStatus, 0);
    EXPECT_EQ(plane.droneThrottle, 0);
    EXPECT_FALSE(plane.droneStartPosReg);
    EXPECT_FALSE(plane.vtol_rot_recorder);
    for (const char* ref : {"sceneController", "vehicle_setup_controller"})
        EXPECT_NE(plane.Type()->FindField(ref), nullptr) << ref;
}

TEST(PlaneController, KeepsTheSceneHubItFoundAndLooksAgainOnlyWhenItIsGone) {
    FlightRig rig;
    rig.plane->radio_range = 500;
    rig.scene->modifier = 1;
    rig.scene->radioHolder->SetPosition({0, 0.6f, -900});  // beside the plane
    rig.Ready();
    EXPECT_EQ(rig.plane->sceneController.Get(), rig.scene);
    // Hidden, the hub is out of reach of a look-up by name or type, but still the plane's hub.
    rig.scene->GetGameObject().SetActive(false);
    // A signal of -5 serves as a marker. The transmitter is beside the plane, so a positive value
    // afterwards can only have been written by the plane in these frames.
    rig.scene->signal = -5;
    rig.app.RunFrames(2);
    EXPECT_GT(rig.scene->signal, 0) << "the plane still writes its signal to the hub it found";

    // Destroyed at once and not at the end of a frame, so the plane's reference is already empty
    // when the next frame runs and the look-up has only the new hub to find.
    rig.app.DestroyImmediate(&rig.scene->GetGameObject());
    GameObject& hub = rig.app.CreateObject("SceneController");
    auto& next = hub.AddComponent<TestFlightScene>();
    next.modifier = 1;
    next.signal = -5;
    rig.app.RunFrames(2);
    EXPECT_EQ(rig.plane->sceneController.Get(), &next);
    EXPECT_GT(next.signal, 0) << "a new hub is found once the old one is gone";
}

TEST(PlaneController, TakeOffAndClimbAgreeAt50And100Hz) {
    struct Result { float takeOffRun, height, distance, speed; };
    auto fly = [](float dt) {
        FlightRig rig;
        // Set before Ready, so that the settling on the runway also runs with the step under test.
        rig.app.GetTime().fixedDeltaTime = dt;
        rig.Ready();
        Vector3 start = rig.Tr().Position();
        rig.Controls(1);
        Result r{};
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion needs a
        // void function.
        EXPECT_TRUE(rig.app.RunUntilOrFail([&] { return rig.Tr().Position().y > start.y + 1; }, 60 * 60, "lifting off"));
        r.takeOffRun = rig.Tr().Position().z - start.z;
        // The climb is timed from each run's own lift-off, so a later lift-off does not shorten
        // it.
        rig.app.RunFor(6.0);
        r.height = rig.Tr().Position().y - start.y;
        r.distance = rig.Tr().Position().z - start.z;
        r.speed = rig.plane->actual_speed;
        EXPECT_FALSE(rig.plane->grounded);
        return r;
    };
    Result a = fly(0.02f), b = fly(0.01f);
    EXPECT_GT(a.takeOffRun, 5.0f);
    EXPECT_GT(a.height, 10.0f) << "it climbs after lifting off";
    // The point where the wheels leave the ground moves with the step's phase (between about 33 and
    // 43 m for steps near 50 and 100 Hz alike), so it gets a wider band than the climb.
    EXPECT_NEAR(a.takeOffRun, b.takeOffRun, 0.3f * a.takeOffRun);
    // The tolerances are fractions of the 50 Hz result: a height of 20 m there would allow 4 m of
    // difference.
    EXPECT_NEAR(a.height, b.height, 0.2f * a.height);
    EXPECT_NEAR(a.distance, b.distance, 0.1f * a.distance);
    EXPECT_NEAR(a.speed, b.speed, 0.1f * a.speed);
}

}  // namespace
}  // namespace pw
