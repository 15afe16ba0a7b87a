/*
 * Checks LocalizeHelper by comparing its results with texts built from term keys, so a mismatch
 * shows which catalogue term was really read and in which language. The fixture cases run on the
 * languages named Marked, Other and Empty, switch between them with Use, and expect values made
 * with M or O. They all act on the one engine::Localization instance, and the achievement tier
 * texts are also kept for the whole process, so the language current at their first reading
 * matters to later cases. The server language records are tested from JSON alone, without the
 * fixture. The last case loads the default folder instead and looks at real English and German
 * texts.
 */
#include "game/helpers/localize_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/localization.h"
#include "text/marked_languages.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using AT = AchievementType;
using CT = Captain::CaptainType;
// M and O turn a term key into the text expected for it in the languages Marked and Other. Checks
// below rely on these texts starting with "M:" and "O:", which tells a catalogue text from a fixed
// one such as "error".
const auto M = MarkedLanguages::M;
const auto O = MarkedLanguages::O;

// GoogleTest builds a new fixture object for every TEST_F, so languages_ is constructed anew
// before each case. A failed assertion in SetUp keeps the test body from running, so no case
// compares texts against a catalogue that is not ready.
class LocalizeHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(languages_.ok()); }
  // Sets the language on the shared instance, so it holds for all later reads until the next
  // change. A failed ASSERT_TRUE marks the test as failed but returns only from this function; the
  // calling test goes on.
  static void Use(const char* language) { ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language)); }
  MarkedLanguages languages_;
};

TEST_F(LocalizeHelperTest, SynergyTypesMapToTheirTerms) {
  struct Case {
    ST type;
    const char* title;
    const char* stem;     // description "Synergy<stem>Description", effect "Synergy<stem>"
    const char* faction;  // faction-information term, or ""
    const char* name;     // synergy-name term, or ""
  };
  // The title column is literal English, while the other columns are parts of term keys, so
  // spellings may differ within a row: CLASS_BERZERKER has the title "Berserker" but the stem
  // "Berzerker". The ORDER and CHAOS variants of a class share title and terms. For
  // FACTION_CINDERVOLKS the description key becomes "Synergies/SynergyCindervolksDescription".
  const Case cases[] = {
      {ST::FACTION_HALVAREN, "Halvaren Eternal", "Halvaren", "HalvarenFaction", ""},
      {ST::FACTION_MARAVESH, "Maravesh Undersal", "Maravesh", "MaraveshFaction", ""},
      {ST::FACTION_CINDERVOLKS, "Cindervolks", "Cindervolks", "CindervolksFaction", "CindervolksSynergyName"},
      {ST::FACTION_BRASSHOLTS, "Brassholt Overlords", "Brassholts", "BrassholtsFaction", "BrassholtsSynergyName"},
      {ST::FACTION_ULVEXIS, "Ulvexis", "Ulvexis", "UlvexisFaction", ""},
      {ST::CLASS_ASSASSIN_ORDER, "Assassin", "Assassin", "", ""},
      {ST::CLASS_ASSASSIN_CHAOS, "Assassin", "Assassin", "", ""},
      {ST::CLASS_BERZERKER, "Berserker", "Berzerker", "", ""},
      {ST::CLASS_DEATH_WARDEN, "Deathwarden", "DeathWarden", "", ""},
      {ST::CLASS_HUNTER_ORDER, "Hunter", "Hunter", "", ""},
      {ST::CLASS_HUNTER_CHAOS, "Hunter", "Hunter", "", ""},
      {ST::CLASS_DRUMBELLOW, "Drumbellow", "Drumbellow", "", ""},
      {ST::CLASS_WIZARD, "Wizard", "Wizard", "", ""},
  };
  for (const auto& c : cases) {
    const std::string stem = c.stem;
    SCOPED_TRACE(stem);
    EXPECT_EQ(LocalizeHelper::GetSynergyTitle(c.type), c.title);
    EXPECT_EQ(LocalizeHelper::GetSynergyDescription(c.type), M("Synergies/Synergy" + stem + "Description"));
    // The marked text has no placeholder, so the value 1 leaves it unchanged and the plain term
    // text is expected.
    EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(c.type, 1), M("Synergies/Synergy" + stem));
    // An empty column starts with the terminating zero, so *c.faction is false and "" is expected,
    // rather than the text of the incomplete key "Synergies/".
    EXPECT_EQ(LocalizeHelper::GetFactionInfo(c.type), *c.faction ? M(std::string("Synergies/") + c.faction) : "");
    EXPECT_EQ(LocalizeHelper::GetSynergyFactionName(c.type), *c.name ? M(std::string("Synergies/") + c.name) : "");
  }
  // Every type has texts from the catalogue; titles stay English in any language.
  Use("Other");
  // Goes through the whole number range, so types left out of the table are covered too. Only the
  // start of the description is compared, as the stem is not known here.
  for (int n = 1; n <= 28; ++n) {
    const auto type = static_cast<ST>(n);
    EXPECT_FALSE(LocalizeHelper::GetSynergyTitle(type).empty()) << n;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(LocalizeHelper::GetSynergyDescription(type).rfind("O:Synergies/Synergy", 0), 0u) << n;
    EXPECT_EQ(LocalizeHelper::GetFactionInfo(type).empty(), n > 13) << n;
  }
  EXPECT_EQ(LocalizeHelper::GetSynergyTitle(ST::FACTION_HALVAREN), "Halvaren Eternal");
  // 0 and 29 lie directly beside the valid range 1-28; -1 and 1000 lie further out. Both overloads
  // of the effect text are tried, since the type has to be rejected whether the value comes as a
  // number or as text.
  for (int n : {0, 29, -1, 1000}) {
    const auto type = static_cast<ST>(n);
    EXPECT_EQ(LocalizeHelper::GetSynergyTitle(type), "") << n;
    EXPECT_EQ(LocalizeHelper::GetSynergyDescription(type), "") << n;
    EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(type, 3), "") << n;
    EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(type, std::string("x")), "") << n;
    EXPECT_EQ(LocalizeHelper::GetFactionInfo(type), "") << n;
    EXPECT_EQ(LocalizeHelper::GetSynergyFactionName(type), "") << n;
  }
}

TEST_F(LocalizeHelperTest, EffectTextFillsEveryPlaceholder) {
  // Puts two texts with known wording into Marked. The unfinished "([VAL )" at the end must
  // survive, which shows that only the complete "[VAL]" counts. The raw string needs its own
  // delimiter "json", because the text contains a closing parenthesis followed by a quote, which
  // would end a plain R"( literal.
  ASSERT_TRUE(engine::Localization::Instance().LoadLanguageText(
      R"json({"language":"Marked","terms":{"Synergies/SynergyHalvaren":"+[VAL] armor, [VAL]% more ([VAL )",
                                        "Synergies/SynergyFighter":"No placeholder"}})json",
      "effects"));
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, 3), "+3 armor, 3% more ([VAL )");
  // The plus sign belongs to the text and is not adapted to the value, so -2 gives "+-2".
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, -2), "+-2 armor, -2% more ([VAL )");
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, std::string("10/20")),
            "+10/20 armor, 10/20% more ([VAL )");
  // A value that itself holds the placeholder is put in once, not expanded again.
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, std::string("[VAL]")),
            "+[VAL] armor, [VAL]% more ([VAL )");
  // std::nullopt fits only the overload with the optional text. The characters around the
  // placeholder stay, so "+[VAL] armor" becomes "+ armor" with its space kept.
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, std::nullopt), "+ armor, % more ([VAL )");
  EXPECT_EQ(LocalizeHelper::GetSynergyEffectDescription(ST::CLASS_FIGHTER, 5), "No placeholder");
}

TEST_F(LocalizeHelperTest, AchievementHeaders) {
  struct Case {
    AT type;
    const char* key;
  };
  // The keys do not follow one pattern, so they cannot be derived from the type names: the two
  // fighter rows GORVAKK and MURKHOLLOW have no "Header" ending, and CINDERVOLKS_COLLECTOR uses
  // the singular "Cindervolk" where CINDERVOLKS_FIGHTER uses the plural.
  const Case cases[] = {
      {AT::BIG_SPENDER, "Achievements/BigSpenderHeader"},
      {AT::WARLOCK_COLLECTOR, "Achievements/WarlockCollectorHeader"},
      {AT::DRUMBELLOW_COLLECTOR, "Achievements/DrumbellowCollectorHeader"},
      {AT::GORVAKK_FIGHTER, "Achievements/GorvakkFighter"},
      {AT::MURKHOLLOW_FIGHTER, "Achievements/MurkhollowFighter"},
      {AT::CINDERVOLKS_COLLECTOR, "Achievements/CindervolkCollectorHeader"},
      {AT::CINDERVOLKS_FIGHTER, "Achievements/CindervolksFighterHeader"},
      {AT::ASSASSINS_COLLECTOR, "Achievements/AssassinCollectorHeader"},
      {AT::ASSASSINS_FIGHTER, "Achievements/AssassinsFighterHeader"},
      {AT::A_GOOD_TEAM_CAN_BEAT_EVERYTHING, "Achievements/AGoodTeamHeader"},
      {AT::BATTLE_PASS_EXPERT, "Achievements/BattlepassExpertHeader"},
      {AT::ALMOST_AS_RANDOM_AS_BRQ, "Achievements/AlmostAsRandomHeader"},
      {AT::REVIEWER, "Achievements/ReviewerHeader"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizeHelper::GetAchievementHeader(c.type), M(c.key)) << c.key;
  EXPECT_EQ(LocalizeHelper::GetAchievementHeader(AT::TEST), std::nullopt);
  // NONE and the four types below have fixed texts instead of terms, and the case of the first
  // letter differs: "Error" here, "error" there.
  EXPECT_EQ(LocalizeHelper::GetAchievementHeader(AT::NONE), "Error");
  for (AT t : {AT::ONE_TRICK_PONY, AT::MIXED, AT::HIGH_RANKING, AT::MAJOR_CAPTAIN})
    EXPECT_EQ(LocalizeHelper::GetAchievementHeader(t), "error") << static_cast<int>(t);
  for (int n : {-1, 109, 500}) EXPECT_EQ(LocalizeHelper::GetAchievementHeader(static_cast<AT>(n)), std::nullopt) << n;
  for (int n = 0; n <= 108; ++n) {
    // Number 1 is TEST, the one type in the range without a header.
    if (n == 1) continue;
    auto header = LocalizeHelper::GetAchievementHeader(static_cast<AT>(n));
    // Must be a fatal assertion, because the next line dereferences the optional.
    ASSERT_TRUE(header.has_value()) << n;
    // The catalogue answers "TERM NOT FOUND" for a key it lacks, so this catches a header mapped
    // to a key that does not exist.
    EXPECT_EQ(header->find("TERM NOT FOUND"), std::string::npos) << n;
  }
  EXPECT_EQ(LocalizeHelper::GetAchievementDesciption(AT::BIG_SPENDER), "error");
  EXPECT_EQ(LocalizeHelper::GetAchievementDesciption(static_cast<AT>(-5)), "error");
}

TEST_F(LocalizeHelperTest, AchievementTierTextsCountDownFromTheHighestLevel) {
  const auto tier = [](AT t, int n) { return LocalizeHelper::GetAchievementDescriptionTEST(t, n); };
  // BIG_SPENDER has three texts stored highest first, so tier 0 reads Description3, 1 reads
  // Description2 and 2 reads Description1; 3 and 99 are held at the last entry. The M texts are
  // right only if the tier table was first read while Marked was current, so nothing may use the
  // helper in another language earlier in the process.
  EXPECT_EQ(tier(AT::BIG_SPENDER, 0), M("Achievements/BigSpenderDescription3"));
  EXPECT_EQ(tier(AT::BIG_SPENDER, 1), M("Achievements/BigSpenderDescription2"));
  EXPECT_EQ(tier(AT::BIG_SPENDER, 2), M("Achievements/BigSpenderDescription1"));
  EXPECT_EQ(tier(AT::BIG_SPENDER, 3), M("Achievements/BigSpenderDescription1"));  // no level reached
  EXPECT_EQ(tier(AT::BIG_SPENDER, 99), M("Achievements/BigSpenderDescription1"));
  // With two texts the last index is 1, so tier 2 is already past the end and gives Description1.
  EXPECT_EQ(tier(AT::GORVAKK_FIGHTER, 0), M("Achievements/GorvakkFighterDescription2"));
  EXPECT_EQ(tier(AT::GORVAKK_FIGHTER, 2), M("Achievements/GorvakkFighterDescription1"));
  EXPECT_EQ(tier(AT::CINDERVOLKS_COLLECTOR, 1), M("Achievements/CindervolkCollectorDescription1"));
  // A type with a single text gives it for every tier from 0 up, and its key carries no level
  // number.
  for (int n : {0, 1, 5}) EXPECT_EQ(tier(AT::NEWBIE, n), M("Achievements/NewbieDescription")) << n;
  for (int n : {0, 1, 2, 3}) {
    // These fixed texts are compared exactly, including the double space and the trailing spaces
    // further down.
    EXPECT_EQ(tier(AT::NONE, n), "ERROR");
    EXPECT_EQ(tier(AT::ONE_TRICK_PONY, n), "ERROR one trick pony");
    EXPECT_EQ(tier(AT::MIXED, n), "ERROR mixed");
    EXPECT_EQ(tier(AT::HIGH_RANKING, n), "ERROR HIGH_RANKING ");
    EXPECT_EQ(tier(AT::MAJOR_CAPTAIN, n), "ERROR  MAJOR_CAPTAIN ");
  }
  // No defined text: the empty one.
  EXPECT_EQ(tier(AT::TEST, 0), "");
  EXPECT_EQ(tier(static_cast<AT>(109), 0), "");
  // Only tiers past the end are moved to the last entry; a negative one is not moved to the first.
  EXPECT_EQ(tier(AT::BIG_SPENDER, -1), "");

  // The numbers 0-108 make 109 types, and without TEST 108 entries remain. The list sizes checked
  // below decide where the holding at the last entry begins: with three texts from tier 3 on, with
  // one from tier 1 on.
  const auto& table = LocalizeHelper::AchievementTierDescriptions();
  EXPECT_EQ(table.size(), 108u);  // every type but TEST
  EXPECT_EQ(table.count(AT::TEST), 0u);
  EXPECT_EQ(table.at(AT::PYROMANCER).size(), 3u);
  EXPECT_EQ(table.at(AT::HUNTER_FIGHTER).size(), 2u);
  EXPECT_EQ(table.at(AT::LOVE).size(), 1u);
}

TEST_F(LocalizeHelperTest, TierTextsStayInTheirFirstLanguageWhileTheRestFollows) {
  // This read has to come before the switch to Other. When the case runs alone, it is what fills
  // the tier table, and it must do so while Marked is current.
  const std::string before = LocalizeHelper::GetAchievementDescriptionTEST(AT::VETERAN, 0);
  Use("Other");
  EXPECT_EQ(LocalizeHelper::GetAchievementDescriptionTEST(AT::VETERAN, 0), before);
  EXPECT_EQ(LocalizeHelper::GetAchievementHeader(AT::VETERAN), O("Achievements/VeteranHeader"));
  EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(1), O("Units/Ventrix"));
  EXPECT_EQ(LocalizeHelper::GetCaptainNameFromID(CT::VETHRISA), O("Captains/VethrisaName"));
  EXPECT_EQ(LocalizeHelper::GetSynergyDescription(ST::CLASS_GUARD), O("Synergies/SynergyGuardDescription"));
  Use("Empty");
  // A known unit whose term is missing from the language gives this fallback text, unlike an
  // unknown number, which gives an absent value.
  EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(1), "TERM NOT FOUND");
  EXPECT_EQ(LocalizeHelper::GetAchievementDescriptionTEST(AT::VETERAN, 0), before);
}

TEST_F(LocalizeHelperTest, UnitTextsByTypeNumber) {
  struct Case {
    int number;
    const char *name, *description, *flavor, *ultName, *ult;
  };
  // One stem per unit would not be enough, because the keys differ between columns: unit 7 is
  // "Grubbins" in the name but "Grubbin" elsewhere, 12 and 29 switch between "Of" and "of", 69 has
  // a hyphen in two of its keys, and 55 takes its ability texts from "WhiskerfangSwarm".
  const Case cases[] = {
      {1, "Ventrix", "VentrixDescription", "VentrixFlavorName", "UltNameVentrix", "UltVentrix"},
      {8, "FesterkinsSorcerer", "FesterkinsSorcererDescription", "FesterkinsSorcererFlavorName",
       "UltNameFesterkinsSorcerer", "UltFesterkinsSorcerer"},
      {7, "Grubbins", "GrubbinDescription", "GrubbinFlavorName", "UltNameGrubbin", "UltGrubbin"},
      {12, "BeastOfVrasmoth", "BeastofVrasmothDescription", "BeastofVrasmothFlavorName", "UltNameBeastOfVrasmoth",
       "UltBeastOfVrasmoth"},
      {29, "SeekerOfVessaline", "SeekerofVessalineDescription", "SeekerofVessalineFlavorName",
       "UltNameSeekerOfVessaline", "UltSeekerOfVessaline"},
      {55, "Warrenling", "WarrenlingDescription", "WarrenlingFlavorName", "UltNameWhiskerfangSwarm",
       "UltWhiskerfangSwarm"},
      {69, "HerdcallerShaman", "Herdcaller-ShamanDescription", "Herdcaller-ShamanFlavorName", "UltNameHerdcallerShaman",
       "UltHerdcallerShaman"},
      {68, "Hornkin", "HornkinDescription", "HornkinFlavorName", "UltNameHornkin", "UltHornkin"},
      {82, "Vindicar", "VindicarDescription", "VindicarFlavorName", "UltNameVindicar", "UltVindicar"},
  };
  const std::string u = "Units/", ul = "Ultimates/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(c.number), M(u + c.name));
    EXPECT_EQ(LocalizeHelper::GetUnitDescriptionFromID(c.number), M(u + c.description));
    EXPECT_EQ(LocalizeHelper::GetUnitFlavorNameFromID(c.number), M(u + c.flavor));
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityHeaderFromID(c.number), M(ul + c.ultName));
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityDescriptionFromID(c.number), M(ul + c.ult));
  }
  // Every declared unit type has all five texts from the catalogue.
#define SKV_CHECK_UNIT(T, value)                                                                            \
  if (value != 0) {                                                                                         \
    for (auto* op : {&LocalizeHelper::GetUnitNameFromID, &LocalizeHelper::GetUnitDescriptionFromID,         \
                     &LocalizeHelper::GetUnitFlavorNameFromID, &LocalizeHelper::GetUnitAbilityHeaderFromID, \
                     &LocalizeHelper::GetUnitAbilityDescriptionFromID}) {                                   \
      auto text = op(value);                                                                                \
      ASSERT_TRUE(text.has_value()) << #T;                                                                  \
      EXPECT_EQ(text->rfind("M:", 0), 0u) << #T << ": " << *text;                                           \
    }                                                                                                       \
  }
  // SKV_UNIT_TYPES expands the macro once per declared type with its name and number, so a newly
  // declared unit is checked without any change here. The type numbered 0 is skipped, as it has no
  // texts. The "M:" prefix also rules out fallbacks such as "ERROR!", "TERM NOT FOUND" and the
  // empty text. #T puts the type's name into the failure message.
  SKV_UNIT_TYPES(SKV_CHECK_UNIT)
#undef SKV_CHECK_UNIT
}

TEST_F(LocalizeHelperTest, UnitNumbersThatAreNoUnitType) {
  // The name of number 6 is present but empty, which is not the same as absent: an optional
  // holding "" does not equal std::nullopt. Its other four texts do come from terms, under
  // differing stems.
  EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(6), "");
  EXPECT_EQ(LocalizeHelper::GetUnitDescriptionFromID(6), M("Units/Lord-VaelorinonSkarrethDescription"));
  EXPECT_EQ(LocalizeHelper::GetUnitFlavorNameFromID(6), M("Units/LordBastivarFlavorName"));
  EXPECT_EQ(LocalizeHelper::GetUnitAbilityHeaderFromID(6), M("Ultimates/UltNameVaelorinSkarreth"));
  EXPECT_EQ(LocalizeHelper::GetUnitAbilityDescriptionFromID(6), M("Ultimates/UltVaelorinSkarreth"));
  // For these numbers the accessors disagree: description and flavor name give a fixed "ERROR!",
  // the other three give an absent value. Callers therefore cannot detect an unused number from
  // the description alone.
  for (int n : {70, 75, 81}) {
    EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitDescriptionFromID(n), "ERROR!") << n;
    EXPECT_EQ(LocalizeHelper::GetUnitFlavorNameFromID(n), "ERROR!") << n;
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityHeaderFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityDescriptionFromID(n), std::nullopt) << n;
  }
  for (int n : {0, -1, 83, 1000}) {
    EXPECT_EQ(LocalizeHelper::GetUnitNameFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitDescriptionFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitFlavorNameFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityHeaderFromID(n), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetUnitAbilityDescriptionFromID(n), std::nullopt) << n;
  }
}

TEST_F(LocalizeHelperTest, CaptainTexts) {
  struct Case {
    CT type;
    const char* stem;
  };
  // Eight of the nine captains; YLLEBRAND has no catalogue text and is checked separately below.
  // Two stems differ from the type name: "OrdruggOne" and "LordVaelorinOnSkarreth".
  const Case cases[] = {
      {CT::VAELORIN_PRIME, "VaelorinPrime"},
      {CT::VETHRISA, "Vethrisa"},
      {CT::ORDRUGG, "OrdruggOne"},
      {CT::SYRRENE, "Syrrene"},
      {CT::ELOWICK, "Elowick"},
      {CT::GNASHCROWN, "Gnashcrown"},
      {CT::ZHAOLOCH, "Zhaoloch"},
      {CT::LORD_VAELORIN_SKARRETH, "LordVaelorinOnSkarreth"},
  };
  for (const auto& c : cases) {
    const std::string stem = std::string("Captains/") + c.stem;
    EXPECT_EQ(LocalizeHelper::GetCaptainNameFromID(c.type), M(stem + "Name"));
    EXPECT_EQ(LocalizeHelper::GetCaptainDescriptionFromID(c.type), M(stem + "Description"));
  }
  // The same answer in all three languages shows that the text is fixed. A failed lookup would
  // give "TERM NOT FOUND" in Empty instead.
  for (const char* language : {"Marked", "Other", "Empty"}) {
    Use(language);
    EXPECT_EQ(LocalizeHelper::GetCaptainNameFromID(CT::YLLEBRAND), "term missing") << language;
    EXPECT_EQ(LocalizeHelper::GetCaptainDescriptionFromID(CT::YLLEBRAND), "term missing") << language;
  }
  for (int n : {0, 10, -3}) {
    EXPECT_EQ(LocalizeHelper::GetCaptainNameFromID(static_cast<CT>(n)), std::nullopt) << n;
    EXPECT_EQ(LocalizeHelper::GetCaptainDescriptionFromID(static_cast<CT>(n)), std::nullopt) << n;
  }
}

TEST(LocalizeHelperLanguage, ReadsTheServerRecords) {
  // The elements cover, in order: a full record with an unknown key, a null and a number as
  // values, a number as the element, an array as a value, a null element, and a full record with
  // Arabic script.
  const auto list = LocalizeHelper::Language::CreateList(engine::Json::Parse(R"([
    {"suffix":"en_US","language":"English","language_en":"English","suffix_2char":"en",
     "language_unity":"English","country":"United States","extra":1},
    {"suffix":"de","language":null,"language_en":"German","suffix_2char":5},
    7,
    {"suffix":"fr","language":"Français","language_en":["French"],"suffix_2char":"fr"},
    null,
    {"suffix":"ar","language":"العربية","language_en":"Arabic","suffix_2char":"ar","language_unity":"Arabic",
     "country":"Egypt"}
  ])"));
  // Six elements give six records, so unusable ones keep their place and indices match the input.
  // The assertion is fatal because the lines below index up to 5.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].suffix, "en_US");
  EXPECT_EQ(list[0].name, "English");
  EXPECT_EQ(list[0].nameEN, "English");
  EXPECT_EQ(list[0].suffixTwoChar, "en");
  EXPECT_EQ(list[0].nameLocalization, "English");
  EXPECT_EQ(list[0].country, "United States");
  // Null and missing keys read as the empty text; a number as its text.
  EXPECT_EQ(list[1].name, "");
  EXPECT_EQ(list[1].suffixTwoChar, "5");
  EXPECT_EQ(list[1].nameLocalization, "");
  EXPECT_EQ(list[1].country, "");
  // An element that is no object gives a record with no field set.
  for (const auto& r : {list[2], list[4]}) {
    EXPECT_FALSE(r.suffix || r.name || r.nameEN || r.suffixTwoChar || r.nameLocalization || r.country);
  }
  // A value without a text form ends the reading of that record only.
  EXPECT_EQ(list[3].suffix, "fr");
  EXPECT_EQ(list[3].name, "Français");
  EXPECT_FALSE(list[3].nameEN.has_value());
  // The "country" key is missing here, which would read as "" if it were reached. That the field
  // is absent shows that reading stopped at the array in "language_en".
  EXPECT_FALSE(list[3].country.has_value());
  EXPECT_EQ(list[5].nameLocalization, "Arabic");

  EXPECT_TRUE(LocalizeHelper::Language::CreateList(engine::Json()).empty());
  EXPECT_TRUE(LocalizeHelper::Language::CreateList(engine::Json::Parse("null")).empty());
  // A single record outside an array is not treated as a list of one.
  EXPECT_TRUE(LocalizeHelper::Language::CreateList(engine::Json::Parse(R"({"suffix":"en"})")).empty());
  EXPECT_TRUE(LocalizeHelper::Language::CreateList(engine::Json::Parse("[]")).empty());
}

TEST(LocalizeHelperShipped, EnglishTextsFillTheSynergyValue) {
  auto& loc = engine::Localization::Instance();
  // The instance is shared with the cases above, so it is cleared before the default folder is
  // loaded; otherwise their marked texts could mix with the real ones.
  loc.Clear();
  ASSERT_GE(loc.LoadFolder(engine::Localization::DefaultFolder()), 1);
  ASSERT_TRUE(loc.SetCurrentLanguage("English"));
  const std::string text = LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, 3);
  EXPECT_EQ(text.find("[VAL]"), std::string::npos) << text;
  // Looks only for the digit and the missing placeholder, so the English wording can change
  // without breaking this case.
  EXPECT_NE(text.find('3'), std::string::npos) << text;
  ASSERT_TRUE(loc.SetCurrentLanguage("German"));
  EXPECT_EQ(LocalizeHelper::GetSynergyFactionName(ST::FACTION_CINDERVOLKS), "Aschenvolk");
  // The accessor is a call and follows the switch to German, while the ScriptTerms constant on the
  // next line is the key itself and stays the same in any language. The key is compared by content
  // with EXPECT_STREQ, since EXPECT_EQ on two C strings would compare addresses.
  EXPECT_EQ(LocalizeHelper::TranslatedTerm::Common::Bot_Match(), "Bot-Spiel");
  EXPECT_STREQ(LocalizeHelper::ScriptTerms::Common::Bot_Match, "Common/Bot Match");
  // The instance outlives this case, so German must not stay current for whatever runs next.
  loc.SetCurrentLanguage("English");
}

}  // namespace
}  // namespace Skarnvald
