/*
 * Turns the generator's 64-bit draws into floats, integers, points, directions and rotations.
 * Everything draws from one shared sequence, so an added or dropped call shifts all later results.
 * The sphere and circle methods retry a bounded number of times, so the draws they use vary.
 */
#include "engine/core/random.h"

#include <cmath>

namespace pw {

float Random::Value() {
    // 24 random bits give every float in [0, 1] on a uniform grid, both ends included.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    // Also keeps the modulo below from dividing by zero; no draw is used up.
    if (b <= a) return a;
    // Widened first, since b - a can overflow int. For -2 and 3 the span is 5, giving -2 to 2.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(Next() % span));
}

Vector3 Random::InsideUnitSphere() {
    for (int i = 0; i < 64; ++i) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
    return Vector3::Zero();
}

Vector2 Random::InsideUnitCircle() {
    for (int i = 0; i < 64; ++i) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
    return Vector2::Zero();
}

Vector3 Random::OnUnitSphere() {
    for (int i = 0; i < 64; ++i) {
        Vector3 v = InsideUnitSphere();
        // Very short vectors are drawn again, as normalising them would be imprecise.
        if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
    }
    return Vector3::Up();
}

Quaternion Random::RotationUniform() {
    // Shoemake's method: uniform over rotations.
    float u1 = Value(), u2 = Value() * 2.0f * float(M_PI), u3 = Value() * 2.0f * float(M_PI);
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace pw
