#pragma once
// One row of the unit sheet's stat table: a stat's name and its values at levels 1 to 3.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class HowToUnitFocusStatHolder : public engine::Cloneable<HowToUnitFocusStatHolder> {
 public:
  engine::Weak<engine::Label> label1, label2, label3, statNameLabel;

  void Setup(const std::string& label1info, const std::string& label2info, const std::string& label3info,
             const std::string& statNameInfo);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
