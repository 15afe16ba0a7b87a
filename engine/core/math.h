/*
 * Offers the arithmetic, interpolation and conversions for these types, with the simple operations
 * inline and those built on trigonometry implemented in math.cpp. Where an interpolation has an
 * unclamped partner, the plain one first limits t to 0..1, while the partner extrapolates.
 * Directions may have any length, but quaternions used as rotations are expected to have unit
 * length, which multiplication does not restore. The equality operators compare components
 * exactly, so computed results are better compared with the Approximately functions where a type
 * has one.
 */
#pragma once
// Small value types of the scene: vectors, quaternions and colours.
// Left-handed axes: +X right, +Y up, +Z forward; angles in degrees at the API.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Default tolerance of the scalar Approximately; the vector and quaternion versions use a coarser
// 1e-4.
inline constexpr float kEpsilon = 1e-5f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// A t outside 0..1 stops at an end: Lerp(10, 20, 1.5) is 20, while LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target itself avoids overshoot and leftover rounding. With a step of 3 towards
  // 10, 2 becomes 5 and 8 becomes 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance is absolute, not relative. From 128 upwards neighbouring floats lie further apart
// than the default, so there it amounts to plain equality.
inline bool Approximately(float a, float b, float eps = kEpsilon) { return std::fabs(a - b) <= eps; }
}  // namespace math

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact comparison per component: 0 and -0 are equal, and a NaN component makes the vectors
  // unequal, even to themselves.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // Multiplies component by component, as opposed to the uniform scaling of operator*.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;
  // Avoids the square root, for comparisons where the squared length will do.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    // Too short a vector gives exactly zero. AngleAxis, LookRotation and FromToRotation compare
    // with zero() to detect this, so the result must not become a small non-zero vector.
    return m > 1e-12f ? *this / m : zero();
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: right x up is forward and forward x right is up,
  // while swapping them negates the result.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Covers both arrival and a zero distance, so the division below always has a non-zero length,
    // even with a negative maxDelta.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to);
  // Angle from `from` to `to` in degrees, signed by the turn around `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Turns `a` towards `b` along the arc (directions) while the length goes linearly;
  // t is clamped to [0, 1].
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // A t outside 0..1 keeps turning past the end directions and extends the length change too, so a
  // far enough t can make the length negative.
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float d = Dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be a unit vector. Projecting (3,4,0)
    // on (2,0,0) gives 6 / 4 = 1.5 times the normal, which is (3,0,0).
    return d < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / d);
  }
  // What remains after removing the part along the normal: (3,4,0) with normal (2,0,0) leaves
  // (0,4,0). A zero normal leaves v unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  // Taken per component, so the result can mix both inputs; Min and Max of two points are the
  // corners of the box around them.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  // Compares the distance between the points, so differences on several axes add up instead of
  // each having its own tolerance.
  static bool Approximately(Vector3 a, Vector3 b, float eps = 1e-4f) { return (a - b).magnitude() <= eps; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  // Works on all four components alike; w gets no special treatment.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

struct Quaternion {
  // w starts at 1, so a default quaternion is the identity rotation and not an invalid all-zero
  // one.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation about z, then x, then y (degrees).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The axis may have any non-zero length; a zero axis gives the identity. A positive angle about
  // up turns forward towards right.
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Turn that takes one direction to the other, with the lengths ignored. Nearly equal directions
  // or a zero vector give the identity.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Takes the shorter way round and returns a unit quaternion; t is limited to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Turns by at most maxDegrees and returns a rotation equal to the target once it is within
  // reach.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // For unit quaternions this is the cosine of half the angle between them, possibly negated,
  // since q and -q are the same rotation.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // Negating the vector part reverses a unit rotation. Normalising makes the result a unit
  // rotation for other lengths too, so it is not the algebraic inverse there.
  Quaternion Inverse() const { return Quaternion{-x, -y, -z, w}.Normalized(); }
  Quaternion Normalized() const;
  Vector3 eulerAngles() const;  // degrees, each in [0, 360)
  // Order matters: (a * b) * v applies b first and then a. The product is not normalised, so long
  // chains collect rounding drift that Normalized() removes.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v. The quaternion must have unit length, or the result is distorted.
  Vector3 operator*(Vector3 v) const;
  constexpr bool operator==(const Quaternion&) const = default;
  // Same rotation (q and -q are the same).
  static bool Approximately(Quaternion a, Quaternion b, float eps = 1e-4f) {
    // Expects unit quaternions. The tolerance applies to the cosine of the half angle, so the
    // default 1e-4 accepts rotations up to about 1.6 degrees apart.
    return std::fabs(std::fabs(Dot(a, b)) - 1.0f) <= eps;
  }
};

// Needed because the two colour types convert into each other; Color's conversion is defined
// below, once Color32 is complete.
struct Color32;

// Float colour, channels 0..1.
struct Color {
  // The default is opaque black; clear() is the fully transparent one.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
  // Tints one colour by the other, alpha included; white leaves a colour unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  // Results may leave 0..1 when t does; the conversion to Color32 clamps them.
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Replaces the alpha and doesn't multiply it with the present one.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  inline operator Color32() const;  // rounds each channel to 0..255
};

// 8-bit colour, channels 0..255.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color32&) const = default;
  // Dividing by 255 maps 255 to exactly 1. Converting back rounds to the nearest step, so an 8-bit
  // colour survives the round trip.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

inline Color::operator Color32() const {
  // Clamped before scaling, so that out-of-range values saturate instead of wrapping in the 8-bit
  // cast: 1.2 gives 255 and -0.1 gives 0. Halves round up, so 0.5 becomes 127.5 and then 128.
  auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {ch(r), ch(g), ch(b), ch(a)};
}

}  // namespace engine
