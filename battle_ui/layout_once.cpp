#include "battle_ui/layout_once.h"

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/layout_group.h"

namespace Skarnvald {

engine::Routine LayOutOnce(engine::Weak<engine::LayoutGroup> group) {
  if (engine::LayoutGroup* g = group.Get()) {
    g->SetEnabled(true);
    g->Arrange();
  }
  auto end = engine::EndOfFrame();
  co_await end;
  // A group enabled during this frame's updates gets no late update in it: arrange here.
  if (engine::LayoutGroup* g = group.Get()) {
    g->Arrange();
    g->SetEnabled(false);
  }
}

void LayOutOnceOrWhenShown(engine::Component& owner, engine::Weak<engine::LayoutGroup> group) {
  engine::LayoutGroup* g = group.Get();
  if (!g) return;
  if (owner.node()->activeInHierarchy())
    owner.StartRoutine(LayOutOnce(group));
  else
    g->SetEnabled(true);
}

}  // namespace Skarnvald
