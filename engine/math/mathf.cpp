/*
 * Wraps the standard float functions with defined results outside their domain, and adds angle,
 * easing, rounding and power-of-two helpers. The angle functions build on one another: Repeat
 * wraps a difference, DeltaAngle turns it into the short way round, and the blending, stepping and
 * damping versions work from that delta. No state is kept here between calls; SmoothDamp carries
 * its speed in the caller's velocity.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <climits>

namespace pw::Mathf {

namespace {

// Float to int without undefined behaviour: saturates at the int range, NaN gives 0.
int ToIntSaturating(float value) {
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float, so the test is against 2^31 with >=. The lower bound uses <
    // because -2^31 is exact in float and still fits an int.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

float Min(std::initializer_list<float> values) {
    // std::min on an empty list is undefined behaviour, so the empty case has to return first.
    if (values.size() == 0) return 0.0f;
    return std::min(values);
}
float Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    return std::max(values);
}
int Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    return std::min(values);
}
int Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    return std::max(values);
}

float InverseLerp(float a, float b, float value) {
    // Avoids 0 / 0. A reversed range needs no special case: a = 10, b = 0, value = 2.5 gives -7.5
    // / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor makes negative t wrap upwards. The clamp absorbs rounding: a tiny negative t plus
    // length can round to length itself, which is why the upper end is included.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // With t = 3 and length = 2, Repeat over 4 leaves 3, and 2 - |3 - 2| = 1: one unit back from
    // the far end.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach the caller's own target comes back, not current + delta: from 350 to 10 with
    // maxDelta 30 the result is 10, while maxDelta 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    // Exponential decay of a critically damped spring, by a cubic approximation of exp(-x).
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Keeps the real target, since target is moved below when maxSpeed limits the distance, and
    // the overshoot test needs the real one.
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    // temp has to be computed from the old velocity before this line replaces it.
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The two sides agree when the step has passed the goal, rising or falling. Clearing velocity
    // stops the next call from carrying on beyond it.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
    // Moves target to the equivalent angle nearest current, so the spring takes the short way: 350
    // to 10 is damped towards 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float Round(float value) {
    if (!std::isfinite(value)) return value;
    float lower = std::floor(value);
    float diff = value - lower;
    float result;
    if (diff < 0.5f) {
        result = lower;
    } else if (diff > 0.5f) {
        result = lower + 1.0f;
    } else {
        // An exact half picks the even neighbour: 2.5 has lower 2 and stays there, while -2.5 has
        // lower -3, which is odd, and goes up to -2.
        result = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return std::copysign(result, value);
}

int RoundToInt(float value) { return ToIntSaturating(Round(value)); }
float Floor(float value) { return std::floor(value); }
float Ceil(float value) { return std::ceil(value); }
int FloorToInt(float value) { return ToIntSaturating(std::floor(value)); }
int CeilToInt(float value) { return ToIntSaturating(std::ceil(value)); }

bool Approximately(float a, float b) {
    // The tolerance is relative, so near zero it almost vanishes: 0 and 1e-10 do not count as
    // equal. The Epsilon term lets two exact zeros pass the strict comparison.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sqrt(float value) { return value > 0.0f ? std::sqrt(value) : 0.0f; }

float Pow(float base, float exponent) {
    float result = std::pow(base, exponent);
    // Replaces NaN only when pow itself produced it, as for a negative base with a fractional
    // exponent; NaN arguments still pass through.
    return std::isnan(result) && !std::isnan(base) && !std::isnan(exponent) ? 0.0f : result;
}

float Exp(float power) { return std::exp(power); }
float Log(float value) { return value > 0.0f ? std::log(value) : NegativeInfinity; }
float Log(float value, float base) {
    float denominator = Log(base);
    // Base 1 has logarithm 0 and would divide by zero; bases at or below zero and infinite ones
    // have no usable logarithm.
    if (!(base > 0.0f) || denominator == 0.0f || !std::isfinite(denominator)) return 0.0f;
    return Log(value) / denominator;
}
float Log10(float value) { return value > 0.0f ? std::log10(value) : NegativeInfinity; }
float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }
float Tan(float radians) { return std::tan(radians); }
float Asin(float value) { return std::asin(Clamp(value, -1.0f, 1.0f)); }
float Acos(float value) { return std::acos(Clamp(value, -1.0f, 1.0f)); }
float Atan(float value) { return std::atan(value); }
float Atan2(float y, float x) { return std::atan2(y, x); }

// Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value leaves 0:
// 8 & 7 is 0, but 12 & 11 is 8. Testing value > 0 first also keeps value - 1 from overflowing.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int p = 1;
    while (p < value && p < (1 << 30)) p <<= 1;
    return p;
}

int ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int upper = NextPowerOfTwo(value);
    if (upper >= value) {
        int lower = upper >> 1;
        // For 5 the neighbours are 4 and 8, at distances 1 and 3, so 4 wins; 6 is 2 from both and
        // the strict < sends it up to 8.
        return (value - lower) < (upper - value) ? lower : upper;
    }
    return upper;  // above 2^30: the largest power we give
}

}  // namespace pw::Mathf
