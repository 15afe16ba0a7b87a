#pragma once
// A turntable: spins its node about one of its own axes, continuously (degrees per
// second, the sign giving the direction) or in steps of degreesPerStep every stepTime.
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/math.h"

namespace Skarnvald {

class SimpleRotate : public engine::Cloneable<SimpleRotate> {
 public:
  enum class RotationAxis { X = 0, Y = 1, Z = 2 };

  RotationAxis axis = RotationAxis::Y;
  engine::Vector3 rotationAxis{0, 1, 0};
  float rotationSpeed = 30;
  bool stepRotate = false;
  float degreesPerStep = 45;
  float stepTime = 1;
  float timer = 0;

  void Step();

  static void RegisterComponentType();

 protected:
  void Start() override;
  void Update() override;
};

inline constexpr engine::EnumEntry<SimpleRotate::RotationAxis> kSimpleRotateAxisEntries[] = {
    SKV_ENUM_ENTRY(SimpleRotate::RotationAxis, X), SKV_ENUM_ENTRY(SimpleRotate::RotationAxis, Y),
    SKV_ENUM_ENTRY(SimpleRotate::RotationAxis, Z)};
constexpr std::span<const engine::EnumEntry<SimpleRotate::RotationAxis>> EnumEntries(SimpleRotate::RotationAxis) {
  return kSimpleRotateAxisEntries;
}

}  // namespace Skarnvald
