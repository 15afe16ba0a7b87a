/*
 * Translates texts, factions and classes into SynergyType values and reads synergy definitions
 * from JSON. Two constant tables back the look-ups: one pairs each type with its texts, the other
 * is indexed by faction value. SynergiesFromToken filters a list and hands the remaining elements
 * to SynergyFromToken, which resolves the type text and turns cumulative tier amounts into steps.
 * GetMaxValue sums whatever tiers came through that reading.
 */
#include "game/model/synergy.h"

#include <cctype>
#include <iterator>
#include <string>

#include "game/model/json_token.h"
#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using S = Synergy::SynergyType;
// The texts are in lower case to match the input as GetTypeFromString lowers it. Asset texts are
// listed because they cannot simply be built from the short ones: "cindervolks" goes with
// "cindervolksynergy", which has a single s at the join.
constexpr detail::TypeText<S> kTable[] = {
    {S::NONE, "NONE", ""},
    {S::FACTION_HALVAREN, "FACTION_HALVAREN", "halvaren", "halvarensynergy"},
    {S::FACTION_MARAVESH, "FACTION_MARAVESH", "maravesh", "maraveshsynergy"},
    {S::FACTION_CINDERVOLKS, "FACTION_CINDERVOLKS", "cindervolks", "cindervolksynergy"},
    {S::FACTION_BRASSHOLTS, "FACTION_BRASSHOLTS", "brassholts", "brassholtsynergy"},
    {S::FACTION_MORVESSA, "FACTION_MORVESSA", "morvessa", "morvessasynergy"},
    {S::FACTION_ZOLCARI, "FACTION_ZOLCARI", "zolcari", "zolcarisynergy"},
    {S::FACTION_FERROWYN, "FACTION_FERROWYN", "ferrowyn", "ferrowynsynergy"},
    {S::FACTION_GRAVHORN, "FACTION_GRAVHORN", "gravhorn", "gravhornsynergy"},
    {S::FACTION_DRAGGOTH, "FACTION_DRAGGOTH", "draggoth", "draggothsynergy"},
    {S::FACTION_VRASMOTH, "FACTION_VRASMOTH", "vrasmoth", "vrasmothsynergy"},
    {S::FACTION_KREVVIN, "FACTION_KREVVIN", "krevvin", "krevvinsynergy"},
    {S::FACTION_VESSALINE, "FACTION_VESSALINE", "vessaline", "vessalinesynergy"},
    {S::FACTION_ULVEXIS, "FACTION_ULVEXIS", "ulvexis", "ulvexissynergy"},
    {S::CLASS_ASSASSIN_ORDER, "CLASS_ASSASSIN_ORDER", "order_assassin", "orderassassinsynergy"},
    {S::CLASS_ASSASSIN_CHAOS, "CLASS_ASSASSIN_CHAOS", "chaos_assassin", "chaosassassinsynergy"},
    {S::CLASS_BERZERKER, "CLASS_BERZERKER", "chaos_berzerker", "chaosberzerkersynergy"},
    {S::CLASS_DEATH_WARDEN, "CLASS_DEATH_WARDEN", "chaos_death_warden", "chaosdeathwardensynergy"},
    {S::CLASS_FIGHTER, "CLASS_FIGHTER", "order_fighter", "orderfightersynergy"},
    {S::CLASS_GENERAL, "CLASS_GENERAL", "order_general", "ordergeneralsynergy"},
    {S::CLASS_GUARD, "CLASS_GUARD", "order_guard", "orderguardsynergy"},
    {S::CLASS_HUNTER_ORDER, "CLASS_HUNTER_ORDER", "order_hunter", "orderhuntersynergy"},
    {S::CLASS_HUNTER_CHAOS, "CLASS_HUNTER_CHAOS", "chaos_hunter", "chaoshuntersynergy"},
    {S::CLASS_PRIEST, "CLASS_PRIEST", "order_priest", "orderpriestsynergy"},
    {S::CLASS_SHAMAN, "CLASS_SHAMAN", "chaos_shaman", "chaosshamansynergy"},
    {S::CLASS_SWARM, "CLASS_SWARM", "chaos_swarm", "chaosswarmsynergy"},
    {S::CLASS_DRUMBELLOW, "CLASS_DRUMBELLOW", "chaos_drumbellow", "chaosdrumbellowsynergy"},
    {S::CLASS_WARLOCK, "CLASS_WARLOCK", "chaos_warlock", "chaoswarlocksynergy"},
    {S::CLASS_WIZARD, "CLASS_WIZARD", "order_wizard", "orderwizardsynergy"},
};

// Indexed by faction value 0-13.
constexpr S kFactionSynergy[] = {
    S::NONE,
    S::FACTION_GRAVHORN,     // GRAVHORN
    S::FACTION_MORVESSA,     // MORVESSA
    S::FACTION_CINDERVOLKS,  // CINDERVOLKS
    S::FACTION_MARAVESH,     // MARAVESH_UNDERSAL
    S::FACTION_BRASSHOLTS,   // BRASSHOLTS
    S::FACTION_DRAGGOTH,     // DRAGGOTH
    S::FACTION_VRASMOTH,     // VRASMOTH
    S::FACTION_ZOLCARI,      // ZOLCARI
    S::FACTION_KREVVIN,      // KREVVIN
    S::FACTION_VESSALINE,    // VESSALINE
    S::FACTION_HALVAREN,     // HALVAREN_ETERNALS
    S::FACTION_FERROWYN,     // FERROWYN
    S::FACTION_ULVEXIS,      // ULVEXIS
};

}  // namespace

// Adds up all kept tiers instead of picking the largest, so values 10, 20 and 30 give 60.
int Synergy::GetMaxValue() const {
  int sum = 0;
  if (Tiers) {
    for (const auto& tier : *Tiers) sum += tier.Value;
  }
  return sum;
}

Synergy::SynergyType Synergy::GetTypeFromString(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, and non-ASCII bytes are negative where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return detail::TypeFromText<S>(kTable, lower, S::NONE);
}

std::string_view Synergy::GetName(SynergyType type) { return detail::NameOfType<S>(kTable, type); }

Synergy::SynergyType Synergy::GetFactionSynergyType(Faction::Type faction) {
  const int value = static_cast<int>(faction);
  // An enum can hold a number without a name, so the range is checked before indexing. The table
  // has 14 entries: 13 reaches the last one, while 14 and -3 return NONE. A new faction needs an
  // entry at the position of its value.
  if (value < 0 || value >= static_cast<int>(std::size(kFactionSynergy))) return S::NONE;
  return kFactionSynergy[value];
}

Synergy::SynergyType Synergy::GetClassSynergyType(Class::Type unitClass, Alliance::Type alliance) {
  const bool order = alliance == Alliance::Type::ORDER;
  // There is no default label, so compilers that check enum switches can point out a class without
  // a case. A value without a name matches no case and reaches the NONE at the end.
  switch (unitClass) {
    case Class::Type::ASSASSIN: return order ? S::CLASS_ASSASSIN_ORDER : S::CLASS_ASSASSIN_CHAOS;
    case Class::Type::HUNTER: return order ? S::CLASS_HUNTER_ORDER : S::CLASS_HUNTER_CHAOS;
    case Class::Type::BERZERKER: return S::CLASS_BERZERKER;
    case Class::Type::DEATH_WARDEN: return S::CLASS_DEATH_WARDEN;
    case Class::Type::FIGHTER: return S::CLASS_FIGHTER;
    case Class::Type::GENERAL: return S::CLASS_GENERAL;
    case Class::Type::GUARD: return S::CLASS_GUARD;
    case Class::Type::PRIEST: return S::CLASS_PRIEST;
    case Class::Type::SHAMAN: return S::CLASS_SHAMAN;
    case Class::Type::SWARM: return S::CLASS_SWARM;
    case Class::Type::DRUMBELLOW: return S::CLASS_DRUMBELLOW;
    case Class::Type::WARLOCK: return S::CLASS_WARLOCK;
    case Class::Type::WIZARD: return S::CLASS_WIZARD;
    case Class::Type::NONE: break;
  }
  return S::NONE;
}

std::vector<Synergy::SynergyType> Synergy::GetClassSynergyTypes(const std::vector<Class::Type>& classes,
                                                                Alliance::Type alliance) {
  std::vector<SynergyType> out;
  out.reserve(classes.size());
  // An unknown class still adds an entry, so out[i] belongs to classes[i].
  for (Class::Type c : classes) out.push_back(GetClassSynergyType(c, alliance));
  return out;
}

std::vector<Synergy> Synergy::SynergiesFromToken(const engine::Json& token) {
  std::vector<Synergy> out;
  for (const auto& element : token.Elements()) {
    // An object with an unknown type is kept, with Type at NONE, and repeated types are not
    // merged.
    if (element.IsObject() && JsonToken::HasValues(element)) out.push_back(SynergyFromToken(element));
  }
  return out;
}

// The keys are read independently of each other, and a null value counts as a missing key.
Synergy Synergy::SynergyFromToken(const engine::Json& token) {
  Synergy synergy;
  if (auto v = token["type"]; v.NotNull()) synergy.Type = GetTypeFromString(v.GetStringView());
  if (auto tiers = token["tiers"]; tiers.NotNull()) {
    // Created before the loop, so an empty array gives a present but empty list.
    synergy.Tiers.emplace();
    // Amounts are running totals, while a tier stores only its own step, so the last amount is
    // carried along. The first tier counts from 0: amounts 3, 5, 10 and 12 give steps 3, 2, 5 and
    // 2, and the tier with 5 is left out.
    int previous = 0;
    for (const auto& element : tiers.Elements()) {
      Tier tier;
      if (auto v = element["tier"]; v.NotNull()) tier.TierIndex = v.GetInt();
      if (auto v = element["amount"]; v.NotNull()) {
        const int amount = v.GetInt();
        const int need = amount - previous;
        // Has to come before the range check, which may skip the rest of the pass. Otherwise
        // amounts 1, 6, 8 would measure the last tier from 1 and get 7 instead of 2.
        previous = amount;
        // A step the bars cannot show is dropped; the running amount moves on all the same.
        if (need < 1 || need > 4) continue;
        tier.TierRequirements = static_cast<SynergyTierRequirementsType>(need);
      }
      // Reached only by tiers that stay, so a dropped tier's effect never enters GetMaxValue.
      if (auto v = element["effect"]; v.NotNull()) tier.Value = v.GetInt();
      synergy.Tiers->push_back(tier);
    }
  }
  if (auto v = token["faction"]; v.NotNull()) {
    synergy.FactionType = Faction::GetTypeFromString(v.GetStringView());
    // Follows the presence of the key, not the name: an unrecognised faction leaves FactionType at
    // NONE with this flag true.
    synergy.IsFactionSynergy = true;
  }
  if (auto classes = token["classes"]; classes.NotNull()) {
    synergy.ClassTypes.emplace();
    for (const auto& element : classes.Elements()) {
      // Null elements vanish but unknown names stay as NONE, so the list can be shorter than the
      // array.
      if (element.NotNull()) synergy.ClassTypes->push_back(Class::GetTypeFromString(element.GetStringView()));
    }
  }
  return synergy;
}

}  // namespace Skarnvald
