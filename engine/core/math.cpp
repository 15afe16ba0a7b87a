/*
 * Implements the rotation and angle routines of the vector and quaternion types. Directions are
 * normalised first, and inputs too short to have a direction get a fixed result instead of a
 * division by zero. LookRotation builds three perpendicular axes and converts them to a
 * quaternion, falling back to FromToRotation when the up vector gives no sideways axis.
 * RotateTowards measures the angle and then uses the same interpolation as Slerp. The functions
 * keep no state between calls.
 */
#include "engine/core/math.h"

namespace engine {

namespace {

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to stay
  // in [0, 360).
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

// Quaternion of an orthonormal basis given as columns (right, up, forward).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  // Each branch takes the root for a component that is large enough to divide by. The identity
  // basis has trace 3, so s is 0.25 and w is 1.
  if (trace > 0) {
    float s = 0.5f / std::sqrt(trace + 1.0f);
    q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
  } else if (m00 > m11 && m00 > m22) {
    // Here s is four times x, the largest of the vector components; the next two branches do the
    // same for y and z.
    float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Quaternion::Dot(a, b);
  // q and -q are the same rotation, so flipping one makes the path take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a straight blend, normalised again,
  // replaces the division by it.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

}  // namespace

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * math::kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float a = Angle(from, to);
  // From forward to right around up, the cross product is up, so the result is +90; the reverse
  // order gives -90.
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float la = a.magnitude(), lb = b.magnitude();
  // A vector of almost no length has no direction to turn from or to, so the components are
  // blended instead.
  if (la < 1e-12f || lb < 1e-12f) return LerpUnclamped(a, b, t);
  const Vector3 na = a / la, nb = b / lb;
  const float c = std::clamp(Dot(na, nb), -1.0f, 1.0f);
  // Length and direction are handled apart: from (1,0,0) to (0,3,0) at t 0.5 the length is 2 and
  // the turn 45 degrees, giving about (1.41, 1.41, 0).
  const float length = la + (lb - la) * t;
  if (c > 0.9995f) return LerpUnclamped(na, nb, t).normalized() * length;
  Vector3 axis = Cross(na, nb);
  // The helper axis is right unless the direction already lies close to it, which keeps the cross
  // product well away from zero.
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis gives a half turn.
    axis = Cross(na, std::fabs(na.x) < 0.9f ? Vector3::right() : Vector3::up());
  }
  const float angle = std::acos(c) * math::kRad2Deg * t;
  return (Quaternion::AngleAxis(angle, axis) * na) * length;
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y. What AngleAxis gives for a unit axis, without
  // normalising it (zero times the sine keeps the zeros' signs).
  auto turn = [](float deg, int axis) {
    // A quaternion stores half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707),
    // which turns forward into right.
    const float half = deg * math::kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    float v[3] = {0.0f * s, 0.0f * s, 0.0f * s};
    v[axis] = s;
    return Quaternion{v[0], v[1], v[2], std::cos(half)};
  };
  return turn(yDeg, 1) * turn(xDeg, 0) * turn(zDeg, 2);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  const float half = deg * math::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 q{x, y, z};
  // Short form of q * v * q⁻¹ that needs two cross products; it holds for unit quaternions only.
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  const float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Close to straight up or down, within about a quarter degree, y and z turn about the same line.
  // The whole turn then goes into y, and z is set to 0.
  if (std::fabs(sinX) < 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ex = std::copysign(math::kPi / 2, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  }
  return {WrapDegrees(ex * math::kRad2Deg), WrapDegrees(ey * math::kRad2Deg), WrapDegrees(ez * math::kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // An up vector that is zero or parallel to forward fixes no right axis, so the roll is left to
  // FromToRotation.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.normalized();
  // The up axis is rebuilt from the other two, since the given one need not be perpendicular to
  // forward.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions have no unique axis, so one perpendicular to a is picked, with up
    // standing in when a lies along right.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product and 1 + cosine are in the proportion of a half-angle quaternion, so
  // normalising is enough and no trigonometry is needed.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Differences below roughly 0.16 degrees count as zero, because acos is imprecise near 1.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * math::kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Returns the exact target and avoids dividing by zero below. Otherwise 30 degrees of a 90
  // degree turn gives t = 1/3, and the cap at 1 prevents overshoot.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
