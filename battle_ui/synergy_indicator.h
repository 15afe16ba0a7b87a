#pragma once
// One tier indicator of a synergy entry: a pooled group of one to four bar images.
#include <string>
#include <vector>

#include "app/pages/poolable_ui_object.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace Skarnvald {

class SynergyIndicator : public engine::Cloneable<SynergyIndicator, PoolableUIObject> {
 public:
  std::vector<engine::Weak<engine::Image>> images;  // one per bar, in order

  // Image i gets sprite i, for every i both lists have; further images keep theirs.
  void Setup(const std::vector<std::string>& sprites);
  static void RegisterComponentType();
};

}  // namespace Skarnvald
