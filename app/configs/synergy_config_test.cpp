#include "app/configs/synergy_config.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using IC = Synergy::SynergyIndicatorColor;

std::shared_ptr<Synergy> Make(ST type, bool faction) {
  auto s = std::make_shared<Synergy>();
  s->Type = type;
  s->IsFactionSynergy = faction;
  return s;
}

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

TEST(SynergyConfigTest, LookupsBeforeSetupFindNothing) {
  SynergyConfig c = ConfigWithSprites();
  EXPECT_EQ(c.GetSynergy(ST::FACTION_HALVAREN), nullptr);
  EXPECT_EQ(c.GetFactionSynergy(Faction::Type::HALVAREN_ETERNALS), nullptr);
  EXPECT_TRUE(c.GetAllFactionSynergies().empty());
  EXPECT_TRUE(c.GetAllClassSynergies().empty());
}

TEST(SynergyConfigTest, SetupWritesArtIntoTheCatalogueRecordsAndRebuildsTheSet) {
  SynergyConfig c = ConfigWithSprites();
  auto halvaren = Make(ST::FACTION_HALVAREN, true);
  auto hunterChaos = Make(ST::CLASS_HUNTER_CHAOS, false);
  c.Setup({halvaren, hunterChaos, nullptr});
  EXPECT_EQ(halvaren->SpriteIcon, "halvaren");
  EXPECT_EQ(halvaren->IndicatorColor, IC::GOLDEN);
  EXPECT_EQ(hunterChaos->SpriteIcon, "hunter");
  EXPECT_EQ(hunterChaos->IndicatorColor, IC::ORANGE);
  EXPECT_EQ(c.GetFactionSynergy(Faction::Type::HALVAREN_ETERNALS), halvaren);
  EXPECT_EQ(c.GetClassSynergy(Class::Type::HUNTER, Alliance::Type::DEATH), hunterChaos);
  // The server left out the order hunters: their look-ups give none.
  EXPECT_EQ(c.GetClassSynergy(Class::Type::HUNTER, Alliance::Type::ORDER), nullptr);
  ASSERT_EQ(c.GetAllFactionSynergies().size(), 1u);
  ASSERT_EQ(c.GetAllClassSynergies().size(), 1u);

  c.Setup({Make(ST::CLASS_WIZARD, false)});
  EXPECT_EQ(c.GetSynergy(ST::FACTION_HALVAREN), nullptr);
  EXPECT_EQ(c.GetAllClassSynergies().size(), 1u);
}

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
  EXPECT_EQ(SynergyConfig::GetFactionSynergyType(static_cast<Faction::Type>(14)), ST::NONE);
}

TEST(SynergyConfigTest, ArtFallbacks) {
  SynergyConfig c = ConfigWithSprites();
  EXPECT_EQ(c.GetSpriteFromType(ST::CLASS_ASSASSIN_ORDER), "assassin");
  EXPECT_EQ(c.GetSpriteFromType(ST::CLASS_ASSASSIN_CHAOS), "assassin");
  EXPECT_EQ(c.GetSpriteFromType(ST::NONE), "");
  EXPECT_EQ(c.GetSpriteFromType(static_cast<ST>(29)), "");
  EXPECT_EQ(SynergyConfig::GetColorFromSynergyType(ST::FACTION_ULVEXIS), IC::VIOLET);
  EXPECT_EQ(SynergyConfig::GetColorFromSynergyType(static_cast<ST>(-1)), IC::EMPTY);

  using TR = Synergy::SynergyTierRequirementsType;
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, TR::ONE_BAR), "g1");
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, TR::FOUR_BARS), "g4");
  EXPECT_EQ(c.GetIndicatorSprite(IC::EMPTY, TR::TWO_BARS), "e2");
  EXPECT_EQ(c.GetIndicatorSprite(static_cast<IC>(77), TR::THREE_BARS), "e3");
  // A tier read without "amount" holds 0: no bar, no out-of-range read.
  EXPECT_EQ(c.GetIndicatorSprite(IC::GOLDEN, static_cast<TR>(0)), "");
}

}  // namespace
}  // namespace Skarnvald
