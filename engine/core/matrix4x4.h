#pragma once
// A 4x4 float matrix for transforms and projections, stored column by column (what GL
// takes as is). Points are columns: M * p. Left-handed world as in math.h; projections map
// camera space (+Z into the screen) to GL clip space (depth -1 at near, +1 at far).
#include "engine/core/math.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(Quaternion q);
  // Scale, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float near, float far);
  // Half height `size`, half width size * aspect.
  static Matrix4x4 Orthographic(float size, float aspect, float near, float far);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  // The same product for two affine matrices (last rows 0 0 0 1), in fewer steps.
  Matrix4x4 MultiplyAffine(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  // With the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine only (no divide).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  // The identity when the matrix cannot be inverted.
  Matrix4x4 Inverse() const;
};

// A half line: origin and a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
