#pragma once
// The presentation component on the root of every unit model. The catalogue hands it to
// whoever asked for the model; the battlefield gives it its behaviour.
#include "engine/core/component.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

class UnitController : public engine::Cloneable<UnitController> {
 public:
  static void RegisterComponentType() { engine::ComponentRegistry::Instance().Register<UnitController>("UnitController"); }
};

}  // namespace Skarnvald
