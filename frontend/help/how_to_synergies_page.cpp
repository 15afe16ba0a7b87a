/*
 * Lists the class and faction synergies as entries made from a template and shows the details of
 * one in a layer over the page. Before the show it loads the synergy configuration and the unit
 * pictures, fills both lists, and soon afterwards switches their layout off. Opening the layer
 * replaces the texts and unit icons left by the previous synergy and registers a back interception
 * that closes it. Callbacks that may outlive the page hold it weakly and do nothing once it is
 * gone.
 */
#include "frontend/help/how_to_synergies_page.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/manager_wiring.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/page_element_synergy_icon_and_text.h"
#include "game/helpers/localize_helper.h"
#include "online/army_manager.h"

namespace Skarnvald {

engine::Routine HowToSynergies_Page::OnBeforeShow() {
  if (HowTo_HeaderHolder* header = headerHolder.Get())
    if (PageManager* pages = GUIManager::Page()) header->Setup(pages->CurrentPageInfo().pageState);
  // Must come before the two fill calls, which read this configuration; the pictures are needed
  // later, when a focus layer is opened.
  synergyConfig = PageElement_Synergy::ArmySynergyConfig();
  ManagerWiring::FillUnitPictures(unitPictures);
  FillTheClassHolder();
  FillTheFactionHolder();
  engine::Weak<HowToSynergies_Page> self(this);
  // The groups need a moment to place the entries just made. Switched off at once, they would
  // leave the new entries unplaced.
  engine::Tweens::DelayedCall(this, LAYOUT_SETTLE_DELAY, [self] {
    if (HowToSynergies_Page* page = self.Get()) page->DisableLayoutGroups();
  });
  co_return;
}

// Adds one entry to a list; without a holder, a synergy or a bound template it does nothing.
void HowToSynergies_Page::AddEntry(engine::Node* holder, const SynergyConfig::SynergyPtr& synergy) {
  if (!holder || !synergy || !synergyElement) return;
  engine::Node* made = synergyElement.Instantiate(holder);
  auto* entry = made ? made->GetComponent<PageElement_SynergyIconAndText>() : nullptr;
  if (!entry) {
    engine::Log::Error("HowToSynergies_Page | the entry template has no PageElement_SynergyIconAndText");
    // A template without the expected component has already put a node into the list, so it is
    // removed again.
    if (made) engine::Destroy(made);
    return;
  }
  // The entry receives the page along with its synergy, which lets a press on it lead back to this
  // page's focus layer.
  entry->Setup(synergy, this);
}

// Skipping happens here and not in AddEntry, so the faction list is not filtered.
void HowToSynergies_Page::FillTheClassHolder() {
  for (const auto& synergy : synergyConfig.GetAllClassSynergies()) {
    // The assassin and hunter classes are listed once, by their order variant.
    if (synergy->Type == Synergy::SynergyType::CLASS_ASSASSIN_CHAOS ||
        synergy->Type == Synergy::SynergyType::CLASS_HUNTER_CHAOS)
      continue;
    AddEntry(classSynergyHolder.Get(), synergy);
  }
}

void HowToSynergies_Page::FillTheFactionHolder() {
  for (const auto& synergy : synergyConfig.GetAllFactionSynergies()) AddEntry(factionSynergyHolder.Get(), synergy);
}

// The separator depends on whether anything has been written yet: values 3 and 5 give "3", then
// "3/5". An absent tier list and an empty one both give an empty string.
std::string HowToSynergies_Page::TierValuesText(const Synergy& synergy) {
  std::string out;
  if (!synergy.Tiers) return out;
  for (const auto& tier : *synergy.Tiers) out += (out.empty() ? "" : "/") + std::to_string(tier.Value);
  return out;
}

// Shows one synergy in the focus layer; a null synergy leaves everything as it is, with no
// interception added.
void HowToSynergies_Page::ActivateFocusedLayer(const std::shared_ptr<const Synergy>& synergyInfo) {
  if (!synergyInfo) return;
  engine::Weak<HowToSynergies_Page> self(this);
  BackLogic::AddInterception(
      [self] {
        if (HowToSynergies_Page* page = self.Get()) page->CloseLayer();
      },
      BackLogic::InterceptType::PAGE);
  // Clears what the previous synergy left, or its units would stay in the list beside the new
  // ones. The whole node is destroyed, not just the image, because the node is the copy made from
  // the template.
  unitsWithSameSynergy.clear();
  for (const auto& pic : instatiatedUnitPics)
    if (engine::Image* image = pic.Get()) engine::Destroy(image->node());
  instatiatedUnitPics.clear();
  if (engine::Label* l = synergyName.Get()) l->SetText(synergyInfo->Title());
  if (engine::Label* l = synergyDescription.Get()) l->SetText(synergyInfo->Description());
  // The effect text is chosen by type and receives the joined tier values, such as "2/4/6".
  if (engine::Label* l = synergyTierDescriptions.Get())
    l->SetText(LocalizeHelper::GetSynergyEffectDescription(synergyInfo->Type, TierValuesText(*synergyInfo)));
  if (engine::Node* list = unitListHolder.Get()) {
    list->SetActive(true);
    // Without an army manager the list stays empty, and the layer still opens with its texts.
    if (ArmyManager* army = ArmyManager::Instance())
      unitsWithSameSynergy = army->GetUnitsWithSameSynergyGlobal(synergyInfo->Type);
    for (const auto& unit : unitsWithSameSynergy) {
      engine::Node* made = unitImage ? unitImage.Instantiate(list) : nullptr;
      auto* image = made ? made->GetComponent<engine::Image>() : nullptr;
      if (!image) continue;
      image->SetSprite(unitPictures.GetUnitIcon(unit->Type));
      // The unit's own name stands in when there is no localized one for its ID.
      if (auto* name = made->GetComponentInChildren<engine::Label>())
        name->SetText(LocalizeHelper::GetUnitNameFromID(unit->TypeID).value_or(unit->Name));
      // Remembered so that the next call can find and destroy this icon; one left out here would
      // stay in the list.
      instatiatedUnitPics.emplace_back(image);
    }
  }
  if (engine::Node* layer = focusedLayerHolder.Get()) layer->SetActive(true);
  // The count passed is the synergy's maximum, not what a player holds, so the widget shows it
  // fully reached.
  if (PageElement_SynergyWithIndicators* widget = synergyInFocus.Get())
    widget->Setup(synergyConfig, synergyInfo, synergyInfo->GetMaxValue(), false);
}

// Only hides the layer; its texts and icons stay until the next synergy is opened.
void HowToSynergies_Page::CloseLayer() {
  if (engine::Node* layer = focusedLayerHolder.Get()) layer->SetActive(false);
}

// From here on entries keep their places, so one added later would not be laid out by these
// groups.
void HowToSynergies_Page::DisableLayoutGroups() {
  if (auto* fitter = sizeFitter.Get()) fitter->SetEnabled(false);
  if (auto* group = classLayoutElement.Get()) group->SetEnabled(false);
  if (auto* group = factionLayoutElement.Get()) group->SetEnabled(false);
}

void HowToSynergies_Page::RegisterComponentType() {
  RegisterPageType<HowToSynergies_Page>("HowToSynergies_Page");
  // Registers the widget references and templates. The four runtime members are left out, as the
  // page fills them itself.
  engine::ComponentRegistry::Instance()
      .Extend<HowToSynergies_Page>("HowToSynergies_Page", "HowToSynergies_Page")
      .Field("headerHolder", &HowToSynergies_Page::headerHolder)
      .Field("synergyElement", &HowToSynergies_Page::synergyElement)
      .Field("classSynergyHolder", &HowToSynergies_Page::classSynergyHolder)
      .Field("factionSynergyHolder", &HowToSynergies_Page::factionSynergyHolder)
      .Field("classLayoutElement", &HowToSynergies_Page::classLayoutElement)
      .Field("factionLayoutElement", &HowToSynergies_Page::factionLayoutElement)
      .Field("sizeFitter", &HowToSynergies_Page::sizeFitter)
      .Field("focusedLayerHolder", &HowToSynergies_Page::focusedLayerHolder)
      .Field("synergyInFocus", &HowToSynergies_Page::synergyInFocus)
      .Field("synergyName", &HowToSynergies_Page::synergyName)
      .Field("synergyDescription", &HowToSynergies_Page::synergyDescription)
      .Field("synergyTierDescriptions", &HowToSynergies_Page::synergyTierDescriptions)
      .Field("unitListHolder", &HowToSynergies_Page::unitListHolder)
      .Field("unitImage", &HowToSynergies_Page::unitImage);
}

}  // namespace Skarnvald
