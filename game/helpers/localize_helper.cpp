/*
 * Turns the types of synergies, achievements, units and captains into display texts. Constant
 * tables or switches tie each type to accessor functions, and a look-up finds the row and calls
 * the accessor at that moment, so most texts are read afresh on each request. The tier
 * descriptions of achievements differ: they are read once into a static map. Each of these
 * look-ups touches that map first, so the first one of any kind fixes the tier texts for the rest
 * of the run. The Language part stands apart and reads language records from JSON.
 */
#include "game/helpers/localize_helper.h"

#include <array>

namespace Skarnvald {

namespace {

using Accessor = std::string (*)();
using A = TranslatedTerm::Achievements;
using S = TranslatedTerm::Synergies;
using U = TranslatedTerm::Units;
using Ult = TranslatedTerm::Ultimates;
using C = TranslatedTerm::Captains;
using ST = Synergy::SynergyType;

// Keeps "no term" apart from "a term with empty text": a null accessor gives nullopt, any other
// gives whatever text it returns, even an empty one.
std::optional<std::string> Read(Accessor a) {
  if (!a) return std::nullopt;
  return a();
}

// ---- synergies ------------------------------------------------------------------------

struct SynergyTerms {
  // A fixed text, unlike the accessors below, so titles do not go through the translated terms.
  const char* title;
  Accessor description;
  // The returned text may hold the placeholder [VAL], which GetSynergyEffectDescription fills in.
  Accessor effect;
  Accessor factionInfo;  // faction synergies only
  Accessor synergyName;  // two factions only
};

// Returns the row of a synergy, or null for a number outside 1 to 28. Rows 1 to 13 are the
// factions and carry factionInfo; rows 14 to 28 leave it null. Callers may use title, description
// and effect of a returned row without a check, but must test factionInfo and synergyName. A new
// type needs its row at the index equal to its number and a larger array size.
const SynergyTerms* FindSynergy(ST type) {
  // Index = the type's number; the two assassin and the two hunter types share texts.
  static const std::array<SynergyTerms, 29> table = {{
      {nullptr, nullptr, nullptr, nullptr, nullptr},
      {"Halvaren Eternal", &S::SynergyHalvarenDescription, &S::SynergyHalvaren, &S::HalvarenFaction, nullptr},
      {"Maravesh Undersal", &S::SynergyMaraveshDescription, &S::SynergyMaravesh, &S::MaraveshFaction, nullptr},
      {"Cindervolks", &S::SynergyCindervolksDescription, &S::SynergyCindervolks, &S::CindervolksFaction,
       &S::CindervolksSynergyName},
      {"Brassholt Overlords", &S::SynergyBrassholtsDescription, &S::SynergyBrassholts, &S::BrassholtsFaction,
       &S::BrassholtsSynergyName},
      {"Morvessa", &S::SynergyMorvessaDescription, &S::SynergyMorvessa, &S::MorvessaFaction, nullptr},
      {"Zolcari", &S::SynergyZolcariDescription, &S::SynergyZolcari, &S::ZolcariFaction, nullptr},
      {"Ferrowyn", &S::SynergyFerrowynDescription, &S::SynergyFerrowyn, &S::FerrowynFaction, nullptr},
      {"Gravhorn", &S::SynergyGravhornDescription, &S::SynergyGravhorn, &S::GravhornFaction, nullptr},
      {"Draggoth", &S::SynergyDraggothDescription, &S::SynergyDraggoth, &S::DraggothFaction, nullptr},
      {"Vrasmoth", &S::SynergyVrasmothDescription, &S::SynergyVrasmoth, &S::VrasmothFaction, nullptr},
      {"Krevvin", &S::SynergyKrevvinDescription, &S::SynergyKrevvin, &S::KrevvinFaction, nullptr},
      {"Vessaline", &S::SynergyVessalineDescription, &S::SynergyVessaline, &S::VessalineFaction, nullptr},
      {"Ulvexis", &S::SynergyUlvexisDescription, &S::SynergyUlvexis, &S::UlvexisFaction, nullptr},
      {"Assassin", &S::SynergyAssassinDescription, &S::SynergyAssassin, nullptr, nullptr},
      {"Assassin", &S::SynergyAssassinDescription, &S::SynergyAssassin, nullptr, nullptr},
      {"Berserker", &S::SynergyBerzerkerDescription, &S::SynergyBerzerker, nullptr, nullptr},
      {"Deathwarden", &S::SynergyDeathWardenDescription, &S::SynergyDeathWarden, nullptr, nullptr},
      {"Fighter", &S::SynergyFighterDescription, &S::SynergyFighter, nullptr, nullptr},
      {"General", &S::SynergyGeneralDescription, &S::SynergyGeneral, nullptr, nullptr},
      {"Guard", &S::SynergyGuardDescription, &S::SynergyGuard, nullptr, nullptr},
      {"Hunter", &S::SynergyHunterDescription, &S::SynergyHunter, nullptr, nullptr},
      {"Hunter", &S::SynergyHunterDescription, &S::SynergyHunter, nullptr, nullptr},
      {"Priest", &S::SynergyPriestDescription, &S::SynergyPriest, nullptr, nullptr},
      {"Shaman", &S::SynergyShamanDescription, &S::SynergyShaman, nullptr, nullptr},
      {"Swarm", &S::SynergySwarmDescription, &S::SynergySwarm, nullptr, nullptr},
      {"Drumbellow", &S::SynergyDrumbellowDescription, &S::SynergyDrumbellow, nullptr, nullptr},
      {"Warlock", &S::SynergyWarlockDescription, &S::SynergyWarlock, nullptr, nullptr},
      {"Wizard", &S::SynergyWizardDescription, &S::SynergyWizard, nullptr, nullptr},
  }};
  const int n = static_cast<int>(type);
  // Row 0 holds only null pointers to keep index and number equal. It must not be handed out,
  // since callers would call its null description; 0 is therefore refused together with negative
  // numbers and those from 29 up.
  if (n < 1 || n >= static_cast<int>(table.size())) return nullptr;
  return &table[n];
}

// Replaces each occurrence of `what`, from left to right, in its own copy of the text. For example
// "+[VAL] / [VAL]" with "15" becomes "+15 / 15". `what` must not be empty: an empty text is found
// at each position, and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  std::size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) {
    text.replace(pos, what.size(), with);
    // Continues behind the inserted text. If the search began at the old position, a replacement
    // that itself contains `what` would be found again and again.
    pos += with.size();
  }
  return text;
}

// ---- achievements ---------------------------------------------------------------------

struct AchievementTerms {
  // The key of the row; look-ups compare it, so the position in the table carries no meaning.
  AchievementType type;
  Accessor header;  // null: `fixedHeader`
  const char* fixedHeader;
  std::array<Accessor, 3> tiers;  // highest level first; null past the last level
  const char* fixedTier;          // three copies when there are no tier terms
};

// These macros build a row from the enumerator and the common stem of its terms.
// SKV_ACH3(BIG_SPENDER, BigSpender) takes the header from A::BigSpenderHeader and the tiers from
// BigSpenderDescription3, 2 and 1, in that order. A term that does not follow the pattern fails to
// compile.
#define SKV_ACH3(T, stem)                                                                 \
  {                                                                                       \
    AchievementType::T, &A::stem##Header, nullptr,                                        \
        {&A::stem##Description3, &A::stem##Description2, &A::stem##Description1}, nullptr \
  }
// Two levels: the highest comes first again, and the null in the third place is skipped when the
// texts are collected.
#define SKV_ACH2(T, stem) \
  { AchievementType::T, &A::stem##Header, nullptr, {&A::stem##Description2, &A::stem##Description1, nullptr}, nullptr }
// As above, but the header term is the bare stem without the ending Header, as in
// A::MurkhollowFighter.
#define SKV_ACH2_BARE(T, stem) \
  { AchievementType::T, &A::stem, nullptr, {&A::stem##Description2, &A::stem##Description1, nullptr}, nullptr }
// One level, whose term ends in Description without a number.
#define SKV_ACH1(T, stem) \
  { AchievementType::T, &A::stem##Header, nullptr, {&A::stem##Description, nullptr, nullptr}, nullptr }
// For types without terms: header and tier text are literals, and the null header accessor sends
// the look-up to fixedHeader.
#define SKV_ACH_FIXED(T, header, tier) \
  { AchievementType::T, nullptr, header, {nullptr, nullptr, nullptr}, tier }

// One row per achievement type, built on first use. Enumerator and stem are given separately
// because they can differ, as with CINDERVOLKS_COLLECTOR and CindervolkCollector. A type without a
// row gets no header and an empty tier description.
const std::vector<AchievementTerms>& AchievementTable() {
  static const std::vector<AchievementTerms> table = {
      SKV_ACH_FIXED(NONE, "Error", "ERROR"),
      SKV_ACH3(BIG_SPENDER, BigSpender),
      SKV_ACH3(ECONOMIST, Economist),
      SKV_ACH3(LAST_STANDING_UNIT, LastStandingUnit),
      SKV_ACH3(KING_OF_SURVIVAL, KingOfSurvival),
      SKV_ACH3(UNDEFEATED_ROUNDS, UndefeatedRounds),
      SKV_ACH3(STRONGEST_UNIT, StrongestUnit),
      SKV_ACH3(VETERAN, Veteran),
      SKV_ACH3(GOING_STRONG, GoingStrong),
      SKV_ACH3(WINNING_SPREE, WinningSpree),
      SKV_ACH3(CONSISTENT_WINNER, ConsistentWinner),
      SKV_ACH3(TURN_THE_TIDE, TurnTheTide),
      SKV_ACH3(WARRIOR, Warrior),
      SKV_ACH3(SENPAI, Senpai),
      SKV_ACH3(SUPPORT, Support),
      SKV_ACH3(EVERYTHING_IS_POSSIBLE, EverythingIsPossible),
      SKV_ACH3(GOD_OF_AUTOCHESS, GodOfAutoChess),
      SKV_ACH3(PYROMANCER, Pyromancer),
      SKV_ACH3(HARDCORE_GAMER, HardcoreGamer),
      SKV_ACH3(REALM_DESTROYER, RealmDestroyer),
      SKV_ACH3(A_GOOD_TEAM_CAN_BEAT_EVERYTHING, AGoodTeam),
      SKV_ACH3(LOSER, Loser),
      SKV_ACH3(ORDER_SLAYER, OrderSlayer),
      SKV_ACH3(CHAOS_SLAYER, ChaosSlayer),
      SKV_ACH2(HALVAREN_FIGHTER, HalvarenFighter),
      SKV_ACH2(MARAVESH_FIGHTER, MaraveshFighter),
      SKV_ACH2(CINDERVOLKS_FIGHTER, CindervolksFighter),
      SKV_ACH2(BRASSHOLT_FIGHTER, BrassholtFighter),
      SKV_ACH2(MORVESSA_FIGHTER, MorvessaFighter),
      SKV_ACH2(ZOLCARI_FIGHTER, ZolcariFighter),
      SKV_ACH2(FERROWYN_FIGHTER, FerrowynFighter),
      SKV_ACH2(VRASMOTH_FIGHTER, VrasmothFighter),
      SKV_ACH2(KREVVIN_FIGHTER, KrevvinFighter),
      SKV_ACH2(ULVEXIS_FIGHTER, UlvexisFighter),
      SKV_ACH2(DRAGGOTH_FIGHTER, DraggothFighter),
      SKV_ACH2(GRAVHORN_FIGHTER, GravhornFighter),
      SKV_ACH2(VESSALINE_FIGHTER, VessalineFighter),
      SKV_ACH2_BARE(MURKHOLLOW_FIGHTER, MurkhollowFighter),
      SKV_ACH2_BARE(GORVAKK_FIGHTER, GorvakkFighter),
      SKV_ACH2(HUNTER_FIGHTER, HunterFighter),
      SKV_ACH2(RUNEPRIEST_FIGHTER, RunepriestFighter),
      SKV_ACH2(GUARD_FIGHTER, GuardFighter),
      SKV_ACH2(WIZARD_FIGHTER, WizardFighter),
      SKV_ACH2(ASSASSINS_FIGHTER, AssassinsFighter),
      SKV_ACH2(FIGHTER_FIGHTER, FighterFighter),
      SKV_ACH2(SHAMAN_FIGHTER, ShamanFighter),
      SKV_ACH2(DEATH_WARDEN_FIGHTER, DeathWardenFighter),
      SKV_ACH2(WARLOCK_FIGHTER, WarlockFighter),
      SKV_ACH2(SWARM_FIGHTER, SwarmFighter),
      SKV_ACH2(DRUMBELLOW_FIGHTER, DrumbellowFighter),
      SKV_ACH2(BERZERKER_FIGHTER, BerzerkerFighter),
      SKV_ACH2(GENERAL_FIGHTER, GeneralFighter),
      SKV_ACH2(HALVAREN_COLLECTOR, HalvarenCollector),
      SKV_ACH2(MARAVESH_COLLECTOR, MaraveshCollector),
      SKV_ACH2(CINDERVOLKS_COLLECTOR, CindervolkCollector),
      SKV_ACH2(BRASSHOLT_COLLECTOR, BrassholtCollector),
      SKV_ACH2(MORVESSA_COLLECTOR, MorvessaCollector),
      SKV_ACH2(ZOLCARI_COLLECTOR, ZolcariCollector),
      SKV_ACH2(FERROWYN_COLLECTOR, FerrowynCollector),
      SKV_ACH2(VRASMOTH_COLLECTOR, VrasmothCollector),
      SKV_ACH2(KREVVIN_COLLECTOR, KrevvinCollector),
      SKV_ACH2(ULVEXIS_COLLECTOR, UlvexisCollector),
      SKV_ACH2(DRAGGOTH_COLLECTOR, DraggothCollector),
      SKV_ACH2(GRAVHORN_COLLECTOR, GravhornCollector),
      SKV_ACH2(VESSALINE_COLLECTOR, VessalineCollector),
      SKV_ACH2(MURKHOLLOW_COLLECTOR, MurkhollowCollector),
      SKV_ACH2(GORVAKK_COLLECTOR, GorvakkCollector),
      SKV_ACH2(HUNTER_COLLECTOR, HunterCollector),
      SKV_ACH2(RUNEPRIEST_COLLECTOR, RunepriestCollector),
      SKV_ACH2(GUARD_COLLECTOR, GuardCollector),
      SKV_ACH2(WIZARD_COLLECTOR, WizardCollector),
      SKV_ACH2(ASSASSINS_COLLECTOR, AssassinCollector),
      SKV_ACH2(FIGHTER_COLLECTOR, FighterCollector),
      SKV_ACH2(SHAMAN_COLLECTOR, ShamanCollector),
      SKV_ACH2(DEATH_WARDEN_COLLECTOR, DeathWardenCollector),
      SKV_ACH2(WARLOCK_COLLECTOR, WarlockCollector),
      SKV_ACH2(SWARM_COLLECTOR, SwarmCollector),
      SKV_ACH2(DRUMBELLOW_COLLECTOR, DrumbellowCollector),
      SKV_ACH2(BERZERKER_COLLECTOR, BerzerkerCollector),
      SKV_ACH2(GENERAL_COLLECTOR, GeneralCollector),
      SKV_ACH3(GOOD_SPIRIT, GoodSpirit),
      SKV_ACH3(EVIL_SPIRIT, EvilSpirit),
      SKV_ACH3(SYNERGY_MASTER, SynergyMaster),
      SKV_ACH_FIXED(ONE_TRICK_PONY, "error", "ERROR one trick pony"),
      SKV_ACH_FIXED(MIXED, "error", "ERROR mixed"),
      SKV_ACH3(LOYAL_PLAYER, LoyalPlayer),
      SKV_ACH3(ENDLESS_WAR, EndlessWar),
      SKV_ACH3(GRINDER, Grinder),
      SKV_ACH3(ABOVE_AVERAGE, AboveAverage),
      SKV_ACH_FIXED(HIGH_RANKING, "error", "ERROR HIGH_RANKING "),
      SKV_ACH3(BATTLE_PASS_EXPERT, BattlepassExpert),
      SKV_ACH3(PLUS_STATS, PlusStats),
      SKV_ACH1(NEWBIE, Newbie),
      SKV_ACH3(ACHIEVEMENT_HUNTER, AchievementHunter),
      SKV_ACH3(PEOPLE_PERSON, PeoplePerson),
      SKV_ACH3(ENDLESS_VARIETY, EndlessVariety),
      SKV_ACH_FIXED(MAJOR_CAPTAIN, "error", "ERROR  MAJOR_CAPTAIN "),
      SKV_ACH3(MIDAS, Midas),
      SKV_ACH3(FIREWORKS, Fireworks),
      SKV_ACH1(TAPTAP, Taptap),
      SKV_ACH3(SIDEKICK, Sidekick),
      SKV_ACH1(TRADER, Trader),
      SKV_ACH1(PERFECT_VICTORY, PerfectVictory),
      SKV_ACH3(FILTHY_RICH, FilthyRich),
      SKV_ACH1(LUCKY, Lucky),
      SKV_ACH1(LOVE, Love),
      SKV_ACH1(ALMOST_AS_RANDOM_AS_BRQ, AlmostAsRandom),
      SKV_ACH1(REVIEWER, Reviewer),
  };
  return table;
}

#undef SKV_ACH3
#undef SKV_ACH2
#undef SKV_ACH2_BARE
#undef SKV_ACH1
#undef SKV_ACH_FIXED

// Searches the table from the start. The returned pointer stays valid for the rest of the run,
// because the table is static and constant.
const AchievementTerms* FindAchievement(AchievementType type) {
  for (const auto& row : AchievementTable())
    if (row.type == type) return &row;
  return nullptr;
}

// ---- units ----------------------------------------------------------------------------

struct UnitTerms {
  // A plain number rather than the enumeration, so that callers can ask with numbers that are not
  // declared unit types.
  int number;
  Accessor name, description, flavorName, abilityName, abilityDescription;
};

// Builds a unit row from the enumerator, which gives the number, and the stem of its terms.
// SKV_UNIT(ULVASHI_THRALLS, UlvashiThrall) takes the name from U::UlvashiThrall, then
// UlvashiThrallDescription and UlvashiThrallFlavorName, and the ability from
// Ult::UltNameUlvashiThrall and Ult::UltUlvashiThrall.
#define SKV_UNIT(T, stem)                                                                                            \
  {                                                                                                                  \
    static_cast<int>(Unit::UnitType::T), &U::stem, &U::stem##Description, &U::stem##FlavorName, &Ult::UltName##stem, \
        &Ult::Ult##stem                                                                                              \
  }

// The rows need no order, as UnitText compares the numbers one by one. Units whose terms do not
// share a single stem cannot use the macro and are written out at the end with their numbers.
const std::vector<UnitTerms>& UnitTable() {
  static const std::vector<UnitTerms> table = {
      SKV_UNIT(VENTRIX, Ventrix),
      SKV_UNIT(PALLADINE, Palladine),
      SKV_UNIT(KESTRANE, Kestrane),
      SKV_UNIT(AEGANT, Aegant),
      SKV_UNIT(LORD_BASTIVAR, LordBastivar),
      SKV_UNIT(FESTERKIN, FesterkinsSorcerer),
      SKV_UNIT(MIRETHANE, Mirethane),
      SKV_UNIT(SORROWMAWS, Sorrowmaws),
      SKV_UNIT(GURGLEBY_DROOLFLUTER, GurglebyDroolfluter),
      SKV_UNIT(CARNATHI, Carnathi),
      SKV_UNIT(BRUXODON, Bruxodon),
      SKV_UNIT(IXALOT_EMBERSCALE, IxalotEmberscale),
      SKV_UNIT(IXALOT_GUARD, IxalotGuard),
      SKV_UNIT(CHRONSENTRY, IxalotChronsentry),
      SKV_UNIT(GLYPHCALLER, ChitlanGlyphcaller),
      SKV_UNIT(SIRAVEX, Siravex),
      SKV_UNIT(ASTROMANE, ChitlanAstromane),
      SKV_UNIT(VORGRATH, Vorgrath),
      SKV_UNIT(RENDMASTIFF, Rendmastiff),
      SKV_UNIT(CINDERAX_BERZERKER, CinderaxBerzerker),
      SKV_UNIT(ASHWROUGHT_BERZERKER, AshwroughtBerzerker),
      SKV_UNIT(ORLUM_RUNEMASTER, OrlumRunemaster),
      SKV_UNIT(FORGEBRUTE, Forgebrute),
      SKV_UNIT(THE_VEILMARA, TheVeilmara),
      SKV_UNIT(THALASSOR_KING, ThalassorKing),
      SKV_UNIT(NEREVAI_WRAITHFLAYER, NerevaiWraithflayer),
      SKV_UNIT(NEREVAI_FATEWATCHER, NerevaiFatewatcher),
      SKV_UNIT(NEREVAI_WAVEBINDER, NerevaiWavebinder),
      SKV_UNIT(ULVASHI_THRALLS, UlvashiThrall),
      SKV_UNIT(ULVASHI_REAVER, UlvashiReaver),
      SKV_UNIT(AEROLANT_ADMIRAL, AerolantAdmiral),
      SKV_UNIT(HEVRIK_THUNDERERS, HevrikThunderer),
      SKV_UNIT(AEROLANT, Aerolant),
      SKV_UNIT(SANGUIR_MEDUSA, SanguirMedusa),
      SKV_UNIT(OSSAVI, Ossavi),
      SKV_UNIT(WITCH_SIDHRA, WitchSidhra),
      SKV_UNIT(SERPESSA, Serpessa),
      SKV_UNIT(BREWMATRON, Brewmatron),
      SKV_UNIT(SCATHMAIDEN, Scathmaiden),
      SKV_UNIT(ELDERBOUGH_ANCIENT, ElderboughAncient),
      SKV_UNIT(VELMOOR_HUNTERS, VelmoorHunter),
      SKV_UNIT(LEAFCRONE, Leafcrone),
      SKV_UNIT(ROOTSPECTRE, Rootspectre),
      SKV_UNIT(ASHPROPHET, Ashprophet),
      SKV_UNIT(ROTCANTOR, Rotcantor),
      SKV_UNIT(GNAWBRUTE, Gnawbrute),
      SKV_UNIT(FUMECARRIER, Fumecarrier),
      SKV_UNIT(FANGCHIEF, Fangchief),
      SKV_UNIT(DRAINSKULK, Drainskulk),
      SKV_UNIT(ZAPWRIGHT_ACOLYTE, ZapwrightAcolyte),
      SKV_UNIT(WANCONJURER_OF_ULVEXIS, Wanconjurer),
      SKV_UNIT(HORNBRUTE_THARMATURGE, HornbruteThaumaturge),
      SKV_UNIT(GUISEWALKER, Guisewalker),
      SKV_UNIT(AVIZOR_SHAMAN, AvizorShaman),
      SKV_UNIT(AVIZOR_SKYFIRE, AvizorSkyfire),
      SKV_UNIT(COBALTIMP, Cobaltimp),
      SKV_UNIT(FLESHMORPH, Fleshmorph),
      SKV_UNIT(GOREBANNER, Gorebanner),
      SKV_UNIT(WRATHHORN, Wrathhorn),
      SKV_UNIT(PETRIVEX, Petrivex),
      SKV_UNIT(HORNKINS, Hornkin),
      SKV_UNIT(VINDICAR, Vindicar),
      // Name terms written differently from the stem of the other terms.
      {7, &U::Grubbins, &U::GrubbinDescription, &U::GrubbinFlavorName, &Ult::UltNameGrubbin, &Ult::UltGrubbin},
      {12, &U::BeastOfVrasmoth, &U::BeastofVrasmothDescription, &U::BeastofVrasmothFlavorName,
       &Ult::UltNameBeastOfVrasmoth, &Ult::UltBeastOfVrasmoth},
      {27, &U::FiendOfVessaline, &U::FiendofVessalineDescription, &U::FiendofVessalineFlavorName,
       &Ult::UltNameFiendOfVessaline, &Ult::UltFiendOfVessaline},
      {28, &U::HeraldOfVessaline, &U::HeraldofVessalineDescription, &U::HeraldofVessalineFlavorName,
       &Ult::UltNameHeraldOfVessaline, &Ult::UltHeraldOfVessaline},
      {29, &U::SeekerOfVessaline, &U::SeekerofVessalineDescription, &U::SeekerofVessalineFlavorName,
       &Ult::UltNameSeekerOfVessaline, &Ult::UltSeekerOfVessaline},
      {55, &U::Warrenling, &U::WarrenlingDescription, &U::WarrenlingFlavorName, &Ult::UltNameWhiskerfangSwarm,
       &Ult::UltWhiskerfangSwarm},
      {69, &U::HerdcallerShaman, &U::Herdcaller_ShamanDescription, &U::Herdcaller_ShamanFlavorName,
       &Ult::UltNameHerdcallerShaman, &Ult::UltHerdcallerShaman},
  };
  return table;
}

#undef SKV_UNIT

// Selects which of the five texts of a unit UnitText returns, so that the public look-ups can
// share one search.
enum class UnitField { Name, Description, FlavorName, AbilityName, AbilityDescription };

// Finds one text of a unit by number. Number 6 and the range 70 to 81 are answered before the
// table is searched, so a table row with one of these numbers would have no effect. Other numbers
// get the term of their row, or nullopt when no row matches.
std::optional<std::string> UnitText(int number, UnitField field) {
  (void)LocalizeHelper::AchievementTierDescriptions();
  if (number == 6) {
    // Not a unit type, yet mapped: no name, the terms of the lord on his mount.
    switch (field) {
      // An empty text, not nullopt: a caller that tests for a value still finds one for 6.
      case UnitField::Name: return std::string();
      case UnitField::Description: return U::Lord_VaelorinonSkarrethDescription();
      case UnitField::FlavorName: return U::LordBastivarFlavorName();
      case UnitField::AbilityName: return Ult::UltNameVaelorinSkarreth();
      case UnitField::AbilityDescription: return Ult::UltVaelorinSkarreth();
    }
  }
  // Both ends belong to the range. Number 70 gives "ERROR!" as description and as flavor name, but
  // nullopt for its name and both ability texts; 69 is an ordinary table row.
  if (number >= 70 && number <= 81) {
    if (field == UnitField::Description || field == UnitField::FlavorName) return std::string("ERROR!");
    return std::nullopt;
  }
  for (const auto& row : UnitTable()) {
    // Passes over the other rows; the first row with the number ends the search, since each field
    // below returns.
    if (row.number != number) continue;
    switch (field) {
      case UnitField::Name: return Read(row.name);
      case UnitField::Description: return Read(row.description);
      case UnitField::FlavorName: return Read(row.flavorName);
      case UnitField::AbilityName: return Read(row.abilityName);
      case UnitField::AbilityDescription: return Read(row.abilityDescription);
    }
  }
  // Tells the caller that the number is unknown, which differs from a known unit whose text is
  // empty.
  return std::nullopt;
}

// ---- captains -------------------------------------------------------------------------

std::optional<std::string> CaptainText(Captain::CaptainType type, bool description) {
  (void)LocalizeHelper::AchievementTierDescriptions();
  using CT = Captain::CaptainType;
  // Picks one of two terms per captain by the description flag. Accessors are called directly, so
  // just the requested term is read. A type without a case, NONE included, gives nullopt.
  switch (type) {
    case CT::VAELORIN_PRIME: return description ? C::VaelorinPrimeDescription() : C::VaelorinPrimeName();
    case CT::VETHRISA: return description ? C::VethrisaDescription() : C::VethrisaName();
    case CT::ORDRUGG: return description ? C::OrdruggOneDescription() : C::OrdruggOneName();
    case CT::SYRRENE: return description ? C::SyrreneDescription() : C::SyrreneName();
    case CT::ELOWICK: return description ? C::ElowickDescription() : C::ElowickName();
    case CT::GNASHCROWN: return description ? C::GnashcrownDescription() : C::GnashcrownName();
    case CT::ZHAOLOCH: return description ? C::ZhaolochDescription() : C::ZhaolochName();
    case CT::LORD_VAELORIN_SKARRETH:
      return description ? C::LordVaelorinOnSkarrethDescription() : C::LordVaelorinOnSkarrethName();
    // The same literal serves as name and as description.
    case CT::YLLEBRAND: return std::string("term missing");
    default: return std::nullopt;
  }
}

// ---- language records -----------------------------------------------------------------

// The text form of a value; false for values that have none (objects, arrays), which
// ends the reading of a record.
bool TextOf(const engine::Json& value, std::string* out) {
  // On false, *out is left as it was, so a caller must not use it then.
  switch (value.type()) {
    case engine::Json::Type::Missing:
    // A missing key or a null still counts as readable and becomes an empty text; it does not end
    // the record.
    case engine::Json::Type::Null: out->clear(); return true;
    case engine::Json::Type::String: *out = value.GetString(); return true;
    case engine::Json::Type::Bool: *out = value.GetBool() ? "true" : "false"; return true;
    case engine::Json::Type::Int:
    // Numbers take the JSON value's own text form, so a number in a text field is accepted.
    case engine::Json::Type::Double: *out = value.ToString(); return true;
    default: return false;
  }
}

}  // namespace

// ---- synergy operations ---------------------------------------------------------------

std::string LocalizeHelper::GetSynergyTitle(Synergy::SynergyType type) {
  (void)AchievementTierDescriptions();
  // Null for types outside the table, which then get an empty title.
  const SynergyTerms* row = FindSynergy(type);
  return row ? row->title : std::string();
}

std::string LocalizeHelper::GetSynergyDescription(Synergy::SynergyType type) {
  (void)AchievementTierDescriptions();
  const SynergyTerms* row = FindSynergy(type);
  // The accessor is called without a test, which holds because FindSynergy does not return row 0
  // and the other rows all set it.
  return row ? row->description() : std::string();
}

std::string LocalizeHelper::GetSynergyEffectDescription(Synergy::SynergyType type, int value) {
  // Passing an optional text selects the overload below, which does the look-up. A value of 15
  // thus arrives as "15".
  return GetSynergyEffectDescription(type, std::optional<std::string>(std::to_string(value)));
}

std::string LocalizeHelper::GetSynergyEffectDescription(Synergy::SynergyType type, std::optional<std::string> values) {
  (void)AchievementTierDescriptions();
  const SynergyTerms* row = FindSynergy(type);
  if (!row) return std::string();
  // With no values the placeholder is replaced by an empty text, so [VAL] does not appear in the
  // result either way.
  return ReplaceAll(row->effect(), "[VAL]", values ? *values : std::string());
}

std::string LocalizeHelper::GetFactionInfo(Synergy::SynergyType type) {
  (void)AchievementTierDescriptions();
  const SynergyTerms* row = FindSynergy(type);
  // Needs both tests: the row can be missing, and a synergy that is no faction has a row without
  // this accessor.
  return row && row->factionInfo ? row->factionInfo() : std::string();
}

std::string LocalizeHelper::GetSynergyFactionName(Synergy::SynergyType type) {
  (void)AchievementTierDescriptions();
  const SynergyTerms* row = FindSynergy(type);
  // Just Cindervolks and Brassholt Overlords have this term; other factions give an empty text, so
  // a caller that needs a name must have another source for it.
  return row && row->synergyName ? row->synergyName() : std::string();
}

// ---- achievement operations -----------------------------------------------------------

const std::map<AchievementType, std::vector<std::string>>& LocalizeHelper::AchievementTierDescriptions() {
  // Filled on the first call and not changed afterwards. It stores the texts and not the
  // accessors, so a term that later reads differently leaves the map as it is. The accessors run
  // while the static is being initialised and therefore must not call back into this function.
  static const std::map<AchievementType, std::vector<std::string>> tiers = [] {
    std::map<AchievementType, std::vector<std::string>> m;
    for (const auto& row : AchievementTable()) {
      std::vector<std::string> texts;
      if (row.fixedTier) {
        // Three copies give fixed rows as many levels as the largest rows, so tiers 0 to 2 all
        // find an entry.
        texts.assign(3, row.fixedTier);
      } else {
        // Skips the null places, so the list length equals the number of levels: three, two or
        // one. The order stays highest level first.
        for (Accessor a : row.tiers)
          if (a) texts.push_back(a());
      }
      // emplace keeps the first entry of a type, which matches FindAchievement, where the first
      // row wins too.
      m.emplace(row.type, std::move(texts));
    }
    return m;
  }();
  return tiers;
}

std::optional<std::string> LocalizeHelper::GetAchievementHeader(AchievementType type) {
  (void)AchievementTierDescriptions();
  const AchievementTerms* row = FindAchievement(type);
  if (!row) return std::nullopt;
  // The header term is read at each call, unlike the tier texts. fixedHeader must be set when the
  // accessor is null, because a std::string cannot be built from a null pointer.
  return row->header ? row->header() : std::string(row->fixedHeader);
}

// Tier 0 is the highest level. For BIG_SPENDER, 0 gives BigSpenderDescription3 and 2 gives
// BigSpenderDescription1. An unknown type or a negative tier gives an empty text.
std::string LocalizeHelper::GetAchievementDescriptionTEST(AchievementType type, int tier) {
  const auto& tiers = AchievementTierDescriptions();
  auto it = tiers.find(type);
  // The test for an empty list protects texts.back() below, and the test for a negative tier
  // protects the cast to an unsigned type, which would turn -1 into a huge index.
  if (it == tiers.end() || it->second.empty() || tier < 0) return std::string();
  const auto& texts = it->second;
  // A tier past the end gets the last text, the lowest level. A type with two levels answers tier
  // 2 and tier 7 alike with its Description1.
  return static_cast<std::size_t>(tier) < texts.size() ? texts[tier] : texts.back();
}

std::string LocalizeHelper::GetAchievementDesciption(AchievementType) {
  (void)AchievementTierDescriptions();
  return "error";
}

// ---- unit and captain operations ------------------------------------------------------

std::optional<std::string> LocalizeHelper::GetUnitNameFromID(int unitType) {
  // The five unit look-ups differ just in the field they ask for; the special numbers and the
  // nullopt for unknown units come from UnitText.
  return UnitText(unitType, UnitField::Name);
}
std::optional<std::string> LocalizeHelper::GetUnitDescriptionFromID(int unitType) {
  return UnitText(unitType, UnitField::Description);
}
std::optional<std::string> LocalizeHelper::GetUnitFlavorNameFromID(int unitType) {
  return UnitText(unitType, UnitField::FlavorName);
}
// The header of an ability is its name term, not the name of the unit.
std::optional<std::string> LocalizeHelper::GetUnitAbilityHeaderFromID(int unitType) {
  return UnitText(unitType, UnitField::AbilityName);
}
std::optional<std::string> LocalizeHelper::GetUnitAbilityDescriptionFromID(int unitType) {
  return UnitText(unitType, UnitField::AbilityDescription);
}

// Name and description share one switch; false asks for the name and true for the description.
std::optional<std::string> LocalizeHelper::GetCaptainNameFromID(Captain::CaptainType type) {
  return CaptainText(type, false);
}
std::optional<std::string> LocalizeHelper::GetCaptainDescriptionFromID(Captain::CaptainType type) {
  return CaptainText(type, true);
}

// ---- language records -----------------------------------------------------------------

LocalizeHelper::Language::Language(const engine::Json& token) {
  // A token that is no object leaves the record with its default fields instead of failing.
  if (!token.IsObject()) return;
  // Pairs each JSON key with the member it fills. Keys and members are named differently, for
  // example "language_unity" fills nameLocalization. The order matters, because a field that
  // cannot be read ends the loop and leaves the later ones unset.
  const std::pair<const char*, std::optional<std::string> Language::*> fields[] = {
      {"suffix", &Language::suffix},
      {"language", &Language::name},
      {"language_en", &Language::nameEN},
      {"suffix_2char", &Language::suffixTwoChar},
      {"language_unity", &Language::nameLocalization},
      {"country", &Language::country},
  };
  for (const auto& [key, field] : fields) {
    std::string text;
    // If "suffix_2char" holds an object, then suffix, name and nameEN keep the values already
    // read, while suffixTwoChar, nameLocalization and country stay as they were.
    if (!TextOf(token[key], &text)) return;
    // Fields that were read hold a value even when the key was missing, namely an empty text; a
    // field without a value means that reading stopped before it.
    this->*field = std::move(text);
  }
}

std::vector<LocalizeHelper::Language> LocalizeHelper::Language::CreateList(const engine::Json& token) {
  std::vector<Language> list;
  if (!token.NotNull() || !token.IsArray()) return list;
  // Adds a record for each element, also for one that is no object, so list positions match those
  // in the array.
  for (const auto& element : token.Elements()) list.emplace_back(element);
  return list;
}

// --- Synergy's texts (declared with the record in the data model)

std::string Synergy::Title() const { return LocalizeHelper::GetSynergyTitle(Type); }

// Looks the text up from Type at each call, so a changed Type takes effect without further steps.
std::string Synergy::Description() const { return LocalizeHelper::GetSynergyDescription(Type); }

}  // namespace Skarnvald
