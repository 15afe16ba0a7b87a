/*
 * Start hands the target and the delay to a routine that waits and then activates the target.
 */
#include "battlefield/effects/behaviours/enable_delayed.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"

namespace Skarnvald {

namespace {

// Both arguments are copies held by the routine, and the weak target is asked only after the wait,
// since it may be gone by then.
engine::Routine EnableAfter(engine::Weak<engine::Node> target, float delay) {
  co_await engine::Seconds{delay};
  if (engine::Node* n = target.Get()) n->SetActive(true);
}

}  // namespace

void EnableDelayed::Start() { StartRoutine(EnableAfter(objectToEnable, delay)); }

// Points a clone at its own object instead of the template's.
void EnableDelayed::OnCloned(const engine::CloneMap& map) { objectToEnable = map.Remap(objectToEnable); }

void EnableDelayed::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<EnableDelayed>("EnableDelayed")
      .Field("objectToEnable", &EnableDelayed::objectToEnable)
      .Field("delay", &EnableDelayed::delay);
}

}  // namespace Skarnvald
