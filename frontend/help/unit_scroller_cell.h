#pragma once
// One unit of the unit encyclopedia: its icon and class synergy icons; a press opens the
// unit sheet. One cell per unit, made fresh with the page.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/unit.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToUnits_Page;
class PageElement_Synergy;
class UnitPictureConfig;

class UnitScrollerCell : public engine::Cloneable<UnitScrollerCell> {
 public:
  // Icon offsets of a unit with two class synergies.
  static constexpr float TWO_ICON_OFFSET = 20;

  engine::Weak<engine::Image> unitIcon;
  engine::Weak<PageElement_Synergy> synergyIconPrimary, synergyIconSecondary;
  engine::Weak<ButtonClickBehaviour> buttonClick;
  // The unit's name under its icon; optional.
  engine::Weak<engine::Label> unitNameLabel;

  // Runtime state.
  engine::Weak<HowToUnits_Page> mainPageRef;
  std::shared_ptr<const Unit> unit;

  void SetData(std::shared_ptr<const Unit> unitData, HowToUnits_Page* mainPageRefFromInfo,
               const UnitPictureConfig* pictures = nullptr);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
