/*
 * Checks the text look-up, the tier arithmetic and the faction and class mappings of Synergy
 * against written-out expectations. Short JSON texts go through Read, which parses them and calls
 * SynergyFromToken, and Needs reduces the tiers to plain integers for comparison. The list test
 * reads a fixture reply instead. Loops stream the current case into the failure message, since
 * every pass reports the same line.
 */
#include "game/model/synergy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

using S = Synergy::SynergyType;
using R = Synergy::SynergyTierRequirementsType;

Synergy Read(const std::string& text) { return Synergy::SynergyFromToken(engine::Json::Parse(text)); }

// Dereferences Tiers without a check, so the synergy must have been read with a "tiers" array. A
// tier without an amount shows up as 0.
std::vector<int> Needs(const Synergy& s) {
  std::vector<int> out;
  for (const auto& tier : *s.Tiers) out.push_back(static_cast<int>(tier.TierRequirements));
  return out;
}

TEST(SynergyTest, EveryTypeAcceptsBothTextsInAnyCase) {
  const struct {
    S type;
    const char* shortText;
    const char* assetText;
  } rows[] = {
      {S::FACTION_HALVAREN, "halvaren", "halvarensynergy"},
      {S::FACTION_MARAVESH, "maravesh", "maraveshsynergy"},
      {S::FACTION_CINDERVOLKS, "cindervolks", "cindervolksynergy"},
      {S::FACTION_BRASSHOLTS, "brassholts", "brassholtsynergy"},
      {S::FACTION_MORVESSA, "morvessa", "morvessasynergy"},
      {S::FACTION_ZOLCARI, "zolcari", "zolcarisynergy"},
      {S::FACTION_FERROWYN, "ferrowyn", "ferrowynsynergy"},
      {S::FACTION_GRAVHORN, "gravhorn", "gravhornsynergy"},
      {S::FACTION_DRAGGOTH, "draggoth", "draggothsynergy"},
      {S::FACTION_VRASMOTH, "vrasmoth", "vrasmothsynergy"},
      {S::FACTION_KREVVIN, "krevvin", "krevvinsynergy"},
      {S::FACTION_VESSALINE, "vessaline", "vessalinesynergy"},
      {S::FACTION_ULVEXIS, "ulvexis", "ulvexissynergy"},
      {S::CLASS_ASSASSIN_ORDER, "order_assassin", "orderassassinsynergy"},
      {S::CLASS_ASSASSIN_CHAOS, "chaos_assassin", "chaosassassinsynergy"},
      {S::CLASS_BERZERKER, "chaos_berzerker", "chaosberzerkersynergy"},
      {S::CLASS_DEATH_WARDEN, "chaos_death_warden", "chaosdeathwardensynergy"},
      {S::CLASS_FIGHTER, "order_fighter", "orderfightersynergy"},
      {S::CLASS_GENERAL, "order_general", "ordergeneralsynergy"},
      {S::CLASS_GUARD, "order_guard", "orderguardsynergy"},
      {S::CLASS_HUNTER_ORDER, "order_hunter", "orderhuntersynergy"},
      {S::CLASS_HUNTER_CHAOS, "chaos_hunter", "chaoshuntersynergy"},
      {S::CLASS_PRIEST, "order_priest", "orderpriestsynergy"},
      {S::CLASS_SHAMAN, "chaos_shaman", "chaosshamansynergy"},
      {S::CLASS_SWARM, "chaos_swarm", "chaosswarmsynergy"},
      {S::CLASS_DRUMBELLOW, "chaos_drumbellow", "chaosdrumbellowsynergy"},
      {S::CLASS_WARLOCK, "chaos_warlock", "chaoswarlocksynergy"},
      {S::CLASS_WIZARD, "order_wizard", "orderwizardsynergy"},
  };
  // The rows follow the enum from 1 to 28, so counting along pins the numeric values and reveals a
  // missing or swapped row. NONE, value 0, has no row.
  int value = 1;
  for (const auto& row : rows) {
    EXPECT_EQ(static_cast<int>(row.type), value++);
    EXPECT_EQ(Synergy::GetTypeFromString(row.shortText), row.type) << row.shortText;
    EXPECT_EQ(Synergy::GetTypeFromString(row.assetText), row.type) << row.assetText;
    // Only the asset text is tried in capitals, as both texts pass through the same lowering.
    std::string upper = row.assetText;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Synergy::GetTypeFromString(upper), row.type) << upper;
  }
  EXPECT_EQ(Synergy::GetTypeFromString("HalvarenSynergy"), S::FACTION_HALVAREN);
  // Near misses: a faction's own name, a class without its alliance prefix, a space in place of
  // the underscore, a prefix that does not belong to the class, and the declared name NONE.
  for (const char* other : {"", "halvaren_eternals", "hunter", "order hunter", "chaos_guard", "NONE"}) {
    EXPECT_EQ(Synergy::GetTypeFromString(other), S::NONE) << '"' << other << '"';
  }
}

// Each case lists the steps and the tier numbers that should remain. The numbers show which tiers
// were dropped, which the steps alone would not.
TEST(SynergyTest, TierStepsAreTheUnitsBeyondTheTierBefore) {
  const struct {
    const char* tiers;
    std::vector<int> needs;
    std::vector<int> indexes;
  } cases[] = {
      // 2, 4, 6, 9: every step kept.
      {R"([{"tier":1,"amount":2},{"tier":2,"amount":4},{"tier":3,"amount":6},{"tier":4,"amount":9}])",
       {2, 2, 2, 3},
       {1, 2, 3, 4}},
      // 1, 6, 8: the step of 5 is dropped, and the next step counts from 6.
      {R"([{"tier":1,"amount":1},{"tier":2,"amount":6},{"tier":3,"amount":8}])", {1, 2}, {1, 3}},
      // 3, 9: the second tier needs 6 and is dropped.
      {R"([{"tier":1,"amount":3},{"tier":2,"amount":9}])", {3}, {1}},
      // A repeated or falling amount is a step of 0 or less: dropped.
      {R"([{"tier":1,"amount":2},{"tier":2,"amount":2},{"tier":3,"amount":1},{"tier":4,"amount":4}])", {2, 3}, {1, 4}},
      // Without "amount" the tier stays with 0 and the running amount does not move.
      {R"([{"tier":1,"amount":2},{"tier":2},{"tier":3,"amount":5}])", {2, 0, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // The case holds only the array, so it is wrapped into a full synergy object here.
    Synergy s = Read(std::string(R"({"type":"zolcari","tiers":)") + c.tiers + "}");
    // Needs and the loop below dereference Tiers, so the test has to stop here if it is absent.
    ASSERT_TRUE(s.Tiers.has_value()) << c.tiers;
    EXPECT_EQ(Needs(s), c.needs) << c.tiers;
    std::vector<int> indexes;
    for (const auto& tier : *s.Tiers) indexes.push_back(tier.TierIndex);
    EXPECT_EQ(indexes, c.indexes) << c.tiers;
  }
}

TEST(SynergyTest, MaxValueSumsTheKeptTiers) {
  // No "tier" keys are given: the index stays 0 and plays no part in the sum.
  EXPECT_EQ(
      Read(R"({"tiers":[{"amount":2,"effect":10},{"amount":4,"effect":20},{"amount":6,"effect":30}]})").GetMaxValue(),
      60);
  // The dropped tier's effect does not count.
  EXPECT_EQ(
      Read(R"({"tiers":[{"amount":1,"effect":10},{"amount":6,"effect":500},{"amount":8,"effect":30}]})").GetMaxValue(),
      40);
  // An empty array and a missing key both sum to 0, but only the first leaves Tiers present.
  Synergy empty = Read(R"({"type":"zolcari","tiers":[]})");
  ASSERT_TRUE(empty.Tiers.has_value());
  EXPECT_TRUE(empty.Tiers->empty());
  EXPECT_EQ(empty.GetMaxValue(), 0);
  Synergy none = Read(R"({"type":"zolcari"})");
  EXPECT_FALSE(none.Tiers.has_value());
  EXPECT_EQ(none.GetMaxValue(), 0);
}

TEST(SynergyTest, FactionAndClassKeys) {
  // Null for "tiers" and "classes" must read like missing keys, not like empty lists.
  Synergy faction = Read(R"({"type":"halvaren","faction":"halvaren_eternals","tiers":null,"classes":null})");
  EXPECT_TRUE(faction.IsFactionSynergy);
  EXPECT_EQ(faction.FactionType, Faction::Type::HALVAREN_ETERNALS);
  EXPECT_FALSE(faction.Tiers.has_value());
  EXPECT_FALSE(faction.ClassTypes.has_value());

  // Faction names are matched with their case, unlike synergy types, so the capitals give NONE.
  // The flag is still set because the key was there.
  Synergy unknownFaction = Read(R"({"faction":"Halvaren_Eternals"})");
  EXPECT_TRUE(unknownFaction.IsFactionSynergy);
  EXPECT_EQ(unknownFaction.FactionType, Faction::Type::NONE);

  Synergy cls = Read(R"({"type":"order_hunter","faction":null,"classes":["hunter",null,"guard","Wizard"]})");
  EXPECT_FALSE(cls.IsFactionSynergy);
  EXPECT_EQ(cls.Type, S::CLASS_HUNTER_ORDER);
  ASSERT_TRUE(cls.ClassTypes.has_value());
  // Four elements give three entries: null is skipped, while "Wizard" with its capital is not
  // recognised and stays as NONE.
  EXPECT_EQ(*cls.ClassTypes, (std::vector<Class::Type>{Class::Type::HUNTER, Class::Type::GUARD, Class::Type::NONE}));
}

TEST(SynergyTest, ListSkipsNullAndEmptyElements) {
  engine::Json reply = testing::LoadFixture("get_units.json");
  auto list = Synergy::SynergiesFromToken(reply["data"]["synergies"]);
  // Stops on a wrong count, because the lines below index the list up to 2.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Type, S::FACTION_HALVAREN);
  EXPECT_EQ(list[0].GetMaxValue(), 105);
  EXPECT_EQ(list[1].Type, S::CLASS_HUNTER_ORDER);
  // Steps 1 and 2 stand for amounts 1 and 3 when no tier was dropped between them.
  EXPECT_EQ(Needs(list[1]), (std::vector<int>{1, 2}));
  EXPECT_EQ(list[2].Type, S::CLASS_WARLOCK);
  // A parsed null and a default Json both count as a list without elements.
  EXPECT_TRUE(Synergy::SynergiesFromToken(engine::Json::Parse("null")).empty());
  EXPECT_TRUE(Synergy::SynergiesFromToken(engine::Json()).empty());
}

TEST(SynergyTest, FactionSynergyOfEveryFaction) {
  using F = Faction::Type;
  // Listed in order of faction value, which differs from the order of the synergy values, so a
  // plain cast between the two enums would fail here. The last two rows step outside the table on
  // either side.
  const std::pair<F, S> rows[] = {
      {F::GRAVHORN, S::FACTION_GRAVHORN},
      {F::MORVESSA, S::FACTION_MORVESSA},
      {F::CINDERVOLKS, S::FACTION_CINDERVOLKS},
      {F::MARAVESH_UNDERSAL, S::FACTION_MARAVESH},
      {F::BRASSHOLTS, S::FACTION_BRASSHOLTS},
      {F::DRAGGOTH, S::FACTION_DRAGGOTH},
      {F::VRASMOTH, S::FACTION_VRASMOTH},
      {F::ZOLCARI, S::FACTION_ZOLCARI},
      {F::KREVVIN, S::FACTION_KREVVIN},
      {F::VESSALINE, S::FACTION_VESSALINE},
      {F::HALVAREN_ETERNALS, S::FACTION_HALVAREN},
      {F::FERROWYN, S::FACTION_FERROWYN},
      {F::ULVEXIS, S::FACTION_ULVEXIS},
      {F::NONE, S::NONE},
      {static_cast<F>(14), S::NONE},
      {static_cast<F>(-3), S::NONE},
  };
  for (const auto& [faction, synergy] : rows) {
    EXPECT_EQ(Synergy::GetFactionSynergyType(faction), synergy) << static_cast<int>(faction);
  }
}

TEST(SynergyTest, ClassSynergyDependsOnAllianceOnlyForAssassinsAndHunters) {
  using C = Class::Type;
  using A = Alliance::Type;
  EXPECT_EQ(Synergy::GetClassSynergyType(C::ASSASSIN, A::ORDER), S::CLASS_ASSASSIN_ORDER);
  EXPECT_EQ(Synergy::GetClassSynergyType(C::ASSASSIN, A::CHAOS), S::CLASS_ASSASSIN_CHAOS);
  // A missing alliance falls to the chaos side, as does DEATH for the hunter below; only ORDER
  // selects the order synergy.
  EXPECT_EQ(Synergy::GetClassSynergyType(C::ASSASSIN, A::NONE), S::CLASS_ASSASSIN_CHAOS);
  EXPECT_EQ(Synergy::GetClassSynergyType(C::HUNTER, A::ORDER), S::CLASS_HUNTER_ORDER);
  EXPECT_EQ(Synergy::GetClassSynergyType(C::HUNTER, A::DEATH), S::CLASS_HUNTER_CHAOS);
  // A guard of the chaos alliance and a warlock of the order one keep their single synergy,
  // although its text carries the other alliance's prefix.
  EXPECT_EQ(Synergy::GetClassSynergyType(C::GUARD, A::CHAOS), S::CLASS_GUARD);
  EXPECT_EQ(Synergy::GetClassSynergyType(C::WARLOCK, A::ORDER), S::CLASS_WARLOCK);
  EXPECT_EQ(Synergy::GetClassSynergyType(C::NONE, A::ORDER), S::NONE);
  // The value 40 names no class, yet it must leave NONE in the middle so that the results stay
  // aligned with the input.
  EXPECT_EQ(Synergy::GetClassSynergyTypes({C::WIZARD, static_cast<C>(40), C::BERZERKER}, A::ORDER),
            (std::vector<S>{S::CLASS_WIZARD, S::NONE, S::CLASS_BERZERKER}));
}

}  // namespace
}  // namespace Skarnvald
