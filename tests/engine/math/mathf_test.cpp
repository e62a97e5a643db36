/*
 * Checks the scalar math helpers, mostly through tables of inputs and expected results. The tests
 * fix behaviour where a plain formula or the standard library would go astray: ties in rounding,
 * integer overflow, angles that wrap, zero lengths and time steps, and arguments outside a
 * function's domain. The SmoothDamp tests drive it as a caller would, passing each result back in
 * as the next value, with the velocity kept in a variable that the function updates by reference.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/mathf.h"

namespace pw {
namespace {

TEST(Mathf, RoundGoesHalfToEven) {
    // 8388609 is 2^23 + 1, where floats are a whole unit apart. Rounding by adding 0.5 and taking
    // the floor would turn it into 8388610, so it has to come back untouched.
    struct Case {
        float value;
        float expected;
    } cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},   {-0.5f, -0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {0.49f, 0.0f},  {0.51f, 1.0f},  {-0.51f, -1.0f},
        {2.4999f, 2.0f}, {7.0f, 7.0f},  {-7.0f, -7.0f}, {1e9f, 1e9f},   {8388609.0f, 8388609.0f},
        {0.0f, 0.0f},
    };
    for (auto [value, expected] : cases) {
        SCOPED_TRACE(value);
        float r = Mathf::Round(value);
        EXPECT_EQ(r, expected);
        // -0.0 equals 0.0, so only the sign bit shows that -0.5 rounds to negative zero.
        EXPECT_EQ(std::signbit(r), std::signbit(expected));
        EXPECT_EQ(Mathf::RoundToInt(value), static_cast<int>(expected));
    }
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    // Converting a float that does not fit in an int is undefined behaviour in C++, so the helpers
    // must limit the value before they cast. NaN has no nearest int and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, DeltaAngleIsTheShortSignedDifference) {
    // Results lie in (-180, 180], so a half turn is +180 in either direction: both 0 to 180 and
    // 180 to 0 give 180. One degree further, 0 to 181 becomes -179.
    struct Case {
        float current, target, expected;
    } cases[] = {
        {0, 90, 90},     {90, 0, -90},    {350, 10, 20},   {10, 350, -20},  {0, 180, 180},
        {180, 0, 180},   {0, -180, 180},  {0, 540, 180},   {1080, 90, 90},  {-710, 0, -10},
        {45, 45, 0},     {0, 181, -179},  {0, 179, 179},   {720.5f, 0.5f, 0},
    };
    for (auto [current, target, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << current << " -> " << target);
        float d = Mathf::DeltaAngle(current, target);
        EXPECT_NEAR(d, expected, 1e-3f);
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Mathf, LerpAngleGoesTheShortWayRound) {
    // The result is the start angle plus a share of the short difference, and it is not wrapped
    // afterwards. From 350 to 10 the difference is 20, so halfway is 360 and not 0; from 720 to 10
    // it ends at 730. t is held to 0..1.
    struct Case {
        float a, b, t, expected;
    } cases[] = {
        {350, 10, 0.5f, 360},  {10, 350, 0.5f, 0},  {0, 90, 0.5f, 45},  {0, 270, 0.5f, -45},
        {0, 90, 2.0f, 90},     {0, 90, -1.0f, 0},   {720, 10, 1.0f, 730},
    };
    for (auto [a, b, t, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << a << " " << b << " " << t);
        EXPECT_NEAR(Mathf::LerpAngle(a, b, t), expected, 1e-3f);
    }
}

TEST(Mathf, RepeatAndPingPongHandleNegatives) {
    // PingPong climbs to length and comes back, with a period of twice the length: for length 3, t
    // = 4 is one past the top and gives 2. Negative t continues the same pattern, so Repeat(-1, 3)
    // is 2 and not -1.
    struct Case {
        float t, length, repeat, pingPong;
    } cases[] = {
        {0, 3, 0, 0},       {1, 3, 1, 1},       {3, 3, 0, 3},       {4, 3, 1, 2},
        {-1, 3, 2, 1},      {-3, 3, 0, 3},      {-4, 3, 2, 2},      {7.5f, 3, 1.5f, 1.5f},
        {-0.5f, 3, 2.5f, 0.5f}, {6, 3, 0, 0},   {5, 3, 2, 1},       {-370, 360, 350, 350},
    };
    for (auto [t, length, repeat, pingPong] : cases) {
        SCOPED_TRACE(::testing::Message() << t << " over " << length);
        EXPECT_NEAR(Mathf::Repeat(t, length), repeat, 1e-4f);
        EXPECT_NEAR(Mathf::PingPong(t, length), pingPong, 1e-4f);
    }
    // A zero or negative length leaves no range to repeat over and gives 0.
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5, 0), 0.0f);
    EXPECT_EQ(Mathf::Repeat(5, -2), 0.0f);
}

TEST(Mathf, InverseLerpAndLerp) {
    // Equal ends would divide by zero, so the answer is 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 2), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // Reversed ends work as well: 15 is still halfway from 20 to 10.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 0), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 1), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3.0f);
    EXPECT_LT(Mathf::SmoothStep(0, 1, 0.1f), 0.1f);  // eases in
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {-5, -6, 0.25f, -5.25f}, {4, 4, 1, 4},
        {0, 1, 1, 1},  {0, 10, 0, 0},
    };
    for (auto [current, target, maxDelta, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << current << " -> " << target << " by " << maxDelta);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(current, target, maxDelta), expected);
    }
    float v = 0;
    int steps = 0;
    // The loop compares exactly, so it ends early only if the last step lands on the target
    // itself: 0.3, 0.6, 0.9, then 1. The step cap keeps a failure from hanging the test.
    while (v != 1.0f && steps < 100) {
        float next = Mathf::MoveTowards(v, 1.0f, 0.3f);
        ASSERT_LE(next, 1.0f);
        v = next;
        ++steps;
    }
    EXPECT_EQ(steps, 4);
}

TEST(Mathf, MoveTowardsAngleTakesTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
    // The gap is only 20, so a step of 50 arrives, and the result is the target as given, 350, not
    // the equivalent -10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 50), 350);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(0, 90, 10), 10);
}

TEST(Mathf, SmoothDampWithZeroTimeStepChangesNothing) {
    float velocity = 2.5f;
    // No time has passed, so neither the value nor the velocity may move. Working out a speed by
    // dividing by the time step would give NaN or infinity here.
    EXPECT_EQ(Mathf::SmoothDamp(1, 10, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.5f);
    EXPECT_EQ(Mathf::SmoothDamp(1, 10, velocity, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.5f);
    // Already at the target: still nothing changes, the velocity included.
    EXPECT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.3f, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 2.5f);
}

TEST(Mathf, SmoothDampWithZeroSmoothTimeIsFiniteAndArrives) {
    float velocity = 0;
    // A zero smooth time means arriving within this one step, though it cannot be used as a
    // divisor.
    float value = Mathf::SmoothDamp(0, 10, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        // The last two cases take steps longer than the smooth time, up to ten times as long,
        // where a simple integration would overshoot or blow up.
        float from, to, smoothTime, dt;
    } cases[] = {{0, 10, 0.3f, 1 / 60.0f}, {5, -5, 1.0f, 0.02f}, {0, 1, 0.05f, 0.1f}, {0, 100, 0.1f, 1.0f}};
    for (auto [from, to, smoothTime, dt] : cases) {
        SCOPED_TRACE(::testing::Message() << from << " -> " << to << " in " << smoothTime);
        float value = from, velocity = 0;
        int steps = 0;
        const int limit = 10000;
        while (std::fabs(value - to) > 1e-3f && steps < limit) {
            float next = Mathf::SmoothDamp(value, to, velocity, smoothTime, dt);
            ASSERT_TRUE(std::isfinite(next) && std::isfinite(velocity));
            // Moves monotonically toward the target and never past it.
            ASSERT_LE(std::fabs(next - to), std::fabs(value - to) + 1e-6f);
            ASSERT_GE((next - value) * (to - from), 0.0f);
            // The product stays non-negative only while next is on the starting side of the
            // target, or exactly on it.
            ASSERT_GE((next - to) * (from - to), 0.0f);
            value = next;
            ++steps;
        }
        ASSERT_LT(steps, limit) << "did not arrive";
        // About seven smooth times bring it within a thousandth of ten.
        EXPECT_LE(steps * dt, 12.0f * smoothTime + dt);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0, velocity = 0;
    const float dt = 0.02f, maxSpeed = 2.0f;
    for (int i = 0; i < 200; ++i) {
        float next = Mathf::SmoothDamp(value, 100, velocity, 0.5f, dt, maxSpeed);
        EXPECT_LE((next - value) / dt, maxSpeed * 1.01f) << "step " << i;
        value = next;
    }
    // 200 steps of 0.02 at full speed would cover 8 units; at least half of that must be reached.
    EXPECT_GT(value, 0.5f * maxSpeed * 200 * dt);  // it still moves, near the limit
}

TEST(Mathf, SmoothDampAngleGoesTheShortWay) {
    float velocity = 0;
    float value = 350;
    for (int i = 0; i < 600; ++i) value = Mathf::SmoothDampAngle(value, 10, velocity, 0.2f, 1 / 60.0f);
    // The value passes through 360 without wrapping and settles at 370, which is the same heading
    // as 10.
    EXPECT_NEAR(value, 370.0f, 1e-2f);
}

TEST(Mathf, SignClampMinMaxAndPowers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0, 1), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);  // mixed types take the common type
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    // Ties go up: 6 is as far from 4 as from 8 and gives 8, while 5 is nearer to 4. Zero and
    // negatives give 0. For INT_MAX the next power, 2^31, does not fit in an int, so both
    // functions stop at 2^30.
    struct Case {
        int value;
        bool isPower;
        int closest;
        int next;
    } cases[] = {{0, false, 0, 0},  {1, true, 1, 1},   {2, true, 2, 2},   {3, false, 4, 4},
                 {5, false, 4, 8},  {6, false, 8, 8},  {7, false, 8, 8},  {100, false, 128, 128},
                 {1024, true, 1024, 1024}, {-4, false, 0, 0}, {INT_MAX, false, 1 << 30, 1 << 30}};
    for (auto [value, isPower, closest, next] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(value), isPower);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(value), closest);
        EXPECT_EQ(Mathf::NextPowerOfTwo(value), next);
    }
}

TEST(Mathf, DomainErrorsGiveNumbersNotNaN) {
    EXPECT_EQ(Mathf::Sqrt(-4), 0.0f);
    EXPECT_EQ(Mathf::Sqrt(9), 3.0f);
    // A negative base with a fractional exponent has no real result in the standard pow and gives
    // 0 here; with a whole exponent the sign is kept, as in the next check.
    EXPECT_EQ(Mathf::Pow(-8, 1.0f / 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Pow(-2, 3), -8.0f);
    // Rounding can push a cosine or sine slightly past 1, so the input is limited to -1..1 first.
    EXPECT_FLOAT_EQ(Mathf::Asin(1.0001f), Mathf::PI / 2);
    EXPECT_FLOAT_EQ(Mathf::Acos(-1.5f), Mathf::PI);
    EXPECT_EQ(Mathf::Log(0), Mathf::NegativeInfinity);
    EXPECT_EQ(Mathf::Log(-1), Mathf::NegativeInfinity);
    EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3.0f);
    EXPECT_FALSE(std::isnan(Mathf::Log(8, -2)));
    EXPECT_FLOAT_EQ(Mathf::Atan2(1, 0), Mathf::PI / 2);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Half a unit in a million is a relative difference of 5e-7, which passes, while the much
    // smaller gap of 1e-6 from zero does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

}  // namespace
}  // namespace pw
