#pragma once
// Synergy art and the synergy set of the last catalogue: icons and indicator colours by
// synergy type, indicator bar pictures by colour and tier requirement, and the localized
// texts. Sprites are content names ("" for none).
//
// The art is read from the content asset "UI/Synergy Config", one key per sprite field:
//
//   { "spriteFactionHalvaren": "synergy/faction_halvaren", ...,
//     "spriteClassAssassin": "synergy/class_assassin", ...,
//     "spriteIndicatorsGolden": ["synergy/bar_golden_1", ..., "synergy/bar_golden_4"], ...,
//     "spriteIndicatorsEmpty": [ four names ] }
//
// An indicator array holds the bar pictures of the ONE_BAR .. FOUR_BARS indicators. An
// unknown key or a value of the wrong kind is logged and left out. Main loop only.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "game/model/synergy.h"

namespace Skarnvald {

class SynergyConfig {
 public:
  using SynergyPtr = std::shared_ptr<Synergy>;
  using IndicatorSprites = std::array<std::string, 4>;  // ONE_BAR .. FOUR_BARS

  std::string spriteFactionHalvaren, spriteFactionMaravesh, spriteFactionCindervolks, spriteFactionBrassholts,
      spriteFactionMorvessa, spriteFactionZolcari, spriteFactionFerrowyn, spriteFactionGravhorn, spriteFactionDraggoth,
      spriteFactionVrasmoth, spriteFactionKrevvin, spriteFactionVessaline, spriteFactionUlvexis;
  std::string spriteClassAssassin, spriteClassBerzerker, spriteClassDeathWarden, spriteClassFighter, spriteClassGeneral,
      spriteClassGuard, spriteClassHunter, spriteClassPriest, spriteClassShaman, spriteClassSwarm,
      spriteClassDrumbellow, spriteClassWarlock, spriteClassWizard;
  // One array per indicator colour (spriteIndicatorsBlack ... spriteIndicatorsViolet).
  std::map<Synergy::SynergyIndicatorColor, IndicatorSprites> spriteIndicators;
  IndicatorSprites spriteIndicatorsEmpty;

  // Absent until Setup; rebuilt (not merged) by every Setup. The records are the
  // catalogue's own: Setup writes their icon and colour.
  std::optional<std::map<Synergy::SynergyType, SynergyPtr>> AllSynergies;

  void Setup(const std::vector<SynergyPtr>& synergyData);

  static constexpr const char* ADDRESS = "UI/Synergy Config";
  // Sets the sprite fields the asset names (others keep theirs) and gives the synergies
  // already set up their icons from them; returns the number of fields read.
  int Read(const engine::Json& config);

  SynergyPtr GetSynergy(Synergy::SynergyType type) const;
  static Synergy::SynergyType GetFactionSynergyType(Faction::Type unitFaction);
  SynergyPtr GetFactionSynergy(Faction::Type unitFaction) const;
  static Synergy::SynergyType GetClassSynergyType(Class::Type unitClass, Alliance::Type unitAlliance);
  SynergyPtr GetClassSynergy(Class::Type unitClass, Alliance::Type unitAlliance) const;
  static std::vector<Synergy::SynergyType> GetClassSynergyTypes(const std::vector<Class::Type>& unitClass,
                                                                Alliance::Type unitAlliance);
  // Empty before Setup.
  std::vector<SynergyPtr> GetAllFactionSynergies() const;
  std::vector<SynergyPtr> GetAllClassSynergies() const;

  std::string GetSpriteFromType(Synergy::SynergyType type) const;
  static Synergy::SynergyIndicatorColor GetColorFromSynergyType(Synergy::SynergyType type);
  // Element tier - 1 of the colour's array ("" for a tier outside 1-4).
  std::string GetIndicatorSprite(Synergy::SynergyIndicatorColor color, Synergy::SynergyTierRequirementsType tier) const;

  static std::string GetSynergyTitle(Synergy::SynergyType type);
  static std::string GetSynergyDescription(Synergy::SynergyType type);
  static std::string GetSynergyEffectDescription(Synergy::SynergyType type, int value);
  static std::string GetFactionInfo(Synergy::SynergyType type);

 private:
  std::vector<SynergyPtr> Filtered(bool faction) const;
};

}  // namespace Skarnvald
