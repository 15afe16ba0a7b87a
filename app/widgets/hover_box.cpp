#include "app/widgets/hover_box.h"

#include "engine/core/node.h"

namespace Skarnvald {

void HoverBox::SetAnchoredPosition(engine::Vector3 pos) {
  if (engine::Node* n = node()) n->SetPosition(pos);
}

void HoverBox::SetAnchoredPositionLocal(engine::Vector3 pos) {
  if (engine::Node* n = node()) n->SetLocalPosition(pos);
}

}  // namespace Skarnvald
