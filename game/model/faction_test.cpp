/*
 * Checks factions against one expected table of number, text and alliance, then probes inputs
 * outside it: texts that nearly match and numbers that no faction has.
 */
#include "game/model/faction.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

using F = Faction::Type;
using A = Alliance::Type;

// Value, server text and alliance of every faction.
const struct {
  F faction;
  const char* text;
  A alliance;
} kFactions[] = {
    {F::GRAVHORN, "gravhorn", A::CHAOS},
    {F::MORVESSA, "morvessa", A::ORDER},
    {F::CINDERVOLKS, "cindervolks", A::ORDER},
    {F::MARAVESH_UNDERSAL, "maravesh_undersal", A::ORDER},
    {F::BRASSHOLTS, "brassholts", A::ORDER},
    {F::DRAGGOTH, "draggoth", A::CHAOS},
    {F::VRASMOTH, "vrasmoth", A::CHAOS},
    {F::ZOLCARI, "zolcari", A::ORDER},
    {F::KREVVIN, "krevvin", A::CHAOS},
    {F::VESSALINE, "vessaline", A::CHAOS},
    {F::HALVAREN_ETERNALS, "halvaren_eternals", A::ORDER},
    {F::FERROWYN, "ferrowyn", A::ORDER},
    {F::ULVEXIS, "ulvexis", A::CHAOS},
};

TEST(FactionTest, EveryFactionHasItsTextAndAlliance) {
  // The counter requires the rows to run from 1 without gaps. This matters because GetAlliance
  // indexes by that number, so a shifted enum value would pick a neighbour's alliance.
  int value = 1;
  for (const auto& row : kFactions) {
    EXPECT_EQ(static_cast<int>(row.faction), value++);
    EXPECT_EQ(Faction::GetTypeFromString(row.text), row.faction) << row.text;
    EXPECT_EQ(Faction::GetString(row.faction), row.text);
    EXPECT_EQ(Faction::GetAlliance(row.faction), row.alliance) << row.text;
  }
}

TEST(FactionTest, TextMapIsCaseSensitive) {
  // Covers wrong case, a missing second word, a trailing space and a space in place of the
  // underscore.
  for (const char* text : {"Halvaren_Eternals", "GRAVHORN", "halvaren", "", "gravhorn ", "halvaren eternals"}) {
    EXPECT_EQ(Faction::GetTypeFromString(text), F::NONE) << '"' << text << '"';
  }
}

TEST(FactionTest, AllianceOutsideTheFactionsIsNone) {
  // 0 is NONE's own entry, 14 is the first number past the array, and -1 tests the lower bound.
  for (int value : {0, 14, -1, 100}) EXPECT_EQ(Faction::GetAlliance(static_cast<F>(value)), A::NONE) << value;
}

TEST(FactionTest, NamesAreTheDeclaredNames) {
  EXPECT_EQ(Faction::GetName(F::MARAVESH_UNDERSAL), "MARAVESH_UNDERSAL");
  EXPECT_EQ(Faction::GetName(static_cast<F>(14)), "");
}

}  // namespace
}  // namespace Skarnvald
