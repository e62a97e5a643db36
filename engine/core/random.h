// The App's seedable random source. The same seed gives the same sequence on every machine.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/math.h"

namespace pw {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    float Value();                          // [0, 1]
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  // min when max <= min
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Quaternion RotationUniform();

private:
    uint64_t Next() { return gen_(); }
    std::mt19937_64 gen_;
};

}  // namespace pw
