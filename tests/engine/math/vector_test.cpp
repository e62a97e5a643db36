/*
 * Checks the 2D, 3D and 4D vector types by calling their operations on small hand-worked inputs
 * and comparing the results, mostly within a tolerance. Every test stands alone and shares no
 * state with the others. Much of the weight lies on degenerate input: zero vectors, opposite
 * directions, zero time steps and bad indices must give a defined, finite answer. The tests for
 * stepping functions call them in a loop, feeding each result back in, to show that they arrive
 * without overshooting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vector.h"
#include "math_expect.h"

namespace pw {
namespace {

using testing::Near;

// The rows place the cutoff between 9e-6 and 2e-5, and it applies to the whole length: three
// components of 5e-6 have length 8.7e-6 and still give zero. The 1e30 row guards against overflow,
// since its square, 1e60, is far beyond the float limit of about 3.4e38.
TEST(Vector, NormalizingNearZeroGivesZero) {
    struct Case {
        Vector3 v;
        bool zero;
    } cases[] = {
        {{0, 0, 0}, true},        {{1e-6f, 0, 0}, true},  {{0, 9e-6f, 0}, true},
        {{5e-6f, 5e-6f, 5e-6f}, true}, {{1e-30f, -1e-30f, 0}, true}, {{2e-5f, 0, 0}, false},
        {{3, 4, 0}, false},       {{0, 0, -7}, false},    {{1e30f, 1e30f, 1e30f}, false},
    };
    for (auto [v, zero] : cases) {
        SCOPED_TRACE(ToString(v));
        Vector3 n = v.Normalized();
        EXPECT_TRUE(n.IsFinite());
        if (zero) {
            EXPECT_EQ(n, Vector3::Zero());
        } else {
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
            EXPECT_NEAR(Vector3::Angle(n, v), 0.0f, 1e-3f);
        }
        // The in-place form must agree with the copying one in every row, the near-zero ones
        // included.
        Vector3 inPlace = v;
        inPlace.Normalize();
        EXPECT_EQ(inPlace, n);
    }
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
    EXPECT_NEAR(Vector2(0, 3e-5f).Normalized().y, 1.0f, 1e-6f);
    EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).Normalized(), Vector4::Zero());
}

// Angle is unsigned and in degrees, ignores length, and gives 0 when one side is the zero vector.
// The 1e-3 row is the delicate one: its cosine is only 5e-7 below 1, about eight float steps, so
// an angle taken from a float cosine would be too coarse for the tolerance.
TEST(Vector, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle;
    } cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90},  {Vector3::Forward(), Vector3::Back(), 180},
        {{1, 0, 0}, {1, 1, 0}, 45},                  {{2, 0, 0}, {3, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},      {Vector3::Zero(), Vector3::Up(), 0},
    };
    for (auto [from, to, angle] : cases) {
        SCOPED_TRACE(ToString(from) + " " + ToString(to));
        EXPECT_NEAR(Vector3::Angle(from, to), angle, 1e-3f);
    }
    // Positive about an axis by the left-hand rule, like rotations.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4f);
    // Swapping the two directions flips the sign while the axis stays the same.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Down(), Vector3::Right()), 90, 1e-4f);
    // In 2D there is no axis argument, and turning from right to up counts as positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2::Up(), Vector2::Right()), 90, 1e-4f);
}

// The three products are the cyclic order right, up, forward. Swapping the operands of a cross
// product negates it, so a changed sign convention fails here.
TEST(Vector, CrossFollowsOurAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector, MoveTowardsAndClampMagnitude) {
    Vector3 a{0, 0, 0}, b{3, 4, 0};
    // The distance from a to b is 5, so a step of 1 covers a fifth of it: 3/5 and 4/5.
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 1), {0.6f, 0.8f, 0}));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 5), b);
    EXPECT_EQ(Vector3::MoveTowards(a, b, 50), b);
    // Here the distance is zero, so the direction must not be found by dividing by it.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1), b);
    Vector3 v = a;
    int steps = 0;
    // The loop ends only if the last step lands on b itself. Seven steps of 0.7 cover 4.9 of the 5
    // units, and the eighth takes the remaining 0.1. The cap of 100 keeps a failure from hanging
    // the run.
    while (v != b && steps < 100) {
        v = Vector3::MoveTowards(v, b, 0.7f);
        ASSERT_LE(Vector3::Distance(a, v), 5.0f + 1e-5f);
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 2}, 0.5f), {0, 0.5f}));

    // Length 5 limited to 2.5 halves each component, while a vector already within the limit comes
    // back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({1, 0, 0}, 2), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({0, -10}, 1), {0, -1}));
}

TEST(Vector, ProjectReflectLerp) {
    // The length of the axis cancels out: the dot product 15 over the squared length 25 is 0.6,
    // and 0.6 times 5 is 3.
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::Up()), {2, 0, 4}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    // Lerp clamps its factor to 1 and stops at the end point, while LerpUnclamped runs on to 20.
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), {20, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {2, 3, 4}), {1, 3, 3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {2, 3, 4}), {2, 5, 4}));
}

TEST(Vector, SlerpTurnsAndScales) {
    // Directions turn along the great circle, lengths interpolate linearly.
    Vector3 mid = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    // Halfway between lengths 2 and 4 is 3. A straight lerp would give (1, 0, 2), with the wrong
    // length and the wrong direction.
    EXPECT_NEAR(mid.Magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, {1, 0, 1}), 0.0f, 1e-2f);
    // Opposite vectors still give a finite half-turn point.
    Vector3 half = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_TRUE(half.IsFinite());
    // No single great circle joins opposite vectors, so the test asks for some perpendicular unit
    // vector and not for a particular one.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::Forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-4f);
    // From zero it is a plain lerp (a force fading in from nothing).
    Vector3 u{0, 10, 0};
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), u, 0.25f), {0, 2.5f, 0}));
    // A factor above 1 is clamped on the path from zero too.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), u, 3.0f), u));
}

TEST(Vector, RotateTowardsLimitsTurnAndLength) {
    Vector3 current{0, 0, 1};
    Vector3 target{5, 0, 0};
    // Turn and length have separate limits. The angle may change by 30 of the 90 degrees, and the
    // length by 1 of the 4 units between 1 and 5, which gives 2.
    Vector3 step = Vector3::RotateTowards(current, target, 30 * Mathf::Deg2Rad, 1);
    EXPECT_NEAR(Vector3::Angle(step, current), 30.0f, 1e-3f);
    EXPECT_NEAR(step.Magnitude(), 2.0f, 1e-4f);
    EXPECT_GT(step.x, 0.0f);  // toward the target
    int steps = 0;
    while (!Vector3::Approximately(current, target) && steps < 100) {
        current = Vector3::RotateTowards(current, target, 0.25f, 0.5f);
        // The angle starts at 90 degrees, so a larger one would mean turning away from the target.
        ASSERT_LE(Vector3::Angle(current, target), 90.0f + 1e-3f);
        ++steps;
    }
    EXPECT_LT(steps, 100);
    // A zero vector has no direction to turn from, so the result points along the target with the
    // length step of 2.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Zero(), target, 1, 2), {2, 0, 0}));
    EXPECT_TRUE(Vector3::RotateTowards(Vector3::Forward(), Vector3::Back(), 0.1f, 0).IsFinite());
}

TEST(Vector, SmoothDampConvergesAndIgnoresZeroStep) {
    Vector3 velocity{1, 2, 3};
    // With no time passed, neither the position nor the caller's velocity may change, whether the
    // goal is far off or already reached.
    EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, {5, 5, 5}, velocity, 0.3f, 0.0f), Vector3(1, 1, 1));
    EXPECT_EQ(velocity, Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::SmoothDamp({5, 5, 5}, {5, 5, 5}, velocity, 0.3f, 0.0f), Vector3(5, 5, 5));
    EXPECT_EQ(velocity, Vector3(1, 2, 3));

    velocity = Vector3::Zero();
    // A smoothing time of zero must not leave infinities or NaN in the result or in the velocity,
    // which is carried into the next call.
    Vector3 zeroTime = Vector3::SmoothDamp({0, 0, 0}, {1, 2, 3}, velocity, 0.0f, 1 / 60.0f);
    EXPECT_TRUE(zeroTime.IsFinite());
    EXPECT_TRUE(velocity.IsFinite());

    Vector3 p{0, 0, 0}, goal{10, -4, 2};
    velocity = Vector3::Zero();
    int steps = 0;
    float lastDistance = Vector3::Distance(p, goal);
    while (Vector3::Distance(p, goal) > 1e-3f && steps < 10000) {
        p = Vector3::SmoothDamp(p, goal, velocity, 0.25f, 1 / 60.0f);
        float d = Vector3::Distance(p, goal);
        // The distance may never grow from one step to the next, which rules out overshoot and
        // oscillation.
        ASSERT_LE(d, lastDistance + 1e-5f);
        lastDistance = d;
        ++steps;
    }
    EXPECT_LT(steps, 10000);
    // With a speed limit the steps stay short.
    p = Vector3::Zero();
    velocity = Vector3::Zero();
    for (int i = 0; i < 50; ++i) {
        Vector3 next = Vector3::SmoothDamp(p, goal, velocity, 0.25f, 0.02f, 1.0f);
        // The last argument limits speed to 1 unit per second, so a 0.02 s step may move 0.02
        // units, with 1% allowed for rounding.
        EXPECT_LE(Vector3::Distance(next, p) / 0.02f, 1.01f);
        p = next;
    }
}

TEST(Vector, IndexingAndBadIndex) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
    v[1] = 7;
    EXPECT_EQ(v.y, 7);
    testing::LogCapture log;
    // An index out of range, above or below, reads x and logs one error, so the two bad reads make
    // two.
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(Vector2(4, 5)[-1], 4);
    EXPECT_EQ(log.Errors(), 2);
}

TEST(Vector, ConversionsAndText) {
    Vector3 v(Vector2(1, 2));
    // Widening fills z with 0, and narrowing drops it.
    EXPECT_EQ(v, Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(4, 5, 6)), Vector2(4, 5));
    EXPECT_EQ(ToString(Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(ToString(Vector2(-0.5f, 10)), "(-0.50, 10.00)");
    EXPECT_TRUE(Vector3::Approximately({1, 1, 1}, {1, 1, 1.000001f}));
    EXPECT_FALSE(Vector3::Approximately({1, 1, 1}, {1, 1, 1.001f}));
    EXPECT_FALSE(Vector3(1, Mathf::Infinity, 0).IsFinite());
    EXPECT_NEAR(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f, 0);
    EXPECT_NEAR(Vector4(1, 2, 2, 4).Magnitude(), 5.0f, 1e-6f);
}

}  // namespace
}  // namespace pw
