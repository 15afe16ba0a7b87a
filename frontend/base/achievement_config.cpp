/*
 * Turns the server's achievement ids into enum values through one hash table built from two
 * constant lists. Plain ids go in as they stand, while each faction or class id is expanded into
 * two keys, one per suffix. The table is filled on the first lookup and read unchanged afterwards;
 * a text that matches no key yields NONE.
 */
#include "frontend/base/achievement_config.h"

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

// Holds the stems without a suffix. Ids and enumerators do not always share a spelling, for
// example "class.priest" goes with RUNEPRIEST and "faction.brassholts" with BRASSHOLT, so neither
// can be derived from the other.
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

// The id is matched letter by letter, odd spellings included: "testAchivement" gives TEST and
// "intet_navn" gives ENDLESS_VARIETY. Respelling such a text here would make the old id fall
// through to NONE.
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

const std::unordered_map<std::string, T>& IdTable() {
  // A function-local static is initialised once, even when several threads make the first call, so
  // later calls pay just for the lookup.
  static const std::unordered_map<std::string, T> table = [] {
    std::unordered_map<std::string, T> t;
    for (const auto& n : kNamedIds) t.emplace(n.id, n.type);
    for (const auto& a : kArmyIds) {
      // For example "class.wizard" becomes "class.wizard.all" for WIZARD_FIGHTER and
      // "class.wizard.acc" for WIZARD_COLLECTOR; the bare stem is not a key. emplace keeps the
      // earlier entry if a key turns up twice.
      t.emplace(std::string(a.id) + ".all", a.fighter);
      t.emplace(std::string(a.id) + ".acc", a.collector);
    }
    return t;
  }();
  return table;
}

}  // namespace

AchievementType AchievementConfig::GetTypeFromString(std::string_view text) {
  const auto& table = IdTable();
  // The map is keyed by std::string, so the view is copied; the copy takes its full length,
  // including any NUL inside.
  auto it = table.find(std::string(text));
  return it == table.end() ? T::NONE : it->second;
}

}  // namespace Skarnvald
