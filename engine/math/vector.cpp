/*
 * Does the out-of-line vector maths: lengths, directions, angles, stepping, interpolation and
 * text. Much of it rests on normalising first, so angles and turns work on unit vectors and a
 * vector with no usable direction arrives as zero and is handled apart. The 3D turning functions
 * split each vector into length and direction, get an axis and angle from TurnBetween, turn with
 * RotatePerpendicular and then put the length back. Nothing here keeps state between calls;
 * SmoothDamp's velocity lives with the caller, who passes it back in on the next step.
 */
#include "engine/math/vector.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/log.h"

namespace pw {

namespace detail {
void ReportBadVectorIndex(const char* type, int index) {
    // Only logs: operator[] itself goes on to return x. The std::string is needed because two C
    // strings cannot be joined with +.
    Log::Error(std::string(type) + ": component index " + std::to_string(index) +
               " is out of range; using x");
}
}  // namespace detail

namespace {

// Rotates unit vector v about unit axis by `radians` (Rodrigues), axis perpendicular to v.
Vector3 RotatePerpendicular(Vector3 v, Vector3 axis, float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    // The full formula has a third term, axis * Dot(axis, v) * (1 - c), which is zero only because
    // axis is perpendicular to v.
    return v * c + Vector3::Cross(axis, v) * s;
}

// A unit vector perpendicular to unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    // Keeps the cross product well away from zero: with |v.x| below 0.9 its length against Right
    // is at least sqrt(1 - 0.81), about 0.44; otherwise v is far from Up.
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, other).Normalized();
}

// Rotation axis (unit) and angle (radians) that turn unit vector a onto unit vector b;
// for opposite vectors any axis perpendicular to a.
void TurnBetween(Vector3 a, Vector3 b, Vector3& axis, float& radians) {
    Vector3 cross = Vector3::Cross(a, b);
    float sine = cross.Magnitude();
    float cosine = Vector3::Dot(a, b);
    radians = std::atan2(sine, cosine);
    // A tiny sine means nearly parallel or nearly opposite, where the cross product is too short
    // to give a reliable axis; the angle is already near 0 or pi.
    if (sine > 1e-6f) {
        axis = cross / sine;
    } else {
        axis = AnyPerpendicular(a);
    }
}

}  // namespace

// ---- Vector2 --------------------------------------------------------------------------------

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    // The squares overflowed although the components did not. For (3e30, 4e30), big is 4e30, the
    // scaled vector (0.75, 1) has length 1.25, and the result is (0.6, 0.8). The second call
    // cannot overflow, as no component exceeds 1.
    if (std::isinf(m) && IsFinite()) {
        float big = Mathf::Max(std::fabs(x), std::fabs(y));
        return Vector2{x / big, y / big}.Normalized();
    }
    if (!(m >= VectorNormalizeEpsilon) || !std::isfinite(m)) return Zero();
    return {x / m, y / m};
}

bool Vector2::IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = d.Magnitude();
    // The zero test matters when maxDistanceDelta is negative, which moves away from target:
    // without it, equal points would divide 0 by 0.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (maxLength < 0.0f) maxLength = 0.0f;
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) { return std::fabs(SignedAngle(from, to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    Vector2 a = from.Normalized();
    Vector2 b = to.Normalized();
    // Without this a zero vector could read as 180 degrees: against a direction with both
    // components negative the dot product is -0, and atan2(0, -0) is pi.
    if (a == Zero() || b == Zero()) return 0.0f;
    return std::atan2(a.x * b.y - a.y * b.x, Dot(a, b)) * Mathf::Rad2Deg;
}

// Takes normal as unit length: (1, -1) off (0, 1) gives f = 2 and the result (1, 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    float f = -2.0f * Dot(normal, direction);
    return {f * normal.x + direction.x, f * normal.y + direction.y};
}

bool Vector2::Approximately(Vector2 a, Vector2 b, float eps) {
    return (a - b).SqrMagnitude() <= eps * eps;
}

// ---- Vector3 --------------------------------------------------------------------------------

Vector3 Vector3::NormalizedOutOfRange(float m) const {
    if (std::isinf(m) && IsFinite()) {
        // The squares overflowed: scale down by the largest component first.
        float big = Mathf::Max(std::fabs(x), Mathf::Max(std::fabs(y), std::fabs(z)));
        // The largest component is now 1 in size, so the length is between 1 and sqrt(3) and
        // Normalized does not come back here.
        return Vector3{x / big, y / big, z / big}.Normalized();
    }
    // Written as a negation so that NaN, which fails every comparison, also gives zero.
    if (!(m >= VectorNormalizeEpsilon) || !std::isfinite(m)) return Zero();
    return {x / m, y / m, z / m};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) return Zero();
    // Dividing by the squared length lets onNormal have another length than 1: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Zero() || b == Zero()) return 0.0f;
    // atan2 of |a x b| and a . b keeps small and near-180 angles accurate.
    return std::atan2(Cross(a, b).Magnitude(), Dot(a, b)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    // Only the sign comes from axis. When the dot product is zero, as for exactly opposite
    // vectors, the angle stays positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (maxLength < 0.0f) maxLength = 0.0f;
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float ma = a.Magnitude();
    float mb = b.Magnitude();
    if (ma < VectorNormalizeEpsilon || mb < VectorNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vector3 da = a / ma;
    Vector3 db = b / mb;
    Vector3 axis;
    float radians = 0.0f;
    TurnBetween(da, db, axis, radians);
    Vector3 dir = RotatePerpendicular(da, axis, radians * t);
    // The length is interpolated apart from the direction: from Right * 2 to Forward * 4 at t =
    // 0.5 the result points 45 degrees between them with length 3.
    return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float mc = current.Magnitude();
    float mt = target.Magnitude();
    if (mc < VectorNormalizeEpsilon || mt < VectorNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    Vector3 dc = current / mc;
    Vector3 dt = target / mt;
    Vector3 axis;
    float radians = 0.0f;
    TurnBetween(dc, dt, axis, radians);
    float step = Mathf::Min(maxRadiansDelta, radians);
    // A negative maxRadiansDelta turns away from target. With the vectors 1 radian apart and a
    // delta of -5, step becomes 1 - pi, about -2.14, which points exactly away.
    step = Mathf::Max(step, radians - Mathf::PI);  // turning away stops at the opposite direction
    // A completed turn uses dt itself, so no rounding from the sine and cosine is left in the
    // direction.
    Vector3 dir = step == radians ? dt : RotatePerpendicular(dc, axis, step);
    return dir * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    // A zero, negative or NaN step changes neither the position nor velocity.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x), the decay of a critically damped spring: smoothTime 0.5 and deltaTime
    // 0.1 give omega 4, x 0.4 and decay about 0.67.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 goal = target;
    // Limiting the distance is what limits the speed. With the default infinite maxSpeed nothing
    // is cut. The real target is kept in goal first, because target is moved to match the
    // shortened change.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Positive when output lies beyond goal as seen from current: stop on it, and drop the
    // velocity so the next step does not carry on past.
    if (Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = Zero();
    }
    return output;
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float eps) {
    return (a - b).SqrMagnitude() <= eps * eps;
}

// ---- Vector4 --------------------------------------------------------------------------------

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
    float m = Magnitude();
    if (!(m >= VectorNormalizeEpsilon) || !std::isfinite(m)) return Zero();
    return {x / m, y / m, z / m, w / m};
}

bool Vector4::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

// ---- text -----------------------------------------------------------------------------------

std::string ToString(Vector2 v) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", v.x, v.y);
    return buffer;
}

std::string ToString(Vector3 v) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

std::string ToString(Vector4 v) {
    // Large enough for any floats: the longest takes 43 characters with sign and decimals, so four
    // with punctuation need 181 including the terminator.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w);
    return buffer;
}

// Going through ToString keeps two decimals whatever precision the stream is set to.
std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << ToString(v); }
std::ostream& operator<<(std::ostream& out, Vector3 v) { return out << ToString(v); }
std::ostream& operator<<(std::ostream& out, Vector4 v) { return out << ToString(v); }

}  // namespace pw
