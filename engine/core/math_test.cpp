/*
 * Exercises quaternion, vector and colour arithmetic on inputs whose results can be worked out by
 * hand. Many rotations are judged by where they carry a vector, since two quaternions of opposite
 * sign describe the same turn. Trigonometric results get a tolerance, while straight-line moves
 * and colour conversions must match exactly.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/vector_expect.h"

namespace engine {
namespace {

TEST(MathQuaternion, EulerRotatesAndRoundTrips) {
  struct Case {
    Vector3 euler;
    Vector3 forwardAfter;  // where +z ends up
  };
  // A positive turn about y carries +z to +x, and a positive turn about x tips it to -y; a turn
  // about z leaves it alone.
  const std::vector<Case> cases = {
      {{0, 90, 0}, {1, 0, 0}},   {{0, -90, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},  {{0, 0, 90}, {0, 0, 1}},
      {{0, 180, 0}, {0, 0, -1}}, {{30, 45, 10}, Quaternion::Euler(30, 45, 10) * Vector3::forward()},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    ExpectVectorNear(q * Vector3::forward(), c.forwardAfter);
    // Rotations are compared, not angles: at a pitch of 90, yaw and roll turn about the same axis,
    // so several triples give one rotation and the angles read back may differ.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(q.eulerAngles()), q))
        << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  ExpectVectorNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30});
  ExpectVectorNear(Quaternion::Euler(-10, 0, 0).eulerAngles(), {350, 0, 0});
}

TEST(MathQuaternion, LookRotationSlerpAndAngles) {
  // The last two directions lie along y, where a cross product with a y up vector vanishes.
  for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 1, 1}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}) {
    ExpectVectorNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir.normalized());
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 2.0f)), 90.0f, 1e-2f);  // clamped
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::RotateTowards(a, b, 500), b));
  ExpectVectorNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3{1, 0, 0}, {0, 1, 0});
  // Opposite vectors have a zero cross product and so no unique turning axis; only the end point
  // is checked.
  ExpectVectorNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
  ExpectVectorNear((b * b.Inverse()) * Vector3{1, 2, 3}, {1, 2, 3});
}

TEST(MathVector, AnglesAndMoves) {
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-3f);
  // The sign follows the axis: z to x about +y is positive, as with yaw, and swapping the vectors
  // flips it.
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90.0f, 1e-3f);
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
  EXPECT_EQ(math::MoveTowards(5, 0, 2), 3);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 2.0f), Vector3(2, 2, 2));
}

TEST(MathColor, ConversionsBetweenFloatAnd8Bit) {
  const Color32 brown{70, 61, 50, 255};
  const Color f = brown;
  EXPECT_EQ(static_cast<Color32>(f), brown);
  // Out-of-range channels clamp to 0 and 255, and 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(static_cast<Color32>(Color(2.0f, -1.0f, 0.5f, 1.0f)), Color32(255, 0, 128, 255));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::white().WithAlpha(0.25f).a, 0.25f);
}

TEST(MathVector, SlerpTurnsAlongTheArcAndBlendsTheLength) {
  struct Case {
    Vector3 a, b;
    float t;
    Vector3 expected;
  };
  const float h = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {{1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},          // a quarter turn, halfway
      {{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},  // the length goes 2 -> 4 linearly
      {{1, 0, 0}, {0, 0, 1}, 1.5f, {0, 0, 1}},          // clamped
      {{1, 0, 0}, {1, 0, 0}, 0.3f, {1, 0, 0}},
      {{0, 0, 0}, {0, 2, 0}, 0.5f, {0, 1, 0}},  // no direction: straight line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " t=" << c.t);
    ExpectVectorNear(Vector3::Slerp(c.a, c.b, c.t), c.expected);
  }
  // Opposite directions still turn through a half circle, keeping the length.
  const Vector3 mid = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
  // Many half circles join opposite vectors, so y and z stay unchecked; a straight blend would
  // have zero length here.
  EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(mid.x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
