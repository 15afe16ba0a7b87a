#pragma once
// The pop-up holders of the help pages, also used by the post-match page: template
// references only, filled by whoever shows them.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class LayoutGroup;
}  // namespace engine

namespace Skarnvald {

class PageElement_SynergyWithIndicators;

class PopUpHowToBuffs : public engine::Cloneable<PopUpHowToBuffs> {
 public:
  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Label> buffNameLabel, buffDescriptionLabel, buffEffectsLabel;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

class HowToSynergyPopUp : public engine::Cloneable<HowToSynergyPopUp> {
 public:
  engine::Weak<engine::Label> nameLabel, descriptiveText;
  engine::Weak<PageElement_SynergyWithIndicators> synergyWithIndicators;
  engine::Weak<engine::LayoutGroup> unitHolderLayoutGroup;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
