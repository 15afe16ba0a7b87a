#pragma once
// The presentation component on the root of every captain model. Data is the captain
// record the model shows: a copy, set by the catalogue before the model is activated.
#include <memory>

#include "battle/model/captain.h"
#include "engine/core/component.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

class CaptainController : public engine::Cloneable<CaptainController> {
 public:
  std::shared_ptr<Captain> Data;

  static void RegisterComponentType() {
    engine::ComponentRegistry::Instance().Register<CaptainController>("CaptainController");
  }
};

}  // namespace Skarnvald
