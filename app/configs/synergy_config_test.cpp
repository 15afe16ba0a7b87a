/*
 * Checks how the synergy set and its art are built, looked up and reloaded. Small hand-made
 * configs with short sprite names make a wrong mapping visible as a wrong string, while one test
 * reads the real content asset and looks for the picture files on disk. Records made by Make go
 * into Setup as shared pointers, so the tests hold the same objects as the config and can read the
 * icon and colour written into them. Setup and Read are run in both orders, since art may arrive
 * before or after the catalogue.
 */
#include "app/configs/synergy_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using IC = Synergy::SynergyIndicatorColor;

// Fills in just the type and the faction flag. Icon and colour keep their defaults, so what a test
// later finds there was written by the config.
std::shared_ptr<Synergy> Make(ST type, bool faction) {
  auto s = std::make_shared<Synergy>();
  s->Type = type;
  s->IsFactionSynergy = faction;
  return s;
}

// Golden is the one colour with bars of its own here; a look-up in another colour has to fall back
// to the "e" names. Faction and class sprites not named stay "".
SynergyConfig ConfigWithSprites() {
  SynergyConfig c;
  c.spriteFactionHalvaren = "halvaren";
  c.spriteFactionGravhorn = "gravhorn";
  c.spriteClassAssassin = "assassin";
  c.spriteClassHunter = "hunter";
  c.spriteClassWizard = "wizard";
  c.spriteIndicators[IC::GOLDEN] = {"g1", "g2", "g3", "g4"};
  c.spriteIndicatorsEmpty = {"e1", "e2", "e3", "e4"};
  return c;
}

// AllSynergies is still an absent optional here, so the look-ups must test for it before
// searching. The sprites are filled in to show that art alone creates no synergies.
TEST(SynergyConfigTest, LookupsBeforeSetupFindNothing) {
  SynergyConfig c = ConfigWithSprites();
  EXPECT_EQ(c.GetSynergy(ST::FACTION_HALVAREN), nullptr);
  EXPECT_EQ(c.GetFactionSynergy(Faction::Type::HALVAREN_ETERNALS), nullptr);
  EXPECT_TRUE(c.GetAllFactionSynergies().empty());
  EXPECT_TRUE(c.GetAllClassSynergies().empty());
}

// Covers both halves of Setup: it writes into the records passed in, and it replaces the earlier
// set instead of adding to it.
TEST(SynergyConfigTest, SetupWritesArtIntoTheCatalogueRecordsAndRebuildsTheSet) {
  SynergyConfig c = ConfigWithSprites();
  auto halvaren = Make(ST::FACTION_HALVAREN, true);
  auto hunterChaos = Make(ST::CLASS_HUNTER_CHAOS, false);
  // The null entry must be skipped: it gets no place in the set, as the two size checks of 1 below
  // show.
  c.Setup({halvaren, hunterChaos, nullptr});
  EXPECT_EQ(halvaren->SpriteIcon, "halvaren");
  EXPECT_EQ(halvaren->IndicatorColor, IC::GOLDEN);
  EXPECT_EQ(hunterChaos->SpriteIcon, "hunter");
  EXPECT_EQ(hunterChaos->IndicatorColor, IC::ORANGE);
  EXPECT_EQ(c.GetFactionSynergy(Faction::Type::HALVAREN_ETERNALS), halvaren);
  // DEATH is neither ORDER nor CHAOS, yet it reaches the chaos hunters: for the split classes, an
  // alliance other than ORDER counts as chaos.
  EXPECT_EQ(c.GetClassSynergy(Class::Type::HUNTER, Alliance::Type::DEATH), hunterChaos);
  // The server left out the order hunters: their look-ups give none.
  EXPECT_EQ(c.GetClassSynergy(Class::Type::HUNTER, Alliance::Type::ORDER), nullptr);
  ASSERT_EQ(c.GetAllFactionSynergies().size(), 1u);
  ASSERT_EQ(c.GetAllClassSynergies().size(), 1u);

  // The second catalogue has no factions, so Halvaren must be gone, and the class count stays 1
  // because the wizard replaces the hunter. Merging would leave 2.
  c.Setup({Make(ST::CLASS_WIZARD, false)});
  EXPECT_EQ(c.GetSynergy(ST::FACTION_HALVAREN), nullptr);
  EXPECT_EQ(c.GetAllClassSynergies().size(), 1u);
}

// The alliance matters just for the assassin and hunter, which have an order and a chaos synergy;
// the wizard gives the same type whatever the side. NONE and the out-of-range class 99 both map to
// ST::NONE.
TEST(SynergyConfigTest, FactionAndClassMappings) {
  struct Case {
    Class::Type cls;
    Alliance::Type alliance;
    ST expected;
  } cases[] = {
      {Class::Type::ASSASSIN, Alliance::Type::DEATH, ST::CLASS_ASSASSIN_CHAOS},
      {Class::Type::ASSASSIN, Alliance::Type::ORDER, ST::CLASS_ASSASSIN_ORDER},
      {Class::Type::HUNTER, Alliance::Type::ORDER, ST::CLASS_HUNTER_ORDER},
      {Class::Type::HUNTER, Alliance::Type::NONE, ST::CLASS_HUNTER_CHAOS},
      {Class::Type::WIZARD, Alliance::Type::CHAOS, ST::CLASS_WIZARD},
      {Class::Type::NONE, Alliance::Type::ORDER, ST::NONE},
      {static_cast<Class::Type>(99), Alliance::Type::ORDER, ST::NONE},
  };
  for (const Case& k : cases)
    EXPECT_EQ(SynergyConfig::GetClassSynergyType(k.cls, k.alliance), k.expected) << static_cast<int>(k.cls);
  EXPECT_EQ(SynergyConfig::GetFactionSynergyType(Faction::Type::HALVAREN_ETERNALS), ST::FACTION_HALVAREN);
  EXPECT_EQ(SynergyConfig::GetFactionSynergyType(Faction::Type::GRAVHORN), ST::FACTION_GRAVHORN);
  // A number that is no faction value must give NONE rather than a neighbouring synergy.
  EXPECT_EQ(SynergyConfig::GetFactionSynergyType(static_cast<Faction::Type>(14)), ST::NONE);
}

// Order and chaos variants of a class share one sprite field, and values without art give ""
// instead of failing.
TEST(SynergyConfigTest, ArtFallbacks) {
  SynergyConfig c = ConfigWithSprites();
  EXPECT_EQ(c.GetSpriteFromType(ST::CLASS_ASSASSIN_ORDER), "assassin");
  EXPECT_EQ(c.GetSpriteFromType(ST::CLASS_ASSASSIN_CHAOS), "assassin");
  EXPECT_EQ(c.GetSpriteFromType(ST::NONE), "");
  // 29 is one past the last synergy type, 28.
  EXPECT_EQ(c.GetSpriteFromType(static_cast<ST>(29)), "");
  EXPECT_EQ(SynergyConfig::GetColorFromSynergyType(ST::FACTION_ULVEXIS), IC::VIOLET);
  EXPECT_EQ(SynergyConfig::GetColorFromSynergyType(static_cast<ST>(-1)), IC::EMPTY);

  using TR = Synergy::SynergyTierRequirementsType;
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, TR::ONE_BAR), "g1");
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, TR::FOUR_BARS), "g4");
  EXPECT_EQ(c.GetIndicatorSprite(IC::EMPTY, TR::TWO_BARS), "e2");
  // Colour 77 has no entry in the map, so the empty bars are used; THREE_BARS is tier 3 and picks
  // element 2, "e3".
  EXPECT_EQ(c.GetIndicatorSprite(static_cast<IC>(77), TR::THREE_BARS), "e3");
  // A tier read without "amount" holds 0: no bar, no out-of-range read.
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, static_cast<TR>(0)), "");
}

// Falls back to the working directory when SKV_SOURCE_DIR is not set, so the test then has to be
// run from the source root.
std::filesystem::path ContentRoot() {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  return std::filesystem::path(src ? src : ".") / "content";
}

// A file that can't be opened does not throw here: the stream just gives an empty text to the
// parser.
engine::Json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::Parse(text.str());
}

// Guards the content asset against missing fields, misspelt names and copied entries. Counting
// distinct names finds fallbacks, which would otherwise pass as existing pictures.
TEST(SynergyConfigTest, TheShippedArtGivesEverySynergyAnIconAndEveryColourItsOwnBars) {
  SynergyConfig c;
  engine::LogCapture log;
  // The capture is already in place, so an unknown key or bad value in the asset shows up as an
  // error in the next check. A count of 0 stops the test, as the loops below would then fail for
  // every synergy and colour.
  ASSERT_GT(c.Read(ReadJsonFile(ContentRoot() / "ui" / "synergy_config.json")), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  auto exists = [](const std::string& sprite) {
    return !sprite.empty() && std::filesystem::exists(ContentRoot() / "sprites" / (sprite + ".png"));
  };
  std::set<std::string> icons;
  for (int t = 1; t <= 28; ++t) {
    SCOPED_TRACE(Synergy::GetName(ST(t)));
    const std::string icon = c.GetSpriteFromType(ST(t));
    EXPECT_TRUE(exists(icon)) << icon;
    icons.insert(icon);
  }
  // The two assassin and the two hunter synergies share an icon; the others have their own.
  EXPECT_EQ(icons.size(), 26u);

  using TR = Synergy::SynergyTierRequirementsType;
  std::set<std::string> bars;
  // Colours 0 to 26 include EMPTY, which gives 27 * 4 = 108 distinct bars. A colour missing from
  // the asset would repeat the four empty bars and leave 104.
  for (int color = 0; color <= 26; ++color) {
    for (int tier = 1; tier <= 4; ++tier) {
      SCOPED_TRACE(::testing::Message() << "colour " << color << ", tier " << tier);
      const std::string bar = c.GetIndicatorSprite(IC(color), TR(tier));
      EXPECT_TRUE(exists(bar)) << bar;
      bars.insert(bar);
    }
  }
  EXPECT_EQ(bars.size(), 27u * 4u) << "no colour falls back to the empty bars or another colour's";
}

// Two of the six fields are good. The others each show a different way to fail: wrong kind, too
// few bars, a non-string within an array, and an unknown key.
TEST(SynergyConfigTest, ReadingLeavesOutBadFieldsAndKeepsTheirEarlierValues) {
  SynergyConfig c = ConfigWithSprites();
  engine::LogCapture log;
  const int read = c.Read(engine::Json::Parse(R"({
    "spriteFactionHalvaren": "new/halvaren",
    "spriteClassHunter": 7,
    "spriteIndicatorsGolden": ["a", "b", "c"],
    "spriteIndicatorsBlue": ["b1", "b2", "b3", "b4"],
    "spriteIndicatorsEmpty": ["x1", 2, "x3", "x4"],
    "spriteFactionNowhere": "nowhere"
  })"));
  EXPECT_EQ(read, 2);
  EXPECT_EQ(c.spriteFactionHalvaren, "new/halvaren");
  EXPECT_EQ(c.spriteClassHunter, "hunter");
  using TR = Synergy::SynergyTierRequirementsType;
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, TR::THREE_BARS), "g3");
  EXPECT_EQ(c.GetIndicatorSprite(IC::BLUE, TR::TWO_BARS), "b2");
  // "x1" was valid by itself, but the array is taken whole or not at all, so the 2 behind it keeps
  // "e1" in place.
  EXPECT_EQ(c.GetIndicatorSprite(IC::EMPTY, TR::ONE_BAR), "e1");
  for (const char* key :
       {"spriteClassHunter", "spriteIndicatorsGolden", "spriteIndicatorsEmpty", "spriteFactionNowhere"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(log.Contains(std::string("'") + key + "' left out"));
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);

  // Something other than an object reads nothing and must leave the fields from the earlier read
  // as they are.
  EXPECT_EQ(c.Read(engine::Json::Parse("[1, 2]")), 0);
  EXPECT_TRUE(log.Contains("is not an object"));
  EXPECT_EQ(c.spriteFactionHalvaren, "new/halvaren");
}

// Setup runs first with no art, so the icon is "" until Read passes the new sprites on to the
// records already in the set. The colour comes from the type and needs no art.
TEST(SynergyConfigTest, ArtReadAfterTheCatalogueReachesItsSynergies) {
  SynergyConfig c;
  auto halvaren = Make(ST::FACTION_HALVAREN, true);
  auto hunter = Make(ST::CLASS_HUNTER_ORDER, false);
  c.Setup({halvaren, hunter});
  EXPECT_EQ(halvaren->SpriteIcon, "");
  c.Read(engine::Json::Parse(R"({"spriteFactionHalvaren": "h", "spriteClassHunter": "hu"})"));
  EXPECT_EQ(halvaren->SpriteIcon, "h");
  EXPECT_EQ(hunter->SpriteIcon, "hu");
  EXPECT_EQ(hunter->IndicatorColor, IC::ORANGE);
}

}  // namespace
}  // namespace Skarnvald
