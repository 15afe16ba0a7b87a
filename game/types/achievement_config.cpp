/*
 * Turns server achievement ids into kinds, and kinds into a tab, a background and an icon. Ids go
 * through one hash table built from the two id lists. Icons take two steps: IconFieldName derives
 * a field name from the kind, then the icons map gives the sprite stored under it. The constructor
 * fills that map with placeholders, so replacing an entry changes the art without touching the
 * naming. The numeric values of AchievementType index kTypeNames and decide the tab, so the enum,
 * the name list and the ranges must change together.
 */
#include "game/types/achievement_config.h"

#include <cctype>
#include <iterator>
#include <string>
#include <unordered_map>

namespace Skarnvald {

namespace {

using T = AchievementType;

// The ids the server uses; the faction and class ids come in pairs: ".all" for the
// fighter kind, ".acc" for the collector kind.
struct ArmyId {
  const char* id;
  T fighter;
  T collector;
};

constexpr ArmyId kArmyIds[] = {
    {"faction.halvaren_eternals", T::HALVAREN_FIGHTER, T::HALVAREN_COLLECTOR},
    {"faction.maravesh_undersal", T::MARAVESH_FIGHTER, T::MARAVESH_COLLECTOR},
    {"faction.cindervolks", T::CINDERVOLKS_FIGHTER, T::CINDERVOLKS_COLLECTOR},
    {"faction.brassholts", T::BRASSHOLT_FIGHTER, T::BRASSHOLT_COLLECTOR},
    {"faction.morvessa", T::MORVESSA_FIGHTER, T::MORVESSA_COLLECTOR},
    {"faction.zolcari", T::ZOLCARI_FIGHTER, T::ZOLCARI_COLLECTOR},
    {"faction.ferrowyn", T::FERROWYN_FIGHTER, T::FERROWYN_COLLECTOR},
    {"faction.vrasmoth", T::VRASMOTH_FIGHTER, T::VRASMOTH_COLLECTOR},
    {"faction.krevvin", T::KREVVIN_FIGHTER, T::KREVVIN_COLLECTOR},
    {"faction.ulvexis", T::ULVEXIS_FIGHTER, T::ULVEXIS_COLLECTOR},
    {"faction.draggoth", T::DRAGGOTH_FIGHTER, T::DRAGGOTH_COLLECTOR},
    {"faction.gravhorn", T::GRAVHORN_FIGHTER, T::GRAVHORN_COLLECTOR},
    {"faction.vessaline", T::VESSALINE_FIGHTER, T::VESSALINE_COLLECTOR},
    {"class.hunter", T::HUNTER_FIGHTER, T::HUNTER_COLLECTOR},
    {"class.priest", T::RUNEPRIEST_FIGHTER, T::RUNEPRIEST_COLLECTOR},
    {"class.guard", T::GUARD_FIGHTER, T::GUARD_COLLECTOR},
    {"class.wizard", T::WIZARD_FIGHTER, T::WIZARD_COLLECTOR},
    {"class.assassin", T::ASSASSINS_FIGHTER, T::ASSASSINS_COLLECTOR},
    {"class.fighter", T::FIGHTER_FIGHTER, T::FIGHTER_COLLECTOR},
    {"class.shaman", T::SHAMAN_FIGHTER, T::SHAMAN_COLLECTOR},
    {"class.death_warden", T::DEATH_WARDEN_FIGHTER, T::DEATH_WARDEN_COLLECTOR},
    {"class.warlock", T::WARLOCK_FIGHTER, T::WARLOCK_COLLECTOR},
    {"class.swarm", T::SWARM_FIGHTER, T::SWARM_COLLECTOR},
    {"class.drumbellow", T::DRUMBELLOW_FIGHTER, T::DRUMBELLOW_COLLECTOR},
    {"class.berzerker", T::BERZERKER_FIGHTER, T::BERZERKER_COLLECTOR},
    {"class.general", T::GENERAL_FIGHTER, T::GENERAL_COLLECTOR},
};

struct NamedId {
  const char* id;
  T type;
};

// These ids are complete and take no suffix. The text need not resemble the kind's name, as with
// intet_navn for ENDLESS_VARIETY, and a kind without a row, such as TURN_THE_TIDE, cannot be
// reached from an id.
constexpr NamedId kNamedIds[] = {
    {"testAchivement", T::TEST},
    {"big_spender", T::BIG_SPENDER},
    {"economist", T::ECONOMIST},
    {"last_standing_unit", T::LAST_STANDING_UNIT},
    {"king_of_survival", T::KING_OF_SURVIVAL},
    {"undefeated_rounds", T::UNDEFEATED_ROUNDS},
    {"strongest_unit", T::STRONGEST_UNIT},
    {"veteran", T::VETERAN},
    {"going_strong", T::GOING_STRONG},
    {"winning_spree", T::WINNING_SPREE},
    {"consistent_winner", T::CONSISTENT_WINNER},
    {"warrior", T::WARRIOR},
    {"senpai", T::SENPAI},
    {"support", T::SUPPORT},
    {"everything_is_possible", T::EVERYTHING_IS_POSSIBLE},
    {"god_of_auto_chess", T::GOD_OF_AUTOCHESS},
    {"pyromancer", T::PYROMANCER},
    {"hardcore_gamer", T::HARDCORE_GAMER},
    {"realm_destroyer", T::REALM_DESTROYER},
    {"a_good_team_can_beat_everything", T::A_GOOD_TEAM_CAN_BEAT_EVERYTHING},
    {"loser", T::LOSER},
    {"order_slayer", T::ORDER_SLAYER},
    {"chaos_slayer", T::CHAOS_SLAYER},
    {"loyal_player", T::LOYAL_PLAYER},
    {"endless_war", T::ENDLESS_WAR},
    {"achievement_hunter", T::ACHIEVEMENT_HUNTER},
    {"intet_navn", T::ENDLESS_VARIETY},
    {"filthy_rich", T::FILTHY_RICH},
    {"lucky", T::LUCKY},
};

// The kinds' own names, by value: the icon fields are named after them.
constexpr const char* kTypeNames[] = {
    "NONE",
    "TEST",
    "BIG_SPENDER",
    "ECONOMIST",
    "LAST_STANDING_UNIT",
    "KING_OF_SURVIVAL",
    "UNDEFEATED_ROUNDS",
    "STRONGEST_UNIT",
    "VETERAN",
    "GOING_STRONG",
    "WINNING_SPREE",
    "CONSISTENT_WINNER",
    "TURN_THE_TIDE",
    "WARRIOR",
    "SENPAI",
    "SUPPORT",
    "EVERYTHING_IS_POSSIBLE",
    "GOD_OF_AUTOCHESS",
    "PYROMANCER",
    "HARDCORE_GAMER",
    "REALM_DESTROYER",
    "A_GOOD_TEAM_CAN_BEAT_EVERYTHING",
    "LOSER",
    "ORDER_SLAYER",
    "CHAOS_SLAYER",
    "HALVAREN_FIGHTER",
    "MARAVESH_FIGHTER",
    "CINDERVOLKS_FIGHTER",
    "BRASSHOLT_FIGHTER",
    "MORVESSA_FIGHTER",
    "ZOLCARI_FIGHTER",
    "FERROWYN_FIGHTER",
    "VRASMOTH_FIGHTER",
    "KREVVIN_FIGHTER",
    "ULVEXIS_FIGHTER",
    "DRAGGOTH_FIGHTER",
    "GRAVHORN_FIGHTER",
    "VESSALINE_FIGHTER",
    "MURKHOLLOW_FIGHTER",
    "GORVAKK_FIGHTER",
    "HUNTER_FIGHTER",
    "RUNEPRIEST_FIGHTER",
    "GUARD_FIGHTER",
    "WIZARD_FIGHTER",
    "ASSASSINS_FIGHTER",
    "FIGHTER_FIGHTER",
    "SHAMAN_FIGHTER",
    "DEATH_WARDEN_FIGHTER",
    "WARLOCK_FIGHTER",
    "SWARM_FIGHTER",
    "DRUMBELLOW_FIGHTER",
    "BERZERKER_FIGHTER",
    "GENERAL_FIGHTER",
    "HALVAREN_COLLECTOR",
    "MARAVESH_COLLECTOR",
    "CINDERVOLKS_COLLECTOR",
    "BRASSHOLT_COLLECTOR",
    "MORVESSA_COLLECTOR",
    "ZOLCARI_COLLECTOR",
    "FERROWYN_COLLECTOR",
    "VRASMOTH_COLLECTOR",
    "KREVVIN_COLLECTOR",
    "ULVEXIS_COLLECTOR",
    "DRAGGOTH_COLLECTOR",
    "GRAVHORN_COLLECTOR",
    "VESSALINE_COLLECTOR",
    "MURKHOLLOW_COLLECTOR",
    "GORVAKK_COLLECTOR",
    "HUNTER_COLLECTOR",
    "RUNEPRIEST_COLLECTOR",
    "GUARD_COLLECTOR",
    "WIZARD_COLLECTOR",
    "ASSASSINS_COLLECTOR",
    "FIGHTER_COLLECTOR",
    "SHAMAN_COLLECTOR",
    "DEATH_WARDEN_COLLECTOR",
    "WARLOCK_COLLECTOR",
    "SWARM_COLLECTOR",
    "DRUMBELLOW_COLLECTOR",
    "BERZERKER_COLLECTOR",
    "GENERAL_COLLECTOR",
    "GOOD_SPIRIT",
    "EVIL_SPIRIT",
    "SYNERGY_MASTER",
    "ONE_TRICK_PONY",
    "MIXED",
    "LOYAL_PLAYER",
    "ENDLESS_WAR",
    "GRINDER",
    "ABOVE_AVERAGE",
    "HIGH_RANKING",
    "BATTLE_PASS_EXPERT",
    "PLUS_STATS",
    "NEWBIE",
    "ACHIEVEMENT_HUNTER",
    "PEOPLE_PERSON",
    "ENDLESS_VARIETY",
    "MAJOR_CAPTAIN",
    "MIDAS",
    "FIREWORKS",
    "TAPTAP",
    "SIDEKICK",
    "TRADER",
    "PERFECT_VICTORY",
    "FILTHY_RICH",
    "LUCKY",
    "LOVE",
    "ALMOST_AS_RANDOM_AS_BRQ",
    "REVIEWER",
};

// Position is value, so the list needs one entry for each value from 0 to 108. This check catches
// an added or dropped name, but not two that have changed places.
static_assert(std::size(kTypeNames) == 109);

// An empty field means the kind has no icon. Matching is by exact kind, so a fighter and collector
// pair needs two rows.
struct IconException {
  T type;
  const char* field;
};

// Kinds whose icon field is not their name in capitalised words.
constexpr IconException kIconExceptions[] = {
    {T::EVERYTHING_IS_POSSIBLE, "iconEveryThingIsPossible"},
    {T::GOD_OF_AUTOCHESS, "iconGodOfAutoChess"},
    {T::A_GOOD_TEAM_CAN_BEAT_EVERYTHING, "iconAGoodTeam"},
    {T::BRASSHOLT_FIGHTER, "iconBrassholtOverlords"},
    {T::BRASSHOLT_COLLECTOR, "iconBrassholtOverlords"},
    {T::RUNEPRIEST_FIGHTER, "iconRunePriest"},
    {T::RUNEPRIEST_COLLECTOR, "iconRunePriest"},
    {T::MURKHOLLOW_FIGHTER, "iconNiceToSee"},
    {T::MURKHOLLOW_COLLECTOR, "iconNiceToSee"},
    {T::GORVAKK_FIGHTER, "iconNiceToSee"},
    {T::GORVAKK_COLLECTOR, "iconNiceToSee"},
    {T::GENERAL_FIGHTER, "iconNiceToSee"},
    {T::GENERAL_COLLECTOR, "iconNiceToSee"},
    {T::ENDLESS_WAR, "iconNoNameY"},
    {T::BATTLE_PASS_EXPERT, "iconBattlePass"},
    {T::LUCKY, "iconWereTheSame"},
    {T::ALMOST_AS_RANDOM_AS_BRQ, "iconAlmostRandom"},
    {T::NONE, ""},
    {T::TEST, ""},
    {T::HIGH_RANKING, ""},
    {T::MAJOR_CAPTAIN, ""},
    {T::TAPTAP, ""},
    {T::REVIEWER, ""},
};

// "BIG_SPENDER" -> "BigSpender".
std::string CapitalisedWords(std::string_view name) {
  std::string out;
  bool start = true;
  // Expects upper-case input: the first letter of a word is copied as it is and the others are
  // lowered, so DEATH_WARDEN becomes DeathWarden.
  for (char ch : name) {
    if (ch == '_') {
      start = true;
      continue;
    }
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    out += start ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    start = false;
  }
  return out;
}

// Built on the first call and only read afterwards. A local static is initialised once, even when
// several threads arrive together.
const std::unordered_map<std::string, T>& IdTable() {
  static const std::unordered_map<std::string, T> table = [] {
    std::unordered_map<std::string, T> t;
    // emplace keeps the first entry for a repeated id, so a plain id would win over a generated
    // one.
    for (const auto& n : kNamedIds) t.emplace(n.id, n.type);
    for (const auto& a : kArmyIds) {
      // class.hunter becomes class.hunter.all for HUNTER_FIGHTER and class.hunter.acc for
      // HUNTER_COLLECTOR; the bare class.hunter is not entered.
      t.emplace(std::string(a.id) + ".all", a.fighter);
      t.emplace(std::string(a.id) + ".acc", a.collector);
    }
    return t;
  }();
  return table;
}

}  // namespace

AchievementConfig::AchievementConfig() {
  for (int v = 0; v < static_cast<int>(std::size(kTypeNames)); ++v) {
    std::string field = IconFieldName(static_cast<T>(v));
    // Kinds that share a field, like the two hunter kinds, arrive here more than once; try_emplace
    // adds the entry the first time and ignores the repeat.
    if (!field.empty()) icons.try_emplace(field, PlaceholderIconSprite(field));
  }
}

// Groups by numeric range. Values 25 to 80 are the faction and class kinds, and 81 to 85,
// GOOD_SPIRIT to MIXED, join them on the army tab. NONE is 0 and so lands on the match tab;
// TAB_NONE comes only from values outside 0 to 108.
int AchievementConfig::GetCatagoryFromType(AchievementType type) {
  const int v = static_cast<int>(type);
  if (v >= 0 && v <= 24) return TAB_MATCH;
  if (v >= 25 && v <= 85) return TAB_ARMY;
  if (v >= 86 && v <= 99) return TAB_PROFILE;
  if (v >= 100 && v <= 108) return TAB_HIDDEN;
  return TAB_NONE;
}

std::string AchievementConfig::GetBackgroundFromType(AchievementType type) const {
  switch (GetCatagoryFromType(type)) {
    case TAB_MATCH: return backgroundMatch;
    case TAB_ARMY: return backgroundArmy;
    case TAB_PROFILE: return backgroundProfile;
    case TAB_HIDDEN: return backgroundHidden;
    default: return {};
  }
}

// Returns a reference to a member, valid only while this config lives. Negative tiers count as
// copper too.
const std::string& AchievementConfig::BorderForTier(int tierLevel) const {
  if (tierLevel == 0) return frameBorderGold;
  return tierLevel == 1 ? frameBorderSilver : frameBorderCopper;
}

const std::string& AchievementConfig::BarForTier(int tierLevel) const {
  if (tierLevel == 0) return frameBarGold;
  return tierLevel == 1 ? frameBarSilver : frameBarCopper;
}

// The result is empty either because the kind names no field or because the field is not in icons;
// there is no fallback to the placeholder.
std::string AchievementConfig::GetIconFromType(AchievementType type) const {
  std::string field = IconFieldName(type);
  if (field.empty()) return {};
  auto it = icons.find(field);
  return it == icons.end() ? std::string() : it->second;
}

// Order matters: the range check guards the array index, exceptions come next, and only then is
// the name derived. For DEATH_WARDEN_COLLECTOR, value 75, no exception matches, the suffix is cut
// and iconDeathWarden results.
std::string AchievementConfig::IconFieldName(AchievementType type) {
  const int v = static_cast<int>(type);
  if (v < 0 || v >= static_cast<int>(std::size(kTypeNames))) return {};
  for (const auto& e : kIconExceptions)
    if (e.type == type) return e.field;
  std::string_view name = kTypeNames[v];
  // The fighter and collector kinds of one faction or class share its icon.
  for (std::string_view suffix : {std::string_view("_FIGHTER"), std::string_view("_COLLECTOR")}) {
    // Limited to 25 to 80, the paired kinds, so another kind ending in such a word would keep its
    // full name. One suffix is cut at most: FIGHTER_FIGHTER leaves FIGHTER.
    if (v >= 25 && v <= 80 && name.size() > suffix.size() && name.ends_with(suffix)) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  return "icon" + CapitalisedWords(name);
}

std::string AchievementConfig::PlaceholderIconSprite(std::string_view field) {
  std::string out = "achievements/";
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto ch = static_cast<unsigned char>(field[i]);
    // Each upper-case letter starts a new word, so neighbouring capitals split: iconAGoodTeam
    // gives achievements/icon_a_good_team. The index test avoids an underscore at the front.
    if (std::isupper(ch) && i > 0) out += '_';
    out += static_cast<char>(std::tolower(ch));
  }
  return out;
}

AchievementType AchievementConfig::GetTypeFromString(std::string_view text) {
  const auto& table = IdTable();
  // The map is keyed by std::string and has no string_view lookup, so the text is copied; the copy
  // keeps the full length, including embedded NUL characters.
  auto it = table.find(std::string(text));
  return it == table.end() ? T::NONE : it->second;
}

}  // namespace Skarnvald
