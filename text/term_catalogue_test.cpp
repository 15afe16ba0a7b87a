/*
 * Checks the term table, the accessors, the constants and the shipped language files against one
 * another. The fixture tests swap in marked languages whose texts spell out their own key, so a
 * returned text proves which key and which language was read. The ShippedTranslations tests do
 * without the fixture: one loads the content folder into a Localization of its own, the other
 * parses the raw JSON.
 */
#include "text/term_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/data/json.h"
#include "engine/data/localization.h"
#include "text/marked_languages.h"
#include "text/script_terms.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

// Holds when T has a member of this name, so a missing constant becomes a compile-time false
// instead of a build error.
template <class T>
concept HasWarrenlingDescription = requires {
  T::WarrenlingDescription;
};
template <class T>
concept HasWarrenlingFlavorName = requires {
  T::WarrenlingFlavorName;
};
static_assert(!HasWarrenlingDescription<ScriptTerms::Units>, "the one term without a constant");
// The counterpart to the check above: a sibling constant is found in the same class, which shows
// that this form of test can succeed.
static_assert(HasWarrenlingFlavorName<ScriptTerms::Units>);

std::string SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? dir : ".";
}

// gtest builds a new fixture for each test, so languages_ is installed before SetUp runs, and its
// destructor brings the shipped languages back whatever the test loaded or selected.
class TermCatalogueTest : public ::testing::Test {
 protected:
  // The constructor of languages_ can only record a failed load; asserting here stops the test
  // body from running against the wrong texts.
  void SetUp() override { ASSERT_TRUE(languages_.ok()); }
  MarkedLanguages languages_;
};

TEST_F(TermCatalogueTest, HoldsExactly1070TermsInElevenCategories) {
  // These counts add up to 1070, so adding a term means changing its category here as well as
  // kTermCount.
  const std::map<std::string, std::size_t> expected = {{"Achievements", 342},
                                                       {"Battle", 41},
                                                       {"Captains", 46},
                                                       {"Common", 48},
                                                       {"FlavorTextAndNames", 96},
                                                       {"Global_Buffs", 16},
                                                       {"QuestsAndBattlepass", 6},
                                                       {"Synergies", 67},
                                                       {"Tutorial", 22},
                                                       {"Ultimates", 140},
                                                       {"Units", 246}};
  std::map<std::string, std::size_t> counts;
  std::set<std::string> keys;
  std::size_t constants = 0;
  for (const auto& e : TermCatalogue::Entries()) {
    ++counts[e.category];
    EXPECT_TRUE(keys.insert(e.key).second) << "twice: " << e.key;
    // The category is a C++ class name and cannot hold the blank that the key has: Global_Buffs
    // with GBNameBrasq must give "Global Buffs/GBNameBrasq".
    const std::string prefix =
        std::string(e.category) == "Global_Buffs" ? "Global Buffs/" : std::string(e.category) + "/";
    EXPECT_EQ(std::string(e.key), prefix + e.term);
    if (e.constant) {
      ++constants;
      EXPECT_STREQ(e.constant, e.key);
    }
  }
  EXPECT_EQ(TermCatalogue::Entries().size(), TermCatalogue::kTermCount);
  EXPECT_EQ(counts.size(), TermCatalogue::kCategoryCount);
  EXPECT_EQ(counts, expected);
  // 1070 terms less the one with a null constant, which the lookup below pins down by name.
  EXPECT_EQ(constants, 1069u);
  const TermEntry* warren = TermCatalogue::Find("Units/WarrenlingDescription");
  ASSERT_NE(warren, nullptr);
  EXPECT_EQ(warren->constant, nullptr);
}

TEST_F(TermCatalogueTest, OddNamesReadTheirOwnKeys) {
  struct Case {
    std::string (*accessor)();
    const char* key;
  };
  // Accessor names replace blanks and hyphens by underscores while keys keep them. Other rows
  // differ from a neighbour in little more than case, such as BeastOfVrasmoth and
  // BeastofVrasmothDescription, and must not be unified.
  const Case cases[] = {
      {&TranslatedTerm::Common::Bot_Match, "Common/Bot Match"},
      {&TranslatedTerm::Common::BotMatchDescription, "Common/BotMatchDescription"},
      {&TranslatedTerm::Common::Ok, "Common/Ok"},
      {&TranslatedTerm::Common::Okay, "Common/Okay"},
      {&TranslatedTerm::Units::Herdcaller_ShamanDescription, "Units/Herdcaller-ShamanDescription"},
      {&TranslatedTerm::Units::Herdcaller_ShamanFlavorName, "Units/Herdcaller-ShamanFlavorName"},
      {&TranslatedTerm::Units::Lord_VaelorinonFlavorName, "Units/Lord-VaelorinonFlavorName"},
      {&TranslatedTerm::Units::Lord_VaelorinonSkarrethDescription, "Units/Lord-VaelorinonSkarrethDescription"},
      {&TranslatedTerm::Units::HerdcallerShaman, "Units/HerdcallerShaman"},
      {&TranslatedTerm::Units::BeastOfVrasmoth, "Units/BeastOfVrasmoth"},
      {&TranslatedTerm::Units::BeastofVrasmothDescription, "Units/BeastofVrasmothDescription"},
      {&TranslatedTerm::Units::Grubbins, "Units/Grubbins"},
      {&TranslatedTerm::Units::WarrenlingDescription, "Units/WarrenlingDescription"},
      {&TranslatedTerm::Ultimates::UltNameWhiskerfangSwarm, "Ultimates/UltNameWhiskerfangSwarm"},
      {&TranslatedTerm::Global_Buffs::GBNameBrasq, "Global Buffs/GBNameBrasq"},
      {&TranslatedTerm::Global_Buffs::CBWyldan, "Global Buffs/CBWyldan"},
      {&TranslatedTerm::Tutorial::imanewbie, "Tutorial/imanewbie"},
      {&TranslatedTerm::Tutorial::battleSpeakWelcome, "Tutorial/battleSpeakWelcome"},
      {&TranslatedTerm::Battle::DPS, "Battle/DPS"},
      {&TranslatedTerm::QuestsAndBattlepass::QuestNameHammertime, "QuestsAndBattlepass/QuestNameHammertime"},
      {&TranslatedTerm::QuestsAndBattlepass::QuestDesHammerTime, "QuestsAndBattlepass/QuestDesHammerTime"},
      {&TranslatedTerm::Achievements::GorvakkFighter, "Achievements/GorvakkFighter"},
      {&TranslatedTerm::Achievements::MurkhollowFighter, "Achievements/MurkhollowFighter"},
      {&TranslatedTerm::Achievements::AGoodTeamDescriptionGOLD, "Achievements/AGoodTeamDescriptionGOLD"},
      {&TranslatedTerm::Synergies::CindervolksSynergyName, "Synergies/CindervolksSynergyName"},
      {&TranslatedTerm::Captains::LordVaelorinTrait1Name, "Captains/LordVaelorinTrait1Name"},
  };
  // "Marked" is current here, so Bot_Match has to return "M:Common/Bot Match"; an accessor wired
  // to a neighbouring key would name that key instead.
  for (const auto& c : cases) EXPECT_EQ(c.accessor(), std::string("M:") + c.key);

  // The constants hold the keys themselves, so no language plays a part in these checks.
  EXPECT_STREQ(ScriptTerms::Common::Bot_Match, "Common/Bot Match");
  EXPECT_STREQ(ScriptTerms::Global_Buffs::CBBrasq, "Global Buffs/CBBrasq");
  EXPECT_STREQ(ScriptTerms::Units::Herdcaller_ShamanDescription, "Units/Herdcaller-ShamanDescription");
  EXPECT_STREQ(ScriptTerms::Battle::Armor, "Battle/Armor");
}

TEST_F(TermCatalogueTest, EveryAccessorReadsItsKeyAnewAfterEachLanguageChange) {
  auto& loc = engine::Localization::Instance();
  // Switching language inside the loop catches an accessor that keeps its first text: it would
  // still answer "M:" after the change to "Other". "Empty" shows that a missing term is not
  // borrowed from the languages still loaded.
  for (const auto& e : TermCatalogue::Entries()) {
    ASSERT_TRUE(loc.SetCurrentLanguage("Marked"));
    EXPECT_EQ(e.accessor(), std::string("M:") + e.key);
    ASSERT_TRUE(loc.SetCurrentLanguage("Other"));
    EXPECT_EQ(e.accessor(), std::string("O:") + e.key);
    ASSERT_TRUE(loc.SetCurrentLanguage("Empty"));
    EXPECT_EQ(e.accessor(), "TERM NOT FOUND") << e.key;
  }
}

TEST_F(TermCatalogueTest, LookalikeKeysOutsideTheCatalogueAreNotFound) {
  const char* lookalikes[] = {
      "Global_Buffs/GBNameBrasq",           // underscore instead of the blank
      "Common/Bot_Match",                   // the accessor's name is not the key
      "Achievements/GorvakkFighterHeader",  // title term without "Header"
      "Achievements/MurkhollowFighterHeader",
      "Ultimates/UltNameWarrenling",  // its ultimate lives under another stem
      "Units/BeastofVrasmoth",        // case differs in one letter
      "QuestsAndBattlepass/QuestNameHammerTime",
      "Tutorial/ImANewbie",
  };
  for (const char* key : lookalikes) {
    // Both are asked because Lookup does not consult the table. The marked languages are built
    // from the table, so a key absent there has no text either.
    EXPECT_EQ(TermCatalogue::Find(key), nullptr) << key;
    EXPECT_EQ(TermCatalogue::Lookup(key), "TERM NOT FOUND") << key;
  }
}

TEST_F(TermCatalogueTest, AccessorsPrepareRightToLeftTextKeepingDigits) {
  auto& loc = engine::Localization::Instance();
  // Loaded next to the marked languages and removed with them when the fixture is destroyed.
  ASSERT_TRUE(loc.LoadLanguageText(R"({"language":"Hebrew","rightToLeft":true,"terms":{
      "Battle/Armor":"שריון 12","Synergies/SynergyHalvaren":"קבל [VAL] שריון"}})",
                                   "hebrew"));
  ASSERT_TRUE(loc.SetCurrentLanguage("Hebrew"));
  // The letters come out reversed and the word order is turned round, but the number stays "12",
  // not "21".
  EXPECT_EQ(TranslatedTerm::Battle::Armor(), "12 ןוירש");
  // The placeholder survives the reordering, so callers can still fill it in.
  EXPECT_EQ(TranslatedTerm::Synergies::SynergyHalvaren(), "ןוירש [VAL] לבק");
  // The Hebrew text has just two terms; "Marked" and "Other" are still loaded but must not fill
  // the gap.
  EXPECT_EQ(TranslatedTerm::Battle::Mana(), "TERM NOT FOUND");
}

TEST(ShippedTranslations, EnglishHasEveryTermAndNoOtherKeys) {
  // A separate instance, so loading the shipped files leaves the shared one used by the accessors
  // alone.
  engine::Localization loc;
  ASSERT_EQ(loc.LoadFolder(SourceDir() + "/content/localization"), 2);
  ASSERT_TRUE(loc.SetCurrentLanguage("English"));
  EXPECT_EQ(loc.CurrentLanguageCode(), "en");
  for (const auto& e : TermCatalogue::Entries()) {
    ASSERT_TRUE(loc.HasTerm(e.key, "English")) << e.key;
    // HasTerm alone would not tell a blank text from a real one.
    EXPECT_NE(loc.GetTranslation(e.key), "") << e.key;
  }
  EXPECT_NE(loc.GetTranslation("Synergies/SynergyHalvaren").find("[VAL]"), std::string::npos);
}

TEST(ShippedTranslations, EveryTranslatedKeyIsACatalogueTerm) {
  // Reads the raw files: a misspelt key in a translation would otherwise just never show.
  for (const char* file : {"english.json", "german.json"}) {
    std::string error;
    std::FILE* f = std::fopen((SourceDir() + "/content/localization/" + file).c_str(), "rb");
    // Leaves the test before fread and fclose could be handed a null file.
    ASSERT_NE(f, nullptr) << file;
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    engine::Json root = engine::Json::Parse(text, &error);
    ASSERT_TRUE(root["terms"].IsObject()) << file << ": " << error;
    // Checks one direction: a translation may leave terms out, but a key it does have must be in
    // the table and carry a string.
    for (const auto& [key, value] : root["terms"].Members()) {
      EXPECT_NE(TermCatalogue::Find(key), nullptr) << file << ": " << key;
      EXPECT_TRUE(value.IsString()) << file << ": " << key;
    }
  }
}

}  // namespace
}  // namespace Skarnvald
