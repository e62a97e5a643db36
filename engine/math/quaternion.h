// Quaternion: a rotation, (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2). Degrees in every
// function. A positive angle about an axis follows the left-hand rule of our axes: about Up,
// Forward turns toward Right; about Right, Forward turns toward Down; about Forward, Right turns
// toward Up. Euler angles apply z, then x, then y: Euler(x, y, z) == qy * qx * qz.
// Composition: (a * b) * v == a * (b * v), so b is applied first.
// The functions give finite, unit results for finite input (a zero axis or zero direction gives
// the identity). == is approximate: the rotations agree (|dot| > 1 - 1e-6, either sign).
#pragma once

#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/vector.h"

namespace pw {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees about x, y and z, applied z first, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles of this rotation, each in [0, 360). Near x = 90 or 270 (gimbal lock) the
    // angles are one of the triplets that give the same rotation (z is then 0).
    Vector3 EulerAngles() const;
    // EulerAngles().y alone (the heading), the same to the bit, without the other two angles.
    float EulerAngleY() const;
    // EulerAngles().z alone (the bank), the same to the bit.
    float EulerAngleZ() const;
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Angle in [0, 360]; identity gives 0 and axis Right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // The rotation whose Forward is `forward` and whose Up is as close to `up` as it can be.
    // `up` parallel to `forward` (or zero) falls back to the smallest turn from Forward;
    // a zero forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The rotation whose rotated Right, Up and Forward are these (orthonormal, with
    // Cross(up, forward) == right, as our axes are).
    static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward);
    // The smallest rotation turning `from` onto `to`; opposite vectors turn 180 degrees about an
    // axis perpendicular to `from`. A zero vector gives the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // The inverse rotation (conjugate over squared norm; zero gives identity).
    static Quaternion Inverse(Quaternion q);
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees (0..180) of the rotation between a and b.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation the short way round (t clamped; Unclamped extrapolates).
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation the short way round (t clamped).
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegreesDelta (never past it).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    bool IsFinite() const;

    // The rotated axes: rotation * Forward, * Up, * Right.
    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;
};

// Called in every transform change and pose read: defined here so that they inline.
inline Quaternion Quaternion::Inverse(Quaternion q) {
    float n2 = Dot(q, q);
    if (!(n2 > 1e-20f) || !std::isfinite(n2)) return Identity();
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

inline Quaternion Quaternion::Normalized() const {
    const float d = Dot(*this, *this);
    if (d == 1.0f) return *this;   // of unit length already, as most set rotations are: the same bits
    float n = std::sqrt(d);
    if (!(n > 1e-10f) || !std::isfinite(n)) return Identity();
    return {x / n, y / n, z / n, w / n};
}

// Hamilton product: a * b applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v (q is taken as unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w (u x v) + 2 u x (u x v), u = (x, y, z)
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
// The same four components (== allows for rounding; a set-again or moved-since check must not).
inline bool SameComponents(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// "(0.00, 0.00, 0.00, 1.00)", x y z w.
std::string ToString(Quaternion q);
std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace pw
