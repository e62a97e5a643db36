/*
 * Limits or scales rotations by way of euler angles or the angle-axis form.
 */
#include "game/common/fquaternion.h"

#include <cmath>

namespace pw {

// With limits -30 and 45, 100 becomes 45, while 300 stands for -60 and becomes 330, that is -30.
// 340 stands for -20 and stays.
float FQuaternion::ClampAngle(float e, float lo, float hi) {
    if (e == 0.0f) return e;
    if (e < 180.0f && e > hi) return hi;
    if (e >= 180.0f && 360.0f - e > std::fabs(lo)) return lo + 360.0f;
    return e;
}

Quaternion FQuaternion::Clamp(const Quaternion& aRotation, Vector2 xLimits, Vector2 yLimits, Vector2 zLimits) {
    Vector3 e = aRotation.EulerAngles();
    e.x = ClampAngle(e.x, xLimits.x, xLimits.y);
    e.y = ClampAngle(e.y, yLimits.x, yLimits.y);
    e.z = ClampAngle(e.z, zLimits.x, zLimits.y);
    return Quaternion::Euler(e);
}

Quaternion FQuaternion::Clamp(const Quaternion& aRotation, float minRot, float maxRot) {
    Vector2 l(minRot, maxRot);
    return Clamp(aRotation, l, l, l);
}

Quaternion FQuaternion::Multiply(const Quaternion& aRotation, float value) {
    float angle = 0;
    Vector3 axis;
    // Scaling the angle and keeping the axis turns 40 degrees with value 0.5 into 20.
    aRotation.ToAngleAxis(angle, axis);
    return Quaternion::AngleAxis(angle * value, axis);
}

}  // namespace pw
