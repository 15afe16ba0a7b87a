/*
 * Fills a section header with a synergy's icon and title and tints its bar in the faction's
 * colour. When the component is enabled, it asks the army synergy config for the synergy of its
 * configured type and, if there is none, builds a bare substitute from the type alone. The result
 * is kept in synergyInfo, and its faction then selects the bar colour from a fixed table.
 */
#include "frontend/help/divider_script.h"

#include "app/configs/synergy_config.h"
#include "battle_ui/page_element_synergy.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

std::optional<engine::Color> DividerScript::FactionColor(Faction::Type faction) {
  using F = Faction::Type;
  switch (faction) {
    case F::GRAVHORN: return engine::Color{0.915f, 0.61f, 0.3f, 1};
    case F::MORVESSA: return engine::Color{0.925f, 0.187f, 0.267f, 1};
    case F::CINDERVOLKS: return engine::Color{0.849f, 0.424f, 0.164f, 1};
    case F::MARAVESH_UNDERSAL: return engine::Color::white();
    case F::BRASSHOLTS: return engine::Color{0.755f, 0.571f, 0.26f, 1};
    case F::DRAGGOTH: return engine::Color{0.689f, 0.224f, 0.265f, 1};
    case F::VRASMOTH: return engine::Color{0.839f, 0.8f, 0.416f, 1};
    case F::ZOLCARI: return engine::Color{0.229f, 0.829f, 0.915f, 1};
    case F::KREVVIN: return engine::Color{0.416f, 0.65f, 0.236f, 1};
    case F::VESSALINE: return engine::Color{0.549f, 0.263f, 0.61f, 1};
    case F::HALVAREN_ETERNALS: return engine::Color{0.96f, 0.876f, 0.277f, 1};
    case F::FERROWYN: return engine::Color{0.46f, 0.47f, 0.19f, 1};
    case F::ULVEXIS: return engine::Color{0.134f, 0.516f, 0.86f, 1};
    // NONE is listed in place of a default label, which lets a compiler warn when a new faction
    // has no case. Values outside the enumeration match no case and reach the same empty result.
    case F::NONE: break;
  }
  return std::nullopt;
}

std::shared_ptr<const Synergy> DividerScript::FactionHeader(const SynergyConfig& config, Synergy::SynergyType type) {
  // Searches backwards from type to faction: each faction number is mapped to its synergy type,
  // and the first match wins. The bound equals the number of factions that have a colour above, so
  // a faction numbered beyond 13 would get no substitute header until the bound is raised.
  for (int f = 1; f <= 13; ++f) {
    const auto faction = static_cast<Faction::Type>(f);
    if (SynergyConfig::GetFactionSynergyType(faction) != type) continue;
    auto header = std::make_shared<Synergy>();
    header->Type = type;
    header->IsFactionSynergy = true;
    header->FactionType = faction;
    header->SpriteIcon = config.GetSpriteFromType(type);
    header->IndicatorColor = SynergyConfig::GetColorFromSynergyType(type);
    return header;
  }
  return nullptr;
}

void DividerScript::OnEnable() {
  const SynergyConfig& config = PageElement_Synergy::ArmySynergyConfig();
  synergyInfo = config.GetSynergy(type);
  // A faction the catalogue sent no synergy for still has its section: the header names
  // it with its own title, icon and colour, without tiers.
  if (!synergyInfo) synergyInfo = FactionHeader(config, type);
  // Reached only when the type belongs to no faction and the config has no entry either. No widget
  // is touched, so each keeps what it showed before.
  if (!synergyInfo) {
    engine::Log::Warning("DividerScript | no configuration for synergy " + std::string(Synergy::GetName(type)) +
                         ": the header stays empty");
    return;
  }
  if (PageElement_Synergy* icon = synergyIcon.Get()) icon->Setup(synergyInfo);
  if (engine::Label* label = factionLabel.Get()) label->SetText(synergyInfo->Title());
  // A synergy found in the config need not belong to a faction. In that case the icon and title
  // are already set, and only the bar keeps its old colour.
  const std::optional<engine::Color> colour = FactionColor(synergyInfo->FactionType);
  if (!colour) {
    engine::Log::Error("ERROR, no faction found");
    return;
  }
  if (engine::Image* bar = dividerColor.Get()) bar->SetColor(*colour);
}

void DividerScript::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<DividerScript>("DividerScript")
      .Field("synergyIcon", &DividerScript::synergyIcon)
      .Field("factionLabel", &DividerScript::factionLabel)
      .Field("dividerColor", &DividerScript::dividerColor)
      .Field("synergyType", &DividerScript::type);  // a synergy type number; "type" names the component
}

}  // namespace Skarnvald
