// FQuaternion: clamping of a rotation's euler angles per axis, and scaling of a rotation's angle.
// Angles are in degrees, in the engine's euler convention (z, then x, then y; each read in
// [0, 360)), the same one the flight models use.
#pragma once

#include "engine/math/math.h"

namespace pw {

class FQuaternion {
public:
    // Each limit: x = lower (negative side), y = upper, in degrees.
    static Quaternion Clamp(const Quaternion& aRotation, Vector2 xLimits, Vector2 yLimits, Vector2 zLimits);
    static Quaternion Clamp(const Quaternion& aRotation, float minRot, float maxRot);
    // The rotation about the same axis by `value` times its angle.
    static Quaternion Multiply(const Quaternion& aRotation, float value);
    // One euler angle in [0, 360) clamped to (lo, hi); angles from 180 up stand for e - 360.
    static float ClampAngle(float e, float lo, float hi);
};

}  // namespace pw
