/*
 * Flies the small flight rig on the real frame loop and checks what comes out: standing still,
 * taking off, steering, landing, radio loss, engine sound and trim. A test builds a rig, brings it
 * to a known state with Ready(), Airborne() or Controls(), runs frames or seconds, then reads the
 * plane, the strip or the scene. Limits are loose where physics decides and exact where a rule
 * does. The last tests hold positions and rotations finite in attitudes where a direction cannot
 * be computed.
 */
#include <gtest/gtest.h>

#include "flight_rig.h"

namespace pw {
namespace {

TEST(PlaneFlight, SetUpReportsTheVehicleReadyAndLogsItsLines) {
    FlightRig rig;
    rig.Ready();
    EXPECT_TRUE(rig.scene->ready);
    EXPECT_EQ(rig.scene->plane, rig.plane);
    EXPECT_EQ(rig.app.Instances().Get<PlaneController>().Get(), rig.plane);
    // The two log texts differ in the spelling of their first word, so the DONE line does not add
    // to this count.
    EXPECT_EQ(rig.app.LogCount("PLaneController        <<<<<<<<< SETUP() >>>>>>>> "), 1);
    EXPECT_EQ(rig.app.LogCount("PlaneController        <<<<<<<<< SETUP() >>>>>>>> DONE"), 1);
    EXPECT_FLOAT_EQ(rig.body->mass, 2);
}

TEST(PlaneFlight, ParkedWithZeroThrottleItStaysStill) {
    FlightRig rig;
    rig.Controls(0);
    // Lets the plane settle on its wheels first, so the drop at the start is not taken for
    // drifting.
    rig.app.RunFor(1.5);
    Vector3 p0 = rig.Tr().Position();
    rig.app.RunFor(5);
    EXPECT_LT(Vector3::Distance(rig.Tr().Position(), p0), 0.05f);
    EXPECT_TRUE(rig.plane->grounded || rig.body->isKinematic);
    EXPECT_LT(rig.plane->actual_speed, 0.1f);
}

TEST(PlaneFlight, FullThrottleOnTheRunwayLiftsOffWithinItsLength) {
    FlightRig rig;
    rig.Ready();
    Vector3 start = rig.Tr().Position();
    rig.Controls(1);
    rig.app.RunUntilOrFail([&] { return rig.Tr().Position().y > start.y + 5; }, 60 * 60, "climbing 5 m");
    // The distance includes the climb to 5 m, so the ground roll itself was shorter.
    float run = rig.Tr().Position().z - start.z;
    EXPECT_GT(run, 5.0f);      // it rolled forward
    EXPECT_LT(run, 1000.0f);   // and left the ground within the runway (2 km, from its middle)
    EXPECT_FALSE(rig.plane->grounded);
    EXPECT_GT(rig.plane->actual_speed, 5);
}

// Change of heading, pitch and bank after a second of each control, from level flight.
TEST(PlaneFlight, ControlsTurnItTheWayTheAxesSay) {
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
        // Only pro mode frees the bank, so the aileron rows need it and the others run with three
        // channels.
        rig.plane->proMode = c.pro;
        rig.Airborne({0, 60, 0}, 15);
        rig.Controls(0.5f, c.turn, c.roll, c.elevator);
        rig.app.RunFor(0.6);
        // The axes are read as directions: the height of forward is the pitch, its x is the
        // heading, and the height of right is the bank. A change of 0.1 is roughly 6 degrees.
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

TEST(PlaneFlight, AGlideToTheRunwayEndsWithTheLandingCounted) {
    FlightRig rig;
    rig.Airborne({0, 4, -300}, 12);
    rig.Controls(0);
    // Taken as starting values because the counters may already have moved while the rig was set
    // up.
    int landings = rig.strip->landings, reloads = rig.plane->planeSmoother->landedReloads;
    int before = rig.app.LogCount("PlaneController    >>>> LandCheck() <<<<");
    rig.app.RunFrames(5);  // the runway contact of the teleport frame has passed
    rig.app.RunUntilOrFail([&] { return rig.plane->grounded; }, 60 * 30, "touching down");
    // Touching down and landing are two events: grounded comes with the first contact, landed only
    // once the plane has slowed.
    EXPECT_FALSE(rig.plane->landed);  // still rolling
    EXPECT_GT(rig.Tr().Position().z, -300.0f);
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 60 * 60, "the landing");
    EXPECT_EQ(rig.strip->landings, landings + 1);
    EXPECT_GE(rig.app.LogCount("PlaneController    >>>> LandCheck() <<<<") - before, 1);
    EXPECT_EQ(rig.plane->planeSmoother->landedReloads, reloads + 1);
    rig.app.RunFor(2);
    EXPECT_EQ(rig.strip->landings, landings + 1);  // standing on it counts nothing more
}

TEST(PlaneFlight, ARunwayWithoutAStripStillMarksTheLanding) {
    // Built without a strip, so there is nobody to count the landing and the plane must mark it
    // alone.
    FlightRig rig(false);
    rig.Controls(0);
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 60 * 10, "the landing");
    EXPECT_FALSE(rig.plane->airstrip);
}

TEST(PlaneFlight, TakeOffNeedsTwentySixFramesAirborneAndAQuickReturnCountsNoLanding) {
    FlightRig rig;
    rig.Ready();
    // Standing on the strip at the start counts as a landing, which is why the later checks expect
    // 1 and not 0.
    rig.app.RunUntilOrFail([&] { return rig.plane->landed; }, 600, "landed at the start");
    EXPECT_EQ(rig.strip->landings, 1);
    rig.Airborne({0, 30, 0}, 15);
    rig.plane->landed = true;  // as after the first landing
    rig.Controls(0.6f);
    // 25 frames are one short of the limit, and two more pass it, so a change of the limit by a
    // few frames either way fails here.
    rig.app.RunFrames(25);
    EXPECT_TRUE(rig.plane->landed);
    rig.app.RunFrames(2);
    EXPECT_FALSE(rig.plane->landed);
    EXPECT_EQ(rig.strip->takeOffs, 1);
    // Back on the runway at once and stopped within land_time_check: no landing.
    rig.plane->land_time_check = 1000;
    rig.plane->TakeOff();
    rig.Tr().SetPositionAndRotation({0, 0.6f, 100}, Quaternion::Identity());
    rig.body->SetVelocity({});
    rig.Controls(0);
    rig.app.RunFor(3);
    EXPECT_FALSE(rig.plane->landed);
    EXPECT_EQ(rig.strip->landings, 1);
}

TEST(PlaneFlight, AFloatPlaneRunningOnWaterIsNoTakeOff) {
    FlightRig rig;
    auto& f = rig.app.Spawn<MyFloater>("Float");
    rig.plane->canLandOnWater = true;
    rig.plane->floaters = {Ref<MyFloater>(&f)};
    rig.Airborne({0, 30, 0}, 10);
    // Set by hand, as there is no water here. Gravity is turned off so the plane stays up as if
    // carried by its float.
    f.floating = true;
    rig.plane->landed = true;
    rig.body->useGravity = false;
    rig.Controls(0.5f);
    // More than twice the 26 frames that count as a take-off, so only the float can be holding it
    // back.
    rig.app.RunFrames(60);
    EXPECT_TRUE(rig.plane->watered);
    EXPECT_TRUE(rig.plane->landed);
    EXPECT_EQ(rig.strip->takeOffs, 0);
    f.floating = false;  // off the water and flying
    rig.app.RunFrames(30);
    EXPECT_FALSE(rig.plane->landed);
}

TEST(PlaneRadio, SignalFallsWithDistanceAndLossZeroesTheControls) {
    FlightRig rig;
    rig.scene->modifier = 1;
    rig.plane->radio_range = 500;
    rig.Airborne({0, 60, 100}, 15);
    rig.Controls(0.7f, 0.2f, 0, 0);
    rig.app.RunFrames(2);
    // The signal falls in a straight line, 1 minus distance over range, so 0.7 to 0.9 stands for
    // 50 to 150 m out of 500.
    EXPECT_GT(rig.scene->signal, 0.7f);
    EXPECT_LT(rig.scene->signal, 0.9f);
    EXPECT_FLOAT_EQ(rig.plane->thrustInput, 0.7f);
    rig.scene->modifier = 0;  // an area without range
    rig.app.RunFrames(3);
    EXPECT_EQ(rig.scene->signal, 0);
    EXPECT_EQ(rig.plane->thrustInput, 0);
    EXPECT_EQ(rig.plane->turnInput, 0);
    // The signal is still 0 and Controls() is not called again, so the 0.7 that returns is the
    // stick's own value, which the loss did not overwrite.
    rig.plane->radioOff = true;  // this plane ignores the radio
    rig.app.RunFrames(2);
    EXPECT_FLOAT_EQ(rig.plane->thrustInput, 0.7f);
}

TEST(PlaneRadio, LowSignalWarningShowsOncePerDip) {
    FlightRig rig;
    rig.plane->radio_range = 100;
    rig.scene->modifier = 1;
    rig.scene->radioHolder->SetPosition({0, 0.6f, -900});
    rig.Ready();
    // Holds the plane still, so the distance is set by moving the radio holder alone.
    rig.body->isKinematic = true;
    // range 100 m: warned below 0.2, that is beyond 80 m
    struct Step { float z; int warnings; } steps[] = {{0, 0}, {70, 0}, {85, 1}, {90, 1}, {50, 1}, {95, 2}};
    for (auto s : steps) {
        rig.scene->radioHolder->SetPosition(rig.Tr().Position() - Vector3{0, 0, s.z});
        rig.app.RunFrames(2);
        EXPECT_EQ(int(rig.scene->redMessages.size()), s.warnings) << s.z;
    }
    EXPECT_EQ(rig.scene->redMessages.back(), "WARNING : LOW SIGNAL");
}

TEST(PlaneSound, EnginePitchAndVolumeFollowTheThrottleAndPauseSilencesIt) {
    FlightRig rig;
    rig.Airborne({0, 60, 0}, 15);
    auto* src = rig.plane->GetComponent<AudioSource>();
    rig.Controls(1);
    rig.app.RunFrames(3);
    // The pitch is 1 plus the throttle times audio_max_pitch, so half throttle below adds half as
    // much.
    EXPECT_FLOAT_EQ(src->pitch, 1 + rig.plane->audio_max_pitch);
    EXPECT_FLOAT_EQ(src->volume, rig.plane->audio_max_vol);
    rig.Controls(0.5f);
    rig.app.RunFrames(3);
    EXPECT_FLOAT_EQ(src->pitch, 1 + 0.5f * rig.plane->audio_max_pitch);
    rig.app.SetTimeScale(0);
    rig.app.RunFrames(1);
    EXPECT_FALSE(src->Enabled());
}

TEST(PlaneSteppers, TrimStepperSetsTheElevatorCentreAndIsStoredPerVehicle) {
    FlightRig rig;
    rig.plane->plusMinusInfos = {PlusMinusObj{"trim", "", 10, 0.05f, 0.25f, false}};
    auto& stepper = rig.app.Spawn<PlusMinusController>("TrimStepper");
    // The id joins this stepper to the entry with the number 10 above.
    stepper.id = 10;
    rig.Ready();
    // The elevator centre is the stepper's value with the sign turned: 0.25 gives -0.25, and one
    // press of 0.05 gives -0.3, while the stored value stays positive.
    EXPECT_FLOAT_EQ(rig.plane->elevatorCenterSetting, -0.25f);
    EXPECT_EQ(rig.app.Prefs().GetInt("TestPlane_/trim_/hasBeenSaved"), 1);
    stepper.ButtonPress(1);
    EXPECT_NEAR(rig.plane->elevatorCenterSetting, -0.3f, 1e-5f);
    EXPECT_NEAR(rig.app.Prefs().GetFloat("TestPlane_/trim"), 0.3f, 1e-5f);

    // The next run starts from the stored value.
    FlightRig next;
    // Both the flag and the value must be stored before Ready(), because the set-up reads them.
    next.app.Prefs().SetInt("TestPlane_/trim_/hasBeenSaved", 1);
    next.app.Prefs().SetFloat("TestPlane_/trim", 0.1f);
    next.plane->plusMinusInfos = {PlusMinusObj{"trim", "", 10, 0.05f, 0.25f, false}};
    next.Ready();
    EXPECT_NEAR(next.plane->elevatorCenterSetting, -0.1f, 1e-5f);
}

TEST(PlaneSafety, StraightUpWithThreeChannelsKeepsAFiniteRotation) {
    FlightRig rig;
    rig.Airborne({0, 60, 0}, 0);
    // The cross product of two parallel directions is zero and has no direction of its own.
    // Dividing by its length would give NaN, which would then stay in the rotation.
    rig.Tr().SetRotation(Quaternion::Euler(-90, 0, 0));  // nose straight up: forward parallel to up
    rig.body->SetVelocity({});
    rig.Controls(0, 0, 0, -1);
    rig.app.RunFrames(3);
    Quaternion q = rig.Tr().Rotation();
    EXPECT_TRUE(q.IsFinite());
    EXPECT_TRUE(std::isfinite(rig.Tr().Position().y));
}

TEST(PlaneSafety, GroundBrakeAtRestIsZeroNotNaN) {
    FlightRig rig;
    rig.Ready();
    rig.app.RunFrames(10);
    // At rest the velocity has no direction to brake against, and 0 divided by 0 is NaN. Once in a
    // force, it would spread to the position, so both are checked.
    EXPECT_TRUE(std::isfinite(rig.plane->brakeForce.x));
    EXPECT_TRUE(std::isfinite(rig.Tr().Position().x));
}

}  // namespace
}  // namespace pw
