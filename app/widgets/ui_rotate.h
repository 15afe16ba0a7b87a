#pragma once
// Turns pictures at a steady speed, or in a stop-and-go rhythm (speed eases up, runs for
// stopAndGoTime, eases down, rests for stopAndGoTime, ...).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace Skarnvald {

class UIRotate : public engine::Cloneable<UIRotate> {
 public:
  enum class RotationDirection { CLOCKWISE = 0, COUNTER_CLOCKWISE = 1 };
  enum class RotationStyle { CONSTANT = 0, STOP_AND_GO = 1 };

  RotationDirection rotationDirection = RotationDirection::CLOCKWISE;
  RotationStyle rotationStyle = RotationStyle::CONSTANT;
  float rotationSpeed = 20;  // degrees per second
  float stopAndGoTime = 1;   // seconds
  std::vector<engine::Weak<engine::Image>> imagesToRotate;
  engine::Vector3 rotationAxis{0, 0, 1};
  int rotationDirectionModifier = 1;
  float speedModifier = 1;

  // Eases speedModifier from `from` to `to` over 0.15 s, then after stopAndGoTime back.
  void ChangeSpeed(float from, float to);

  void OnCloned(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Skarnvald
