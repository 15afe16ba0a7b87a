#pragma once
// The header of one faction section of the unit encyclopedia: the faction synergy's icon
// and title over a bar in the faction's colour. Filled each time it is shown.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/faction.h"
#include "game/model/synergy.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class PageElement_Synergy;
class SynergyConfig;

class DividerScript : public engine::Cloneable<DividerScript> {
 public:
  engine::Weak<PageElement_Synergy> synergyIcon;
  engine::Weak<engine::Label> factionLabel;
  engine::Weak<engine::Image> dividerColor;
  Synergy::SynergyType type = Synergy::SynergyType::NONE;

  // Runtime state.
  std::shared_ptr<const Synergy> synergyInfo;

  // The bar colour of a faction; none for NONE and values outside the factions.
  static std::optional<engine::Color> FactionColor(Faction::Type faction);

  // The header of a faction synergy the catalogue did not send: its type, faction, icon
  // and colour, no tiers; null for a type that is no faction synergy.
  static std::shared_ptr<const Synergy> FactionHeader(const SynergyConfig& config, Synergy::SynergyType type);

  static void RegisterComponentType();

 protected:
  void OnEnable() override;
};

}  // namespace Skarnvald
