// The rotary-wing vehicles of the catalogue on the real physics of the shipped Airfield: hover,
// climb, cyclic, tail, an empty battery and the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flight/heli_run.h"

namespace pw {
namespace {

// Flies the helicopter, the quadcopter and the UFO on full physics and judges them by where they
// end up, not by the forces applied. Most tests start a HeliRun, lift the vehicle clear of the
// ground, give it its hover input and then change one control for a number of frames. Hover comes
// after Start and Lift because it computes the input from the body's mass and the vehicle's own
// physics model. The remaining tests work from the ground or set the throttle themselves.
struct Vehicle { int id; const char* name; };
// The order matters: the cyclic test takes the first two entries by index to leave out the UFO,
// which does not tilt.
constexpr Vehicle kAll[] = {{kHeli, "Heli"}, {kQuadcopter, "Quadcopter"}, {kUfo, "UFO"}};

// The input that holds a vehicle up: the hover rotor velocity, the hover thrust, or for the UFO
// with its hover assist no input at all (its rotor already at the hover velocity).
void Hover(HeliRun& run) {
    HeliController2& h = *run.heli;
    float weight = run.rb->mass * 9.81f;
    if (h.v_physics == 1) {
        // In the torque model lift is thrust x engine power, so this thrust makes lift and weight
        // equal.
        run.input->thrust_input = weight / h.v_physics_m_2.enginePower;
    } else if (h.v_physics == 2) {
        h.HCS = true;
        // The assist eases the rotor slowly, so it is put at the hover velocity by hand; otherwise
        // the UFO would sink or climb while the rotor catches up.
        h.rotor_Velocity = weight / h.max_Rotor_Force;
    } else {
        run.input->thrust_input = weight / h.max_Rotor_Force;
    }
}

TEST(HeliFlight, EachVehicleHoldsItsHeightAtItsHoverInput) {
    for (auto v : kAll) {
        SCOPED_TRACE(v.name);
        HeliRun run;
        // A failed ASSERT inside Start returns from Start alone. This wrapper ends the test as
        // well, before run.heli is used.
        ASSERT_NO_FATAL_FAILURE(run.Start(v.id));
        run.Lift(10);
        Hover(run);
        float y0 = run.Position().y;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            run.app->RunFrames(1);
            // Checked after each of the 240 frames, so a bob that happens to end at the right
            // height still fails.
            ASSERT_NEAR(run.Position().y, y0, 0.4f) << "frame " << frame;
        }
        EXPECT_LT(run.rb->Velocity().Magnitude(), 0.3f);
    }
}

TEST(HeliFlight, FullCollectiveClimbsAndWithHoverAssistTheThrottleLeavesTheRotorAlone) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    float y0 = run.Position().y;
    run.input->thrust_input = 1;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.Position().y > y0 + 5; }, 60 * 3, "climbing 5 m"));
    EXPECT_FALSE(run.heli->landed) << "the take-off cleared the landing";

    run.heli->HCS = true;
    float rv = run.heli->rotor_Velocity;
    float hover = run.rb->mass * 9.81f / run.heli->max_Rotor_Force;
    run.input->thrust_input = 0.2f;
    run.app->RunFrames(30);
    // A frame of 1/60 s closes 5 / 3600 of the gap, so 30 frames close about 4 percent. The rotor
    // must have dropped a little, yet stay above the hover velocity; one that followed the
    // throttle would be at 0.2.
    EXPECT_LT(run.heli->rotor_Velocity, rv) << "it eases from full towards the hover velocity";
    EXPECT_GT(run.heli->rotor_Velocity, hover) << "slowly";
}

TEST(HeliFlight, CyclicTiltsTheHelicopterAndTheQuadcopterAndMovesThemForward) {
    for (auto v : {kAll[0], kAll[1]}) {
        SCOPED_TRACE(v.name);
        HeliRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(v.id));
        run.Lift(15);
        Hover(run);
        Vector3 fwd0 = run.heli->GetTransform().Forward(), p0 = run.Position();
        run.input->elevator_input = 0.4f;  // pushed: nose down
        run.app->RunFrames(60 * 2);
        EXPECT_LT(run.heli->GetTransform().Forward().y, -0.05f) << "the nose went down";
        Vector3 moved = run.Position() - p0;
        EXPECT_GT(Vector3::Dot(moved, fwd0), 1.0f) << "it flies the way it faces";
        // Sideways drift may be anything below the forward distance: the test asks for the right
        // direction, not a straight track.
        EXPECT_LT(std::fabs(Vector3::Dot(moved, run.heli->GetTransform().Right())), Vector3::Dot(moved, fwd0));
    }
}

TEST(HeliFlight, TheUfoSlidesWithoutTiltingAndLevelsItself) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kUfo));
    run.Lift(10);
    Hover(run);
    Transform& t = run.heli->GetTransform();
    // The axes are read once, while the UFO is upright, and serve all three cases. A roll of -0.3
    // must slide it to its left, hence the negated right axis.
    struct Case { float pitch, roll; Vector3 axis; } cases[] = {{0.3f, 0, t.Forward()}, {0, 0.3f, t.Right()}, {0, -0.3f, -t.Right()}};
    for (auto c : cases) {
        SCOPED_TRACE(c.roll);
        // Stops the slide of the case before, which would otherwise be counted in this one's
        // distance.
        run.rb->SetVelocity({});
        Vector3 p0 = run.Position();
        run.input->elevator_input = c.pitch;
        run.input->roll_input = c.roll;
        run.app->RunFrames(60);
        EXPECT_GT(Vector3::Dot(run.Position() - p0, c.axis), 1.0f);
        EXPECT_LT(Vector3::Angle(t.Up(), Vector3::Up()), 1.0f) << "no tilt";
    }
    run.input->elevator_input = run.input->roll_input = 0;
    // Keeps the heading and tips the body by 20 and 15 degrees, about 25 together, which has to
    // shrink below 3 in three seconds.
    run.rb->SetRotation(Quaternion::Euler(20, t.EulerAngles().y, -15));
    run.app->RunFrames(60 * 3);
    EXPECT_LT(Vector3::Angle(t.Up(), Vector3::Up()), 3.0f) << "levelled from a tilt";
}

TEST(HeliFlight, TheTailTurnsEachVehicleTheWayTheTurnValueSays) {
    for (auto v : kAll) {
        for (float turn : {0.5f, -0.5f}) {
            SCOPED_TRACE(v.name);
            SCOPED_TRACE(turn);
            HeliRun run;
            ASSERT_NO_FATAL_FAILURE(run.Start(v.id));
            run.Lift(10);
            Hover(run);
            run.app->RunFrames(10);
            Vector3 fwd0 = run.heli->GetTransform().Forward();
            // Both headings are flattened before they are compared, so a nod of the nose is not
            // measured as yaw.
            fwd0.y = 0;
            run.input->turn_input = turn;
            run.app->RunFrames(45);
            Vector3 fwd = run.heli->GetTransform().Forward();
            fwd.y = 0;
            float yaw = Vector3::SignedAngle(fwd0, fwd, Vector3::Up());
            // For a left turn the sign is flipped, so one check demands at least 10 degrees the
            // right way; a turn the wrong way comes out negative and fails.
            EXPECT_GT(turn > 0 ? yaw : -yaw, 10.0f) << "yawed " << yaw << " degrees (positive: to the right)";
        }
    }
}

TEST(HeliFlight, WithAnEmptyBatteryEachVehicleComesDown) {
    for (auto v : kAll) {
        SCOPED_TRACE(v.name);
        HeliRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(v.id));
        run.heli->battery = 0.0001f;  // drained by the next frame's thrust
        run.input->thrust_input = 1;
        run.app->RunFrames(2);
        // The battery must be empty before the vehicle is lifted, or the hover input below would
        // hold it up.
        ASSERT_EQ(run.heli->batteryEffector, 0);
        run.Lift(10);
        Hover(run);
        float y0 = run.Position().y;
        run.app->RunFrames(60);
        // A free fall covers about 4.9 m in a second, so a drop of 2 m leaves room for drag but
        // not for real lift.
        EXPECT_LT(run.Position().y, y0 - 2) << "no lift";
    }
}

TEST(HeliFlight, OnTheGroundWithZeroCollectiveEachVehicleStaysPut) {
    for (auto v : kAll) {
        SCOPED_TRACE(v.name);
        HeliRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(v.id));
        Vector3 p0 = run.Position();
        run.app->RunFrames(60 * 3);
        EXPECT_LT((run.Position() - p0).Magnitude(), 0.05f);
        EXPECT_TRUE(run.heli->landed) << "resting on its landing gear";
        EXPECT_EQ(run.heli->batteryCharge, 0) << "the grass charges nothing";
    }
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// The tail cancels the main rotor's torque of the rotor velocity being flown, so opening or
// closing the throttle does not swing the heading.
TEST(HeliFlight, AThrottleChangeLeavesTheHeadingOfTheHelicopterAlone) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    run.Lift(10);
    Vector3 fwd0 = run.heli->GetTransform().Forward();
    // Steps up and then down, so a swing from opening the throttle and one from closing it both
    // get a chance to show.
    for (float thrust : {0.5f, 0.9f, 0.3f}) {
        run.input->thrust_input = thrust;
        run.app->RunFrames(30);
    }
    float yaw = Vector3::SignedAngle(fwd0, run.heli->GetTransform().Forward(), Vector3::Up());
    EXPECT_LT(std::fabs(yaw), 2.0f);
}

}  // namespace
}  // namespace pw
