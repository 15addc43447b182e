/*
 * Supplies scalar, vector and colour arithmetic as plain values with no shared state. The Mathf
 * helpers hold the clamping and wrapping rules, and the vector and colour blends take their factor
 * through Clamp01, so a factor outside the range lands on an end point. A Vector2 widens to a
 * Vector3 implicitly with z 0, while the way back is an explicit xy(). Normalising and
 * interpolating check for lengths near zero before they divide.
 */
#pragma once
// Small vector maths in the conventions of common 2D component engines: y up, angles in degrees,
// interpolation factors clamped to [0, 1].

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace Mathf {
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// lo must not be greater than hi, or std::clamp has undefined behaviour.
inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation with `t` clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Goes past the ends: from 10 to 20 with t 1.5 gives 25, where Lerp stops at 20.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works with a above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An empty range
// gives 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands exactly on the target once it is within reach, so repeated steps do not swing around it.
// Expects maxDelta >= 0, because copysign drops its sign.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign of the difference and leaves it within one turn, so a single correction
    // is enough: from 350 to 10 is -340, which becomes 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
// Takes the short way round and does not wrap the result: from 350 to 10, t 0.5 gives 360 and t 1
// gives 370.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
/// Ping-pong of `t` between 0 and `length`.
inline float PingPong(float t, float length) {
    // With length 3, t 4 has passed the top and is on its way back: 3 - |4 - 3| = 2. Negative t
    // mirrors positive t.
    if (length <= 0.0f) return 0.0f;
    float m = std::fmod(std::fabs(t), 2.0f * length);
    return length - std::fabs(m - length);
}
// floor rounds down, so negative input wraps up into the range: -1 with length 3 gives 2, where
// fmod would give -1.
inline float Repeat(float t, float length) {
    return length <= 0.0f ? 0.0f : t - std::floor(t / length) * length;
}
// The tolerance is a fixed 8e-6 up to magnitude 8 and grows with the larger value beyond that, to
// about 0.001 at 1000, because floats get coarser as they grow.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // Too short a vector has no dependable direction and gives zero, so callers must not count on
    // length 1.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares exactly, component by component; results that differ by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// Steps along the straight line: from (0, 0) to (3, 4) the distance is 5, so a maxDelta of 1 gives
// (0.6, 0.8). The test for m == 0 prevents 0 / 0 when maxDelta is negative.
inline Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Passing a Vector2 where a position is expected sets z to 0, which discards the draw order a
    // transform keeps there.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engines we follow

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }

    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Spherical interpolation: direction turns at constant rate, length interpolates linearly.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // z counts towards the distance, so a gap in depth uses up part of the step.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
};
inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

inline Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude();
    float lb = b.magnitude();
    // A vector of almost no length has no direction to turn from, so this blends in a straight
    // line.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la;
    Vector3 nb = b / lb;
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    float dot = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot);
    float length = la + (lb - la) * t;
    // Nearly parallel vectors leave almost nothing perpendicular to normalise below, so the
    // directions are blended directly.
    if (theta < 1e-5f) return Lerp(na, nb, t).normalized() * length;
    // The part of nb at right angles to na; together they span the plane of the turn. From (2, 0)
    // to (0, 4) with t 0.5, the angle is 45 degrees and the length 3, giving about (2.12, 2.12).
    Vector3 rel = (nb - na * dot);
    if (rel.magnitude() < 1e-6f) {
        // Opposite directions: turn about z, the axis a 2D game cares about.
        rel = Vector3{-na.y, na.x, 0.0f};
        // When na points along z the turn about z has no effect, so another perpendicular is used.
        if (rel.magnitude() < 1e-6f) rel = Vector3{0.0f, -na.z, na.y};
    }
    rel = rel.normalized();
    float angle = theta * t;
    return (na * std::cos(angle) + rel * std::sin(angle)) * length;
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Blends alpha separately from the colour channels, so White to Clear passes through
    // half-transparent grey (0.5, 0.5, 0.5, 0.5). To fade without darkening, blend towards the
    // same colour with alpha 0.
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
