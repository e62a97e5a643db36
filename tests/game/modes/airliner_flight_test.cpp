// The airliner mode end to end on the real flight model: a test pilot flies the first track's
// route through the control values, taking off, flying to each strip's approach, landing on it
// and stopping, so that the strips themselves report each landing to the mode.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/physics/primitive_colliders.h"
#include "game/modes/airliner_rig.h"
#include "game/services/submit_local_score.h"

namespace pw {
namespace {

// The heading is measured from +z towards +x, so {0,0,1} gives 0 and {1,0,0} gives 90; the
// vertical part is ignored.
float HeadingOf(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
// The result is wrapped into -180..180 so that the pilot turns the short way: 10 against 350 gives
// 20, where a plain subtraction gives -340 and full opposite rudder.
float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

// Flies the Cub (a three-channel plane: the rudder turns it, its bank is held level) from where it
// stands to a full stop on `runway`, landing along the strip's forward axis.
struct TestPilot {
    AirlinerRun& run;
    PlaneController& plane;
    InputController& in;

    // The phases run in this order and never step back within a flight. A leg that begins in the
    // air enters at ToApproach. A change made inside the switch selects the new case from the next
    // frame on.
    enum class Phase { TakeOff, ToApproach, Final, Rollout };

    // Runs until the plane stands still on the runway; false when `maxFrames` run out.
    bool FlyTo(const Transform& runway, int maxFrames) {
        // The axis is flattened before it is normalised, so distances along the strip stay
        // horizontal even if the strip's transform is tilted.
        const Vector3 axis = Vector3{runway.Forward().x, 0, runway.Forward().z}.Normalized();
        const auto* box = runway.GetGameObject().GetComponent<BoxCollider>();
        const float length = box ? box->size.Get().z : runway.LossyScale().z;
        const Vector3 threshold = runway.Position() - axis * (length * 0.5f);
        // The approach point lies on the extended centre line, 260 before the threshold. The
        // descent in Final uses the same 260, so the two must be changed together.
        const Vector3 approach = threshold - axis * 260.0f;
        Transform& body = plane.GetTransform();
        Phase phase = plane.grounded ? Phase::TakeOff : Phase::ToApproach;
        in.control_mode = 5;
        for (int frame = 0; frame < maxFrames; ++frame) {
            const Vector3 pos = body.Position();
            const float alt = pos.y - runway.Position().y;
            const float pitch = std::asin(std::clamp(body.Forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
            const float heading = HeadingOf(body.Forward());
            float wantAlt = 25, thrust = 1;
            Vector3 aim = approach;
            switch (phase) {
                case Phase::TakeOff:
                    in.thrust_input = 1;
                    in.turn_input = 0;
                    // A negative elevator value raises the nose. The pull is released at a height
                    // of 4, and the steering takes over above 8.
                    in.elevator_input = alt < 4 ? -0.4f : 0.0f;
                    if (alt > 8) phase = Phase::ToApproach;
                    // TakeOff and Rollout set their own controls, run their frame here and skip
                    // the shared steering below, so one pass of the loop stays one frame in each
                    // phase.
                    run.app->RunFrames(1);
                    continue;
                case Phase::ToApproach: {
                    Vector3 d = approach - pos;
                    d.y = 0;
                    // Only the horizontal distance counts, so a plane still off its height goes on
                    // to Final as well.
                    if (d.Magnitude() < 40) phase = Phase::Final;
                    break;
                }
                case Phase::Final: {
                    const float along = Vector3::Dot(pos - threshold, axis);  // < 0 before the threshold
                    // The aim point runs 60 ahead of the plane on the centre line, which draws a
                    // plane that is off to one side back onto it. At along = -100 it lies 40
                    // before the threshold.
                    aim = threshold + axis * (along + 60.0f);
                    const float touchdown = length * 0.15f;
                    // The wanted height falls in a straight line from 25 at the approach point to
                    // 0 at 15% of the strip's length. With a length of 400, touchdown is 60, so
                    // along = -100 gives 25 * 160 / 320 = 12.5.
                    wantAlt = std::clamp(25.0f * (touchdown - along) / (touchdown + 260.0f), 0.0f, 25.0f);
                    thrust = along > 0 ? 0.0f : 0.35f;
                    if (plane.grounded) phase = Phase::Rollout;
                    break;
                }
                case Phase::Rollout:
                    in.thrust_input = 0;
                    in.elevator_input = 0;
                    in.turn_input = std::clamp(AngleDiff(HeadingOf(axis), heading) * 0.03f, -1.0f, 1.0f);
                    run.app->RunFrames(1);
                    // Touching the ground only starts the rollout; the leg ends when the plane
                    // itself reports that it has landed.
                    if (plane.landed) return true;
                    continue;
            }
            Vector3 to = aim - pos;
            // Full rudder is reached at an error of about 33 degrees; 10 degrees give 0.3.
            in.turn_input = std::clamp(AngleDiff(HeadingOf(to), heading) * 0.03f, -1.0f, 1.0f);
            // The height error becomes a pitch in degrees, then the pitch error becomes elevator.
            // Being 5 too low asks for 4 degrees up, and from level flight that gives -0.2. Final
            // allows less nose-down than the cruise, which keeps the descent shallow near the
            // ground.
            const float wantPitch = std::clamp((wantAlt - alt) * 0.8f, phase == Phase::Final ? -6.0f : -10.0f, 12.0f);
            in.elevator_input = std::clamp(-(wantPitch - pitch) * 0.05f, -1.0f, 1.0f);
            in.thrust_input = thrust;
            run.app->RunFrames(1);
        }
        return false;
    }
};

// The first track flown by the test pilot: the strips themselves tell the mode of each landing.
TEST(AirbusModeController, TheFirstTrackFlownEndToEndLandsOnTheRouteInOrderAndEntersTheTable) {
    AirlinerRun run;
    ASSERT_TRUE(run.Play(0));
    EXPECT_GE(run.mode->infoWindow.PagesShown(), 2) << "the track's tips were shown";
    PlaneController& plane = *run.mode->plane_c;
    TestPilot pilot{run, plane, *run.Input()};
    // This is read before the flight so that the time added by each landing can be measured
    // against it.
    const float start = run.gui->countdownTimer.endTime;
    const auto& route = run.mode->Track().airstrip_list;
    auto* manager = run.app->FindObjectOfType<AirstripManager>();
    ASSERT_NE(manager, nullptr);
    float added = 0;
    // The count already made at the start is kept as a baseline, so the check after the loop sees
    // only landings made by the pilot.
    const int wrong = run.app->LogCount(" <<<<<<<<<<<< Wrong Airstrip >>>>>>>>>>> ");  // the landing at the start
    for (size_t leg = 0; leg < route.size(); ++leg) {
        SCOPED_TRACE(leg);
        // The route's id is an index into the manager's strip list.
        LandingStrip* strip = manager->airstrips[size_t(route[leg].id)].Get();
        ASSERT_TRUE(pilot.FlyTo(strip->GetTransform(), 60 * 120)) << "landed on strip " << route[leg].id;
        EXPECT_EQ(plane.airstrip.Get(), strip) << "it stands on the route's strip";
        run.app->RunFrames(2);
        // The last landing ends the flight instead of moving the route on, so its effects are
        // checked after the loop.
        if (leg + 1 < route.size()) {
            added += route[leg].time_to_add;
            EXPECT_EQ(run.mode->next_airstrip, int(leg) + 1) << "the mode heard the landing";
            EXPECT_NEAR(run.gui->countdownTimer.endTime - start, added, 0.01f);
        }
    }
    EXPECT_EQ(run.app->LogCount(" <<<<<<<<<<<< Wrong Airstrip >>>>>>>>>>> "), wrong) << "every landing of the flight was on the route";
    ASSERT_TRUE(run.mode->end.finished);
    EXPECT_TRUE(run.app->HasLog("FLIGHT COMPLETED !!!"));
    EXPECT_EQ(run.Input()->control_mode, 3);
    EXPECT_FALSE(run.gui->timer_active);
    EXPECT_EQ(run.app->Prefs().GetInt(kAirlinerUnlockKey), 1);
    const int result = run.gui->gameTime.intTime;
    EXPECT_GT(result, 0);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.mode->gameEnd_window.Shown(); }, 60 * 4, "the end window"));
    EXPECT_TRUE(run.mode->gameEnd_window.HighScoreShown());
    ASSERT_TRUE(run.EnterNameAndWaitForButtons("PILOT"));
    EXPECT_EQ(run.mode->gameEnd_window.Buttons(), 1);
    EXPECT_EQ(run.sc->scoreSubmit->GetLocalScores(11, true)[0].score, result);
    EXPECT_EQ(run.sc->scoreSubmit->GetLocalScores(11, true)[0].name, "PILOT");
    run.Send("Next");
    EXPECT_EQ(run.app->Prefs().GetInt(run.Carrier()->track_saveName), 1);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->ActiveSceneName() == "NeutralScene1"; }, 120, "the loader"));
    // NEXT reloads the scene, so Arrived must fetch the hub, mode and HUD again before run.sc or
    // run.mode is used.
    ASSERT_TRUE(run.Arrived());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.sc->start0; }, 600, "start0"));
    run.app->RunFrames(1);
    EXPECT_EQ(run.mode->actual_track, 1);
}

}  // namespace
}  // namespace pw
