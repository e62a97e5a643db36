// Mathf: the scalar helpers of the engine (float). Angles in degrees except the plain trig
// functions (Sin, Cos, ..., Atan2), which take and give radians as usual.
// Nothing here returns NaN for finite input: domain errors give 0 (Sqrt of a negative, Pow of a
// negative base to a fractional power, Repeat/PingPong with length <= 0), Asin/Acos clamp their
// argument to [-1, 1], conversions to int saturate at the int range (NaN gives 0).
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace pw::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal). Use it as "greater than zero", not as a tolerance.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// Min, Max, Clamp and Abs accept any mix of arithmetic types and return their common type, so
// Max(0, speed) with a float speed is a float and Clamp(i, 0, 10) with an int i is an int.
template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr std::common_type_t<A, B> Min(A a, B b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}
template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr std::common_type_t<A, B> Max(A a, B b) {
    using T = std::common_type_t<A, B>;
    return static_cast<T>(a) > static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
}
// An empty list gives 0.
float Min(std::initializer_list<float> values);
float Max(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
int Max(std::initializer_list<int> values);

template <typename V, typename L, typename H>
    requires std::is_arithmetic_v<V> && std::is_arithmetic_v<L> && std::is_arithmetic_v<H>
constexpr std::common_type_t<V, L, H> Clamp(V value, L min, H max) {
    using T = std::common_type_t<V, L, H>;
    T v = static_cast<T>(value);
    if (v < static_cast<T>(min)) return static_cast<T>(min);
    if (v > static_cast<T>(max)) return static_cast<T>(max);
    return v;
}
constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

template <typename T>
    requires std::is_arithmetic_v<T>
constexpr T Abs(T value) {
    return value < T(0) ? -value : value;
}
// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Interpolates angles (degrees) the short way round; t clamped. The result is not wrapped.
float LerpAngle(float a, float b, float t);
// The shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Moves by at most maxDelta toward target, never past it. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// The same for angles in degrees, the short way round; the result may lie outside [0, 360).
float MoveTowardsAngle(float current, float target, float maxDelta);
// Eases between `from` and `to` (3t^2 - 2t^3) as t goes from 0 to 1 (t clamped).
float SmoothStep(float from, float to, float t);
// A critically damped spring toward target, reaching it in about smoothTime seconds.
// `velocity` is the caller's state. deltaTime <= 0 changes nothing and returns `current`;
// smoothTime is raised to at least 1e-4; the result never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = Infinity);
// t wrapped into [0, length] (length <= 0 gives 0). Repeat(-1, 360) == 359.
float Repeat(float t, float length);
// t bounced between 0 and length: 0 -> 0, length -> length, 2 length -> 0.
float PingPong(float t, float length);

// Rounds to the nearest integer, halves to the even one: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
float Round(float value);
int RoundToInt(float value);
float Floor(float value);
float Ceil(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// |b - a| below a millionth of the larger magnitude (or below 8 Epsilon, near zero).
bool Approximately(float a, float b);

float Sqrt(float value);
float Pow(float base, float exponent);
float Exp(float power);
// Natural logarithm; values <= 0 give -Infinity.
float Log(float value);
float Log(float value, float base);
float Log10(float value);
float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float value);
float Acos(float value);
float Atan(float value);
float Atan2(float y, float x);

bool IsPowerOfTwo(int value);
// The power of two nearest to value (ties go up: 3 -> 4); 0 for value <= 0, at most 2^30.
int ClosestPowerOfTwo(int value);
// The smallest power of two >= value; 0 for value <= 0, at most 2^30.
int NextPowerOfTwo(int value);

}  // namespace pw::Mathf
