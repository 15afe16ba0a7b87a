#pragma once
// Keeps its object only in the developer testing mode: outside it the object is hidden when
// it wakes (the test page's button on the main page).
#include "engine/core/component.h"

namespace Skarnvald {

class TestingModeOnly : public engine::Cloneable<TestingModeOnly> {
 public:
  static void RegisterComponentType();

 protected:
  void Awake() override;
};

}  // namespace Skarnvald
