#pragma once
// One entry of the help synergy lists: the synergy's icon and title; a press opens its
// focus layer on the synergy page.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/synergy.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToSynergies_Page;

class PageElement_SynergyIconAndText : public engine::Cloneable<PageElement_SynergyIconAndText> {
 public:
  engine::Weak<engine::Image> imageIcon;
  engine::Weak<engine::Label> synergyLabel;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  std::shared_ptr<const Synergy> thisElementsSynergy;

  void Setup(std::shared_ptr<const Synergy> synergy, HowToSynergies_Page* howToSynergyPage);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
