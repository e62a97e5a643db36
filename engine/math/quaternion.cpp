#include "engine/math/quaternion.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace pw {

namespace {

constexpr double DegToRadD = 3.14159265358979323846 / 180.0;
constexpr double RadToDegD = 180.0 / 3.14159265358979323846;

// Degrees in [0, 360), with -0 and values that round up to 360 read as 0.
float WrapDegrees(double degrees) {
    double d = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);   // fmod leaves these as they are
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (!(f < 360.0f) || f == 0.0f) f = 0.0f;
    return f;
}

// A unit vector perpendicular to unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
    return Vector3::Cross(v, other).Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    auto half = [](float degrees, double& s, double& c) {
        const double d = degrees;
        double radians = (std::fabs(d) < 360.0 ? d : std::fmod(d, 360.0)) * DegToRadD * 0.5;
        if (radians == 0) {   // an axis left alone (most turns are about one axis): sin(±0) is ±0
            s = radians;
            c = 1;
            return;
        }
        s = std::sin(radians);
        c = std::cos(radians);
    };
    double sx, cx, sy, cy, sz, cz;
    half(x, sx, cx);
    half(y, sy, cy);
    half(z, sz, cz);
    // qy * qx * qz with qx = (sx, 0, 0, cx), qy = (0, sy, 0, cy), qz = (0, 0, sz, cz).
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    if (!std::isfinite(qx + qy + qz + qw)) return Identity();
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
            static_cast<float>(qw)};
}

namespace {
// The sine and cosine (times cos a) of the heading b from the rotation matrix entries. At gimbal
// lock only b - c (or b + c) is defined; c = 0 is taken.
void HeadingTerms(double r00, double r02, double r20, double r22, double& sinB, double& cosB) {
    sinB = r02;
    cosB = r22;
    if (std::sqrt(r02 * r02 + r22 * r22) <= 1e-5) {
        sinB = -r20;
        cosB = r00;
    }
}

// The rotation matrix entries r<row><col> of a rotation, normalised, that its Euler angles are
// read from, with the heading's sine and cosine (times cos a).
struct EulerEntries {
    double r00, r10, r11, r12, r20, sinB, cosB;
};

EulerEntries EntriesOf(const Quaternion& q) {
    Quaternion n = q.Normalized();
    double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    EulerEntries e;
    e.r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    e.r10 = 2.0 * (qx * qy + qw * qz);
    e.r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    e.r12 = 2.0 * (qy * qz - qw * qx);
    e.r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    HeadingTerms(e.r00, r02, e.r20, r22, e.sinB, e.cosB);
    return e;
}

// R = Ry(b) Rx(a) Rz(c): r12 = -sin a, (r02, r22) = cos a (sin b, cos b),
// (r10, r11) = cos a (sin c, cos c).
// The entries are within [-1, 1], so the plain root cannot overflow; the sines and cosines of
// a and b are read off the entries they came from (sin atan2(y, x) = y / |(x, y)|).
double LengthOf(double u, double v) { return std::sqrt(u * u + v * v); }

double CosPitch(const EulerEntries& e) { return LengthOf(e.r10, e.r11); }

// c from what is left once a and b are undone: Rz(c) = Rx(a)^T Ry(b)^T R. This stays exact near
// the pole, where a and b alone are ill-conditioned.
double Roll(const EulerEntries& e, double cosA) {
    const double lengthA = LengthOf(e.r12, cosA);
    const double sa = lengthA > 0 ? -e.r12 / lengthA : 0.0, ca = lengthA > 0 ? cosA / lengthA : 1.0;
    const double lengthB = LengthOf(e.sinB, e.cosB);
    const double sb = lengthB > 0 ? e.sinB / lengthB : 0.0, cb = lengthB > 0 ? e.cosB / lengthB : 1.0;
    const double m00 = cb * e.r00 - sb * e.r20;
    const double m10 = sb * sa * e.r00 + ca * e.r10 + cb * sa * e.r20;
    return std::atan2(m10, m00);
}
}  // namespace

float Quaternion::EulerAngleY() const {
    const EulerEntries e = EntriesOf(*this);
    return WrapDegrees(std::atan2(e.sinB, e.cosB) * RadToDegD);
}

float Quaternion::EulerAngleZ() const {
    const EulerEntries e = EntriesOf(*this);
    return WrapDegrees(Roll(e, CosPitch(e)) * RadToDegD);
}

Vector3 Quaternion::EulerAngles() const {
    const EulerEntries e = EntriesOf(*this);
    const double cosA = CosPitch(e);
    const double a = std::atan2(-e.r12, cosA);
    const double b = std::atan2(e.sinB, e.cosB);
    return {WrapDegrees(a * RadToDegD), WrapDegrees(b * RadToDegD), WrapDegrees(Roll(e, cosA) * RadToDegD)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero() || !std::isfinite(degrees)) return Identity();
    const double d = degrees;
    double half = (std::fabs(d) < 720.0 ? d : std::fmod(d, 720.0)) * DegToRadD * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion n = Normalized();
    Vector3 v{n.x, n.y, n.z};
    float s = v.Magnitude();
    degrees = 2.0f * std::atan2(s, n.w) * Mathf::Rad2Deg;
    if (s < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::Right();
    } else {
        axis = v / s;
    }
}

Quaternion Quaternion::FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = 2.0f * std::sqrt(Mathf::Max(1.0f + m00 - m11 - m22, 1e-12f));
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.0f * std::sqrt(Mathf::Max(1.0f + m11 - m00 - m22, 1e-12f));
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(Mathf::Max(1.0f + m22 - m00 - m11, 1e-12f));
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up.Normalized(), f);
    float length = right.Magnitude();
    if (length < 1e-6f) return FromToRotation(Vector3::Forward(), f);
    right /= length;
    return FromAxes(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        Vector3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation conj(a) * b has |vector part| = sin(angle/2), |w| = cos(angle/2).
    Quaternion r = Quaternion{-a.x, -a.y, -a.z, a.w}.Normalized() * b.Normalized();
    float s = Vector3{r.x, r.y, r.z}.Magnitude();
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(Mathf::Min(d, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to.Normalized();
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Vector3 Quaternion::Forward() const { return *this * Vector3::Forward(); }
Vector3 Quaternion::Up() const { return *this * Vector3::Up(); }
Vector3 Quaternion::Right() const { return *this * Vector3::Right(); }

bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.999999f; }

std::string ToString(Quaternion q) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", q.x, q.y, q.z, q.w);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) { return out << ToString(q); }

}  // namespace pw
