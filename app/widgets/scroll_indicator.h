#pragma once
// A page dot: its marker shows while its page is the current one.
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace Skarnvald {

class ScrollIndicator : public engine::Cloneable<ScrollIndicator> {
 public:
  engine::Weak<engine::Node> isSelectedObject;

  void Toggle(bool state) {
    if (engine::Node* n = isSelectedObject.Get()) n->SetActive(state);
  }
  void OnCloned(const engine::CloneMap& map) override { isSelectedObject = map.Remap(isSelectedObject); }
};

}  // namespace Skarnvald
