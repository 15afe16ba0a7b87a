/*
 * Checks that class texts convert both ways and that near misses are rejected.
 */
#include "game/model/class.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

using C = Class::Type;

TEST(ClassTest, EveryClassHasItsText) {
  const struct {
    C value;
    const char* text;
  } rows[] = {
      {C::ASSASSIN, "assassin"}, {C::BERZERKER, "berzerker"},   {C::DEATH_WARDEN, "death_warden"},
      {C::FIGHTER, "fighter"},   {C::GENERAL, "general"},       {C::GUARD, "guard"},
      {C::HUNTER, "hunter"},     {C::PRIEST, "priest"},         {C::SHAMAN, "shaman"},
      {C::SWARM, "swarm"},       {C::DRUMBELLOW, "drumbellow"}, {C::WARLOCK, "warlock"},
      {C::WIZARD, "wizard"},
  };
  // Counting up from 1 along the rows pins the enum's numbers, so reordering the declarations
  // fails here even if every text still matches.
  int value = 1;
  for (const auto& row : rows) {
    EXPECT_EQ(static_cast<int>(row.value), value++);
    EXPECT_EQ(Class::GetTypeFromString(row.text), row.value) << row.text;
    EXPECT_EQ(Class::GetString(row.value), row.text);
  }
}

TEST(ClassTest, OtherTextsAreNone) {
  // Includes a capital, a space or nothing in place of the underscore, and "berserker", which
  // differs from the accepted "berzerker" by one letter.
  for (const char* text : {"Wizard", "death warden", "deathwarden", "", "berserker", "order_hunter"}) {
    EXPECT_EQ(Class::GetTypeFromString(text), C::NONE) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace Skarnvald
