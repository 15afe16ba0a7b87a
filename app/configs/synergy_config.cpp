/*
 * Maps each synergy type to its icon and indicator colour, and keeps the catalogue of synergy
 * records. Read fills the sprite names from JSON, while Setup builds the catalogue and stamps icon
 * and colour on each record. The two may run in either order: Setup uses whatever art is present,
 * and Read renews the icons of a catalogue that already exists. Lookups by faction or class first
 * derive the synergy type and then go through GetSynergy, which gives null until Setup has run.
 */
#include "app/configs/synergy_config.h"

#include "engine/core/log.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

using ST = Synergy::SynergyType;
using IC = Synergy::SynergyIndicatorColor;

namespace {

// Holds a pointer to member instead of a sprite name, because the table is shared and constant
// while the names belong to a config and arrive with Read.
struct SynergyArt {
  std::string SynergyConfig::*sprite;
  IC color;
};

// Index: the synergy type's value (1-28).
const SynergyArt& ArtOf(int type) {
  // Position is the type's value, so the order must not change. Types 14 and 15 share the assassin
  // art, and 21 and 22 the hunter art, which is why 28 types need only 26 icon keys.
  static const SynergyArt table[] = {
      {nullptr, IC::EMPTY},
      {&SynergyConfig::spriteFactionHalvaren, IC::GOLDEN},
      {&SynergyConfig::spriteFactionMaravesh, IC::WHITE},
      {&SynergyConfig::spriteFactionCindervolks, IC::DARK_ORANGE},
      {&SynergyConfig::spriteFactionBrassholts, IC::DARK_BROWN},
      {&SynergyConfig::spriteFactionMorvessa, IC::LIGHT_PURPLE},
      {&SynergyConfig::spriteFactionZolcari, IC::TURQUOISE},
      {&SynergyConfig::spriteFactionFerrowyn, IC::RED_BROWN},
      {&SynergyConfig::spriteFactionGravhorn, IC::DIRTY_YELLOW},
      {&SynergyConfig::spriteFactionDraggoth, IC::RED},
      {&SynergyConfig::spriteFactionVrasmoth, IC::LIGHT_GREEN},
      {&SynergyConfig::spriteFactionKrevvin, IC::NEON_GREEN},
      {&SynergyConfig::spriteFactionVessaline, IC::PURPLE},
      {&SynergyConfig::spriteFactionUlvexis, IC::VIOLET},
      {&SynergyConfig::spriteClassAssassin, IC::BLACK},
      {&SynergyConfig::spriteClassAssassin, IC::BLACK},
      {&SynergyConfig::spriteClassBerzerker, IC::BLUE},
      {&SynergyConfig::spriteClassDeathWarden, IC::DARK_RED},
      {&SynergyConfig::spriteClassFighter, IC::DARK_GREEN},
      {&SynergyConfig::spriteClassGeneral, IC::LIGHT_RED},
      {&SynergyConfig::spriteClassGuard, IC::LIGHT_YELLOW},
      {&SynergyConfig::spriteClassHunter, IC::ORANGE},
      {&SynergyConfig::spriteClassHunter, IC::ORANGE},
      {&SynergyConfig::spriteClassPriest, IC::GREY},
      {&SynergyConfig::spriteClassShaman, IC::DARK_BLUE},
      {&SynergyConfig::spriteClassSwarm, IC::BROWN},
      {&SynergyConfig::spriteClassDrumbellow, IC::PINK},
      {&SynergyConfig::spriteClassWarlock, IC::DARK_PURPLE},
      {&SynergyConfig::spriteClassWizard, IC::LIGHT_BLUE},
  };
  static constexpr int kCount = sizeof(table) / sizeof(table[0]);
  // Any value outside 1-28 lands on row 0, which has no sprite and the colour EMPTY.
  return table[type >= 1 && type < kCount ? type : 0];
}

// The asset's key of each indicator colour's array.
constexpr std::pair<const char*, IC> kIndicatorKeys[] = {
    {"spriteIndicatorsBlack", IC::BLACK},
    {"spriteIndicatorsBlue", IC::BLUE},
    {"spriteIndicatorsDarkRed", IC::DARK_RED},
    {"spriteIndicatorsDarkGreen", IC::DARK_GREEN},
    {"spriteIndicatorsLightRed", IC::LIGHT_RED},
    {"spriteIndicatorsLightYellow", IC::LIGHT_YELLOW},
    {"spriteIndicatorsOrange", IC::ORANGE},
    {"spriteIndicatorsGrey", IC::GREY},
    {"spriteIndicatorsDarkBlue", IC::DARK_BLUE},
    {"spriteIndicatorsBrown", IC::BROWN},
    {"spriteIndicatorsPink", IC::PINK},
    {"spriteIndicatorsDarkPurple", IC::DARK_PURPLE},
    {"spriteIndicatorsLightBlue", IC::LIGHT_BLUE},
    {"spriteIndicatorsDirtyYellow", IC::DIRTY_YELLOW},
    {"spriteIndicatorsLightPurple", IC::LIGHT_PURPLE},
    {"spriteIndicatorsDarkOrange", IC::DARK_ORANGE},
    {"spriteIndicatorsWhite", IC::WHITE},
    {"spriteIndicatorsDarkBrown", IC::DARK_BROWN},
    {"spriteIndicatorsRed", IC::RED},
    {"spriteIndicatorsLightGreen", IC::LIGHT_GREEN},
    {"spriteIndicatorsTurquoise", IC::TURQUOISE},
    {"spriteIndicatorsNeonGreen", IC::NEON_GREEN},
    {"spriteIndicatorsPurple", IC::PURPLE},
    {"spriteIndicatorsGolden", IC::GOLDEN},
    {"spriteIndicatorsRedBrown", IC::RED_BROWN},
    {"spriteIndicatorsViolet", IC::VIOLET},
};

// The asset's key of each icon field.
constexpr std::pair<const char*, std::string SynergyConfig::*> kIconKeys[] = {
    {"spriteFactionHalvaren", &SynergyConfig::spriteFactionHalvaren},
    {"spriteFactionMaravesh", &SynergyConfig::spriteFactionMaravesh},
    {"spriteFactionCindervolks", &SynergyConfig::spriteFactionCindervolks},
    {"spriteFactionBrassholts", &SynergyConfig::spriteFactionBrassholts},
    {"spriteFactionMorvessa", &SynergyConfig::spriteFactionMorvessa},
    {"spriteFactionZolcari", &SynergyConfig::spriteFactionZolcari},
    {"spriteFactionFerrowyn", &SynergyConfig::spriteFactionFerrowyn},
    {"spriteFactionGravhorn", &SynergyConfig::spriteFactionGravhorn},
    {"spriteFactionDraggoth", &SynergyConfig::spriteFactionDraggoth},
    {"spriteFactionVrasmoth", &SynergyConfig::spriteFactionVrasmoth},
    {"spriteFactionKrevvin", &SynergyConfig::spriteFactionKrevvin},
    {"spriteFactionVessaline", &SynergyConfig::spriteFactionVessaline},
    {"spriteFactionUlvexis", &SynergyConfig::spriteFactionUlvexis},
    {"spriteClassAssassin", &SynergyConfig::spriteClassAssassin},
    {"spriteClassBerzerker", &SynergyConfig::spriteClassBerzerker},
    {"spriteClassDeathWarden", &SynergyConfig::spriteClassDeathWarden},
    {"spriteClassFighter", &SynergyConfig::spriteClassFighter},
    {"spriteClassGeneral", &SynergyConfig::spriteClassGeneral},
    {"spriteClassGuard", &SynergyConfig::spriteClassGuard},
    {"spriteClassHunter", &SynergyConfig::spriteClassHunter},
    {"spriteClassPriest", &SynergyConfig::spriteClassPriest},
    {"spriteClassShaman", &SynergyConfig::spriteClassShaman},
    {"spriteClassSwarm", &SynergyConfig::spriteClassSwarm},
    {"spriteClassDrumbellow", &SynergyConfig::spriteClassDrumbellow},
    {"spriteClassWarlock", &SynergyConfig::spriteClassWarlock},
    {"spriteClassWizard", &SynergyConfig::spriteClassWizard},
};

// Four sprite names, or an error text.
std::string ReadIndicatorSprites(const engine::Json& value, SynergyConfig::IndicatorSprites& out) {
  // The size is checked before any element is read; three or five names are refused as a whole.
  if (!value.IsArray() || value.size() != out.size()) return "expected an array of four sprite names";
  SynergyConfig::IndicatorSprites read;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!value[i].IsString()) return "expected an array of four sprite names";
    read[i] = value[i].GetString();
  }
  // The output is written only after every element has passed, so an array with a bad third
  // element leaves the caller's sprites untouched.
  out = read;
  return {};
}

}  // namespace

// Bad fields are logged and skipped while the rest still load, and earlier values of skipped
// fields remain. The icon renewal at the end covers icons only: the colours come from the constant
// table, which no asset can change. A config that is not an object returns before that step and
// changes nothing.
int SynergyConfig::Read(const engine::Json& config) {
  if (!config.IsObject()) {
    engine::Log::Error(std::string("SynergyConfig | '") + ADDRESS +
                       "' is not an object: synergies are drawn without icons and bars");
    return 0;
  }
  int read = 0;
  for (const auto& [key, value] : config.Members()) {
    std::string error;
    // Kept apart from the error text so that a key with a bad value is not also reported as
    // unknown.
    bool known = false;
    for (const auto& [name, member] : kIconKeys)
      if (key == name) {
        known = true;
        // Any string is accepted here, the empty one included, which leaves the synergy without an
        // icon.
        if (value.IsString())
          this->*member = value.GetString();
        else
          error = "expected a sprite name";
      }
    for (const auto& [name, color] : kIndicatorKeys)
      if (key == name) {
        known = true;
        IndicatorSprites sprites;
        error = ReadIndicatorSprites(value, sprites);
        // Stored only on success. An entry of blank names would be found by GetIndicatorSprite and
        // so hide its fallback to the empty-colour sprites.
        if (error.empty()) spriteIndicators[color] = sprites;
      }
    // Needs its own branch because these sprites live in a separate member and not in the map by
    // colour. Writing straight into the member is fine, since a failed read leaves it unchanged.
    if (key == "spriteIndicatorsEmpty") {
      known = true;
      error = ReadIndicatorSprites(value, spriteIndicatorsEmpty);
    }
    if (!known) error = "unknown field";
    if (!error.empty()) {
      engine::Log::Error("SynergyConfig | '" + key + "' left out: " + error);
      continue;
    }
    // Counts the fields accepted in this call; those left out have already moved on to the next
    // key.
    ++read;
  }
  // The catalogue may have been set up before the art arrived.
  if (AllSynergies)
    for (auto& [type, s] : *AllSynergies) s->SpriteIcon = GetSpriteFromType(type);
  return read;
}

// Replaces any earlier catalogue. The records passed in are themselves changed, as icon and colour
// are written through the pointers. A later record of a type already present also gets its art,
// but is not stored.
void SynergyConfig::Setup(const std::vector<SynergyPtr>& synergyData) {
  AllSynergies.emplace();
  for (const SynergyPtr& s : synergyData) {
    // Null records are dropped here, which is what lets Filtered and Read dereference the stored
    // pointers without a check.
    if (!s) continue;
    s->SpriteIcon = GetSpriteFromType(s->Type);
    s->IndicatorColor = GetColorFromSynergyType(s->Type);
    // The first record of a type stays, as a dictionary add keeps it.
    AllSynergies->emplace(s->Type, s);
  }
}

// Null means either that Setup has not run or that the catalogue has no record of this type, so
// callers have to check the result.
SynergyConfig::SynergyPtr SynergyConfig::GetSynergy(ST type) const {
  if (!AllSynergies) return nullptr;
  auto it = AllSynergies->find(type);
  return it == AllSynergies->end() ? nullptr : it->second;
}

ST SynergyConfig::GetFactionSynergyType(Faction::Type unitFaction) {
  return Synergy::GetFactionSynergyType(unitFaction);
}

// Derives the type from the faction, then looks it up; the result is null under the same
// conditions as GetSynergy.
SynergyConfig::SynergyPtr SynergyConfig::GetFactionSynergy(Faction::Type unitFaction) const {
  return GetSynergy(GetFactionSynergyType(unitFaction));
}

// The alliance is needed along with the class, so a class by itself does not settle the synergy
// type.
ST SynergyConfig::GetClassSynergyType(Class::Type unitClass, Alliance::Type unitAlliance) {
  return Synergy::GetClassSynergyType(unitClass, unitAlliance);
}

SynergyConfig::SynergyPtr SynergyConfig::GetClassSynergy(Class::Type unitClass, Alliance::Type unitAlliance) const {
  return GetSynergy(GetClassSynergyType(unitClass, unitAlliance));
}

std::vector<ST> SynergyConfig::GetClassSynergyTypes(const std::vector<Class::Type>& unitClass,
                                                    Alliance::Type unitAlliance) {
  return Synergy::GetClassSynergyTypes(unitClass, unitAlliance);
}

// Selects by each record's own IsFactionSynergy flag, not by the range of its type. Before Setup
// the list is empty; otherwise it follows the catalogue's iteration order.
std::vector<SynergyConfig::SynergyPtr> SynergyConfig::Filtered(bool faction) const {
  std::vector<SynergyPtr> out;
  if (!AllSynergies) return out;
  for (const auto& [type, s] : *AllSynergies)
    if (s->IsFactionSynergy == faction) out.push_back(s);
  return out;
}

std::vector<SynergyConfig::SynergyPtr> SynergyConfig::GetAllFactionSynergies() const { return Filtered(true); }
std::vector<SynergyConfig::SynergyPtr> SynergyConfig::GetAllClassSynergies() const { return Filtered(false); }

std::string SynergyConfig::GetSpriteFromType(ST type) const {
  const SynergyArt& art = ArtOf(static_cast<int>(type));
  // The null test must come first, as row 0 has no member to follow; such types get an empty name.
  return art.sprite ? this->*art.sprite : std::string();
}

IC SynergyConfig::GetColorFromSynergyType(ST type) { return ArtOf(static_cast<int>(type)).color; }

// The tier's value counts from 1, so tier 3 reads the third sprite, at index 2. A colour whose
// sprites were not loaded is drawn with the empty-colour set.
std::string SynergyConfig::GetIndicatorSprite(IC color, Synergy::SynergyTierRequirementsType tier) const {
  const IndicatorSprites* sprites = &spriteIndicatorsEmpty;
  // EMPTY skips the map, as its sprites are the default already chosen above.
  if (color != IC::EMPTY)
    if (auto it = spriteIndicators.find(color); it != spriteIndicators.end()) sprites = &it->second;
  int index = static_cast<int>(tier) - 1;
  // A tier of 0 gives index -1 and a tier of 5 gives index 4; both return an empty name. The size
  // is cast to int so that -1 is not compared as a huge unsigned number.
  if (index < 0 || index >= int(sprites->size())) return {};
  return (*sprites)[index];
}

// The texts come from LocalizeHelper and not from the asset, so these calls work without Read or
// Setup.
std::string SynergyConfig::GetSynergyTitle(ST type) { return LocalizeHelper::GetSynergyTitle(type); }
std::string SynergyConfig::GetSynergyDescription(ST type) { return LocalizeHelper::GetSynergyDescription(type); }
std::string SynergyConfig::GetSynergyEffectDescription(ST type, int value) {
  return LocalizeHelper::GetSynergyEffectDescription(type, value);
}
std::string SynergyConfig::GetFactionInfo(ST type) { return LocalizeHelper::GetFactionInfo(type); }

}  // namespace Skarnvald
