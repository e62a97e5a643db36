/*
 * Compares the plane's free formula functions with tables of worked values, so no app, scene or
 * frame is needed.
 */
#include <gtest/gtest.h>

#include "game/flight/plane_controller.h"

namespace pw {
namespace {

TEST(PlaneFormulas, BankFactorIsOneLevelOrInvertedAndZeroAtAKnifeEdge) {
    // The factor falls in a straight line with the angle from level or inverted: 45 and 225 give
    // 0.5, where a cosine would give 0.71.
    struct Case { float z, lift; } cases[] = {
        {0, 1}, {360, 1}, {45, 0.5f}, {315, 0.5f}, {90, 0}, {270, 0}, {180, 1}, {135, 0.5f}, {225, 0.5f}};
    for (auto c : cases) {
        EXPECT_NEAR(PlaneLiftBankFactor(c.z), c.lift, 1e-5f) << c.z;
        // Drag keeps 0.2 at a knife edge, where lift is zero.
        EXPECT_NEAR(PlaneDragBankFactor(c.z), c.lift + 0.2f, 1e-5f) << c.z;
    }
}

TEST(PlaneFormulas, BrakeBelowAThrustOfZeroPointTwoOnTheGround) {
    // Exactly 0.2 already releases the brake.
    struct Case { float thrust; bool ground; float brake; } cases[] = {
        {0.19f, true, 0.6f}, {0.2f, true, 0}, {-1, true, 0.6f}, {0, false, 0}, {1, true, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(PlaneBrake(c.thrust, c.ground), c.brake) << c.thrust;
}

TEST(PlaneFormulas, RadioSignalWithoutRangeIsLostNotADivisionByZero) {
    // The signal is 1 - distance / (range * modifier), so 50 m at modifier 2 gives 0.5 and twice
    // the range gives -1, unclamped.
    struct Case { float modifier, range, distance, signal; } cases[] = {
        {1, 50, 0, 1}, {1, 50, 25, 0.5f}, {1, 50, 50, 0}, {1, 50, 100, -1}, {2, 50, 50, 0.5f},
        {0, 50, 10, 0}, {1, 0, 10, 0}, {-1, 50, 0, 0}, {0, 0, 0, 0}};
    for (auto c : cases) {
        float s = PlaneRadioSignal(c.modifier, c.range, c.distance);
        EXPECT_TRUE(std::isfinite(s));
        EXPECT_FLOAT_EQ(s, c.signal) << c.modifier << " " << c.range << " " << c.distance;
    }
}

TEST(PlaneFormulas, EngineSoundPitchFollowsTheThrottle) {
    EXPECT_FLOAT_EQ(PlaneEnginePitch(0, 1.5f, false), 1.0f);
    EXPECT_FLOAT_EQ(PlaneEnginePitch(1, 1.5f, false), 2.5f);
    EXPECT_FLOAT_EQ(PlaneEnginePitch(1, 1.5f, true), 2.3f);
}

}  // namespace
}  // namespace pw
