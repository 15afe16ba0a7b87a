/*
 * Checks matrices against the same transform done step by step with quaternions and vectors, and
 * projections against points on the edges of their view volume.
 */
#include "engine/core/matrix4x4.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/vector_expect.h"

namespace engine {
namespace {

TEST(Matrix4x4, TrsMatchesScaleRotateTranslateAndInverts) {
  const Quaternion q = Quaternion::Euler(10, 70, -20);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
  const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}};
  for (Vector3 p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    const Vector3 expected = q * Vector3::Scale(p, {2, 3, 4}) + Vector3{1, 2, 3};
    ExpectVectorNear(m.MultiplyPoint3x4(p), expected, 1e-4f);
    // Undoing the expected point, not the matrix's own output, keeps an error in TRS from
    // cancelling out.
    ExpectVectorNear(m.Inverse().MultiplyPoint3x4(expected), p, 1e-4f);
  }
  // Scaled by 2 along x and turned, with no trace of the translation {1, 2, 3}.
  ExpectVectorNear(m.MultiplyVector({1, 0, 0}), q * Vector3{2, 0, 0}, 1e-4f);
  // The affine product is the full one.
  const Matrix4x4 n = Matrix4x4::TRS({-3, 0.5f, 2}, Quaternion::Euler(-40, 10, 5), {1, 0.5f, 3});
  const Matrix4x4 full = m * n, affine = m.MultiplyAffine(n);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(affine.m[i], full.m[i], 1e-4f) << i;
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheDepthRange) {
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 101);
  ExpectVectorNear(p.MultiplyPoint({0, 0, 1}), {0, 0, -1}, 1e-4f);
  ExpectVectorNear(p.MultiplyPoint({0, 0, 101}), {0, 0, 1}, 1e-4f);
  // At 90 degrees the frustum edge at depth d is d above the axis and aspect*d aside.
  ExpectVectorNear(p.MultiplyPoint({20, 10, 10}), {1, 1, p.MultiplyPoint({0, 0, 10}).z}, 1e-4f);
  // Half height is 5 and half width 5 * 2 = 10, so {10, -5} is the lower right corner.
  const Matrix4x4 o = Matrix4x4::Orthographic(5, 2, 0.5f, 10.5f);
  ExpectVectorNear(o.MultiplyPoint({10, -5, 0.5f}), {1, -1, -1}, 1e-4f);
  ExpectVectorNear(o.MultiplyPoint({0, 0, 10.5f}), {0, 0, 1}, 1e-4f);
}

}  // namespace
}  // namespace engine
