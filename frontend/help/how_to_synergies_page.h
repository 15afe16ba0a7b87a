#pragma once
// The synergy page (page state HOW_TO_SYNERGIES): every class synergy (the assassin and
// hunter classes once, by their order variant) and every faction synergy, in the
// configuration's order; an entry opens a focus layer with the synergy's texts, its tier
// values, the units that carry it and its indicator widget. Back closes the layer first.
// Made fresh on every show.
#include <memory>
#include <string>
#include <vector>

#include "app/configs/synergy_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/pages/game_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "game/model/unit.h"

namespace engine {
class ContentSizeFitter;
class Image;
class Label;
class LayoutGroup;
class Node;
}  // namespace engine

namespace Skarnvald {

class HowTo_HeaderHolder;
class PageElement_SynergyWithIndicators;

class HowToSynergies_Page : public engine::Cloneable<HowToSynergies_Page, GamePage> {
 public:
  static constexpr float LAYOUT_SETTLE_DELAY = 0.1f;

  engine::Weak<HowTo_HeaderHolder> headerHolder;
  engine::TemplateRef synergyElement;
  engine::Weak<engine::Node> classSynergyHolder, factionSynergyHolder;
  engine::Weak<engine::LayoutGroup> classLayoutElement, factionLayoutElement;
  engine::Weak<engine::ContentSizeFitter> sizeFitter;
  engine::Weak<engine::Node> focusedLayerHolder;
  engine::Weak<PageElement_SynergyWithIndicators> synergyInFocus;
  engine::Weak<engine::Label> synergyName, synergyDescription, synergyTierDescriptions;
  engine::Weak<engine::Node> unitListHolder;
  engine::TemplateRef unitImage;

  // Runtime state.
  UnitList unitsWithSameSynergy;
  std::vector<engine::Weak<engine::Image>> instatiatedUnitPics;
  SynergyConfig synergyConfig;
  UnitPictureConfig unitPictures;

  engine::Routine OnBeforeShow() override;
  void FillTheClassHolder();
  void FillTheFactionHolder();
  void ActivateFocusedLayer(const std::shared_ptr<const Synergy>& synergyInfo);
  void CloseLayer();
  void DisableLayoutGroups();

  // The tier values in tier order joined with "/" ("2/4/6"); empty without tiers.
  static std::string TierValuesText(const Synergy& synergy);

  static void RegisterComponentType();

 private:
  void AddEntry(engine::Node* holder, const SynergyConfig::SynergyPtr& synergy);
};

}  // namespace Skarnvald
