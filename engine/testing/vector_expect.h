#pragma once
// Tolerant comparison of 3D vectors in tests: each component within `eps`, reported per
// component where it fails.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {

inline void ExpectVectorNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace engine
