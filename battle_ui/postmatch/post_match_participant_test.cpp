/*
 * Checks the row's two static helpers, the synergy count and the win-loss text, against tables of
 * cases; neither needs a page or a row object.
 */
#include "battle_ui/postmatch/post_match_participant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_ui/testdata/battle_ui_fixture.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;
using Tally = PostMatchParticipant::Tally;

TEST(PostMatchParticipantCountTest, EachUnitTypeCountsOnceFactionsAndClassesInTheOrderOfTheirFirstCount) {
  struct Case {
    const char* name;
    UnitList roster;
    Tally factions, classes;
  };
  const auto unit = testing::MakeUnit;
  // In the third case the ids are 7, 2, 3, 2. Morvessa gets 2 from units 7 and 3, and the last
  // unit is skipped as a copy. Fighter also reaches 2, from units 2 and 3, and stands before Guard
  // because unit 2 had already counted it.
  const std::vector<Case> cases = {
      {"empty roster", {}, {}, {}},
      {"three copies of one type count once",
       {unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}), unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}),
        unit(1, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER})},
       {{ST::FACTION_HALVAREN, 1}},
       {{ST::CLASS_FIGHTER, 1}}},
      {"order of first count, not of type number",
       {unit(7, ST::FACTION_MORVESSA, {ST::CLASS_PRIEST}), unit(2, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}),
        unit(3, ST::FACTION_MORVESSA, {ST::CLASS_GUARD, ST::CLASS_FIGHTER}), unit(2, ST::FACTION_HALVAREN, {})},
       {{ST::FACTION_MORVESSA, 2}, {ST::FACTION_HALVAREN, 1}},
       {{ST::CLASS_PRIEST, 1}, {ST::CLASS_FIGHTER, 2}, {ST::CLASS_GUARD, 1}}},
      {"a later copy of a type adds nothing, even with other synergies",
       {unit(4, ST::FACTION_HALVAREN, {ST::CLASS_FIGHTER}), unit(4, ST::FACTION_MORVESSA, {ST::CLASS_GUARD})},
       {{ST::FACTION_HALVAREN, 1}},
       {{ST::CLASS_FIGHTER, 1}}},
      {"missing entries are skipped", {nullptr, unit(5, ST::FACTION_HALVAREN, {})}, {{ST::FACTION_HALVAREN, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostMatchParticipant::SynergyTallies t = PostMatchParticipant::CountSynergies(c.roster);
    // The tallies are lists of pairs, so this comparison checks the order as well as the counts.
    EXPECT_EQ(t.factions, c.factions);
    EXPECT_EQ(t.classes, c.classes);
  }
}

TEST(PostMatchParticipantTextTest, WinsAndLossesAreJoinedByADash) {
  // The zero cases make sure that a side without wins or losses is still written out.
  const struct {
    int won, lost;
    const char* text;
  } cases[] = {{7, 3, "7-3"}, {0, 0, "0-0"}, {12, 0, "12-0"}, {0, 15, "0-15"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PostMatchParticipant::WinLossText(c.won, c.lost), c.text);
  }
}

}  // namespace
}  // namespace Skarnvald
