// The look rotations of the turrets, launchers, missiles and airships, with their degenerate
// cases kept out: a direction of (nearly) zero length, or one (nearly) along the up hint, has no
// single rotation, and an aimer that meets one keeps its current rotation instead of snapping.
#pragma once

#include "engine/math/math.h"

namespace pw {

// The rotation looking along `dir` with `up` as up; false (and `out` untouched) when degenerate
// or not finite.
inline bool TryLookRotation(const Vector3& dir, const Vector3& up, Quaternion& out) {
    if (!dir.IsFinite() || !up.IsFinite()) return false;
    float len = dir.Magnitude();
    float upLen = up.Magnitude();
    if (len < 1e-5f || upLen < 1e-5f) return false;
    if (Vector3::Cross(dir / len, up / upLen).Magnitude() < 1e-4f) return false;
    out = Quaternion::LookRotation(dir, up);
    return out.IsFinite();
}

// `current` turned toward the look rotation along `dir` by the spherical factor t (clamped to
// 0..1); `current` itself when the look rotation is degenerate.
inline Quaternion SlerpToward(const Quaternion& current, const Vector3& dir, const Vector3& up, float t) {
    Quaternion wanted;
    if (!TryLookRotation(dir, up, wanted)) return current;
    return Quaternion::Slerp(current, wanted, Mathf::Clamp01(t));
}

}  // namespace pw
