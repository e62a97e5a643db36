// Tolerant comparisons for the math tests: vectors by distance, rotations by the angle between
// them, so each check says "the same within tol" rather than "these exact floats".
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "support/captured_log.h"
#include "engine/math/math.h"

namespace pw::testing {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    float d = Vector3::Distance(actual, expected);
    if (actual.IsFinite() && d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual << " (" << actual.x << ", " << actual.y << ", " << actual.z
           << "), expected " << expected << ", distance " << d;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tol = 1e-4f) {
    float d = Vector2::Distance(actual, expected);
    if (actual.IsFinite() && d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual << ", expected " << expected << ", distance " << d;
}

// Same rotation (either sign of the quaternion) within tolDegrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tolDegrees = 0.01f) {
    if (!actual.IsFinite()) return ::testing::AssertionFailure() << "not finite: " << actual;
    // Compare through rotated axes, which does not depend on Quaternion::Angle being right.
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (Vector3 axis : axes) {
        float angle = Vector3::Angle(actual * axis, expected * axis);
        if (!(angle <= tolDegrees)) {
            return ::testing::AssertionFailure()
                   << "got " << actual << ", expected " << expected << ": axis " << axis
                   << " differs by " << angle << " degrees";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsUnit(Quaternion q, float tol = 1e-4f) {
    float n = std::sqrt(Quaternion::Dot(q, q));
    if (q.IsFinite() && std::fabs(n - 1.0f) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << q << " has norm " << n;
}

// Captures the log lines written while it lives (the engine's Log:: goes to it).
class LogCapture {
public:
    int Errors() const { return capture_.logger.Count("", LogLevel::Error); }

private:
    CapturedLog capture_;
};

}  // namespace pw::testing
