// The first-order intercept: where it finds a time ahead the shot and the target meet there;
// where none exists it gives 0 (aim at the target's present position), and never a value that is
// not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/combat/intercept_point.h"

namespace pw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Case {
    const char* what;
    float s;      // the shot's speed
    Vector3 p, v; // the target's position and velocity relative to the shooter
};

TEST(InterceptPoint, WhereATimeAheadExistsTheShotAndTheTargetMeetThere) {
    const Case cases[] = {
        {"a crossing target", 50, {0, 0, 100}, {10, 0, 0}},
        {"a double root", 10, {100, 0, 0}, {-20, 10, 0}},
        {"as fast as the shot, closing (v.p < 0)", 10, {100, 0, 0}, {-10, 0, 0}},
        {"a receding target slower than the shot", 50, {0, 20, 100}, {0, 0, 30}},
        {"a target flying at the shooter", 40, {0, 0, 200}, {0, 0, -60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float t = InterceptPoint::FirstOrderInterceptTime(c.s, c.p, c.v);
        ASSERT_GT(t, 0);
        EXPECT_NEAR((c.p + c.v * t).Magnitude(), c.s * t, 1e-3f * c.s * t);
    }
}

TEST(InterceptPoint, TheDoubleRootAndTheEqualSpeedCaseGiveTheirOneCrossing) {
    EXPECT_FLOAT_EQ(InterceptPoint::FirstOrderInterceptTime(10, {100, 0, 0}, {-20, 10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(InterceptPoint::FirstOrderInterceptTime(10, {100, 0, 0}, {-10, 0, 0}), 5.0f);
}

TEST(InterceptPoint, AMovingShooterLeadsByTheRelativeMotion) {
    Vector3 shooter{10, 0, 0}, shooterVel{5, 0, 0}, target{10, 0, 100}, targetVel{5, 0, 10};
    float s = 50;
    Vector3 aim = InterceptPoint::FirstOrderIntercept(shooter, shooterVel, s, target, targetVel);
    float t = InterceptPoint::FirstOrderInterceptTime(s, target - shooter, targetVel - shooterVel);
    ASSERT_GT(t, 0);
    EXPECT_NEAR((aim - shooter).Magnitude(), s * t, 1e-3f * s * t) << "the shot covers the lead distance in t";
    EXPECT_NEAR(aim.z, 100 + 10 * t, 1e-3f);
    EXPECT_NEAR(aim.x, 10, 1e-4f) << "the shooter's own drift is not led";
}

TEST(InterceptPoint, WithoutATimeAheadItIsZeroAndFinite) {
    const Case cases[] = {
        {"a target at rest", 50, {0, 0, 100}, {0, 0, 0}},
        {"nearly at rest (speed squared under 0.001)", 50, {0, 0, 100}, {0.02f, 0, 0}},
        {"receding faster than the shot", 5, {0, 0, 100}, {0, 0, 10}},
        {"as fast as the shot, v.p = 0", 10, {0, 0, 100}, {10, 0, 0}},
        {"as fast as the shot, at the shooter", 10, {0, 0, 0}, {10, 0, 0}},
        {"as fast as the shot, receding", 10, {100, 0, 0}, {10, 0, 0}},
        {"an infinite lead speed (distanceFactor 0)", kInf, {0, 0, 100}, {10, 0, 0}},
        {"a lead speed not a number (0 / 0)", kNaN, {0, 0, 100}, {10, 0, 0}},
        {"a velocity not a number", 50, {0, 0, 100}, {kNaN, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float t = InterceptPoint::FirstOrderInterceptTime(c.s, c.p, c.v);
        EXPECT_EQ(t, 0.0f);
        Vector3 aim = InterceptPoint::FirstOrderIntercept({}, {}, c.s, c.p, c.v);
        EXPECT_TRUE(aim.IsFinite());
    }
}

TEST(InterceptPoint, AShotAtTheLeadSpeedWithoutGravityMeetsTheTarget) {
    // A body flying straight at the lead speed toward the returned point, stepped as the physics
    // steps it, is where the target is when it gets there.
    Vector3 shooter{0, 2, 0}, target{-30, 12, 60}, targetVel{18, -1, 4};
    float s = 90;
    Vector3 aim = InterceptPoint::FirstOrderIntercept(shooter, {}, s, target, targetVel);
    Vector3 shotVel = (aim - shooter).Normalized() * s;
    float closest = 1e9f;
    Vector3 shot = shooter, tgt = target;
    for (int i = 0; i < 500; ++i) {
        shot += shotVel * 0.002f;
        tgt += targetVel * 0.002f;
        closest = std::min(closest, (shot - tgt).Magnitude());
    }
    EXPECT_LT(closest, 0.1f);
}

}  // namespace
}  // namespace pw
