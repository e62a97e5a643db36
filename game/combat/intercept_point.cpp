#include "game/combat/intercept_point.h"

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

// 0 for anything that is not a finite time ahead.
float Ahead(float t) { return std::isfinite(t) && t > 0 ? t : 0.0f; }

}  // namespace

Vector3 InterceptPoint::FirstOrderIntercept(const Vector3& shooterPosition, const Vector3& shooterVelocity,
                                            float shotSpeed, const Vector3& targetPosition,
                                            const Vector3& targetVelocity) {
    Vector3 relPos = targetPosition - shooterPosition;
    Vector3 relVel = targetVelocity - shooterVelocity;
    float t = FirstOrderInterceptTime(shotSpeed, relPos, relVel);
    Vector3 p = targetPosition + relVel * t;
    return p.IsFinite() ? p : targetPosition;
}

float InterceptPoint::FirstOrderInterceptTime(float s, const Vector3& p, const Vector3& v) {
    float v2 = v.SqrMagnitude();
    if (!(v2 >= 0.001f)) return 0;   // at rest relative to the shooter (or not a number)
    float a = v2 - s * s;
    float vp = Vector3::Dot(v, p);
    if (std::fabs(a) < 0.001f) {
        // As fast as the relative motion: one crossing, and only while the target closes (v.p < 0).
        if (!(vp < 0)) return 0;
        return Ahead(p.SqrMagnitude() / (-2.0f * vp));
    }
    float b = 2.0f * vp;
    float c = p.SqrMagnitude();
    float d = b * b - 4.0f * a * c;
    if (d > 0) {
        float r = std::sqrt(d);
        float t1 = (-b + r) / (2.0f * a);
        float t2 = (-b - r) / (2.0f * a);
        if (t1 > 0) return Ahead(t2 > 0 ? std::min(t1, t2) : t1);
        return Ahead(t2);
    }
    if (d == 0) return Ahead(-b / (2.0f * a));
    return 0;   // no crossing (d < 0, or a comparison that failed on a value not a number)
}

}  // namespace pw
