#pragma once
// The presentation component on the root of every unit model. The catalogue hands it to
// whoever asked for the model; the battlefield gives it its behaviour.
#include "engine/component.h"
#include "engine/component_registry.h"

namespace Skarnvald {

class UnitController : public engine::Cloneable<UnitController> {
 public:
  static void RegisterComponentType() { engine::ComponentRegistry::Instance().Register<UnitController>("UnitController"); }
};

}  // namespace Skarnvald
