#include "battle_ui/synergy_hover_box.h"

#include "app/base/localize_helper.h"
#include "app/base/page_state.h"
#include "app/configs/synergy_config.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {
bool OnBattlePage() {
  PageManager* pages = GUIManager::Page();
  return pages && pages->CurrentPageInfo().pageState == PageState::BATTLE_UI;
}
}  // namespace

int Synergy_HoverBox::ReachedTier(const Synergy& synergy, int count) {
  int reached = -2, combined = 0;
  if (!synergy.Tiers) return reached;
  for (std::size_t i = 0; i < synergy.Tiers->size(); ++i) {
    combined += int((*synergy.Tiers)[i].TierRequirements);
    if (combined == count) reached = int(i);
  }
  return reached;
}

std::string Synergy_HoverBox::ValuesText(const Synergy& synergy, int highlighted) {
  std::string out;
  if (!synergy.Tiers) return out;
  for (std::size_t j = 0; j < synergy.Tiers->size(); ++j) {
    const std::string value = std::to_string((*synergy.Tiers)[j].Value);
    if (j > 0) out += "/";
    out += int(j) == highlighted ? "<color=white><b>" + value + "</color></b>" : value;
  }
  return out;
}

void Synergy_HoverBox::OnShow(const HoverBoxData& data) {
  const auto* d = dynamic_cast<const Synergy_HoverBoxData*>(&data);
  if (!d || !d->synergy) return;
  const Synergy& synergy = *d->synergy;
  const bool battlePage = OnBattlePage();
  currentValLevel = d->currentVal;
  highestReachedLevel = ReachedTier(synergy, currentValLevel);
  combinedValue = 0;
  if (synergy.Tiers)
    for (const auto& tier : *synergy.Tiers) combinedValue += int(tier.TierRequirements);
  if (engine::Label* l = headerMain.Get()) l->SetText(SynergyConfig::GetSynergyTitle(synergy.Type));
  if (engine::Label* l = descriptiveText.Get()) l->SetText(SynergyConfig::GetSynergyDescription(synergy.Type));
  if (engine::Image* i = iconHolder.Get()) i->SetSprite(synergy.SpriteIcon);
  if (engine::Label* l = synergyEffectText.Get()) {
    const std::string values = ValuesText(synergy, battlePage ? highestReachedLevel : -2);
    l->SetText(LocalizeHelper::GetSynergyEffectDescription(synergy.Type, values));
  }
  if (battlePage) {
    ShowUnits(synergy);
  } else if (engine::Node* holder = unitListHolder.Get()) {
    holder->SetActive(false);
  }
}

void Synergy_HoverBox::ShowUnits(const Synergy& synergy) {
  for (auto& pic : instatiatedUnitPics)
    if (engine::Image* i = pic.Get()) engine::Destroy(i->node());
  instatiatedUnitPics.clear();
  engine::Node* holder = unitListHolder.Get();
  engine::Image* templ = unitImage.Get();
  ArmyManager* army = ArmyManager::Instance();
  if (!holder || !templ || !army) return;
  holder->SetActive(true);
  BattleInfo::UnitList own;
  if (BattleEngine* engine = BattleManager::Engine())
    if (engine->CurrentBattleInfo()) own = engine->CurrentBattleInfo()->GetUnitsOfPlayerSelf();
  for (const auto& unit : army->GetUnitsWithSameSynergy(synergy.Type)) {
    engine::Node* copy = engine::Node::Instantiate(*templ->node(), holder);
    copy->SetActive(true);
    auto* image = copy->GetComponent<engine::Image>();
    bool owned = false;
    for (const auto& u : own) owned = owned || (u && unit && u->TypeID == unit->TypeID);
    if (owned) image->SetColor({1, 1, 1, 1});
    instatiatedUnitPics.emplace_back(image);
  }
}

void Synergy_HoverBox::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Synergy_HoverBox>("Synergy_HoverBox")
      .Field("headerMain", &Synergy_HoverBox::headerMain)
      .Field("descriptiveText", &Synergy_HoverBox::descriptiveText)
      .Field("synergyEffectText", &Synergy_HoverBox::synergyEffectText)
      .Field("iconHolder", &Synergy_HoverBox::iconHolder)
      .Field("unitListHolder", &Synergy_HoverBox::unitListHolder)
      .Field("unitImage", &Synergy_HoverBox::unitImage);
}

}  // namespace Skarnvald
