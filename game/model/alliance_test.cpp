/*
 * Checks the text lookups of Alliance in both directions, with near misses that have to end as
 * NONE.
 */
#include "game/model/alliance.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

using A = Alliance::Type;

TEST(AllianceTest, TextMapIsExact) {
  // Other letter case, a leading blank and an extra letter all fail, as nothing is trimmed or
  // folded.
  const struct {
    const char* text;
    A expected;
  } cases[] = {
      {"order", A::ORDER}, {"chaos", A::CHAOS}, {"death", A::DEATH}, {"destruction", A::DESTRUCTION},
      {"ORDER", A::NONE},  {"Chaos", A::NONE},  {"", A::NONE},       {" order", A::NONE},
      {"none", A::NONE},   {"orderx", A::NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(Alliance::GetTypeFromString(c.text), c.expected) << '"' << c.text << '"';
}

TEST(AllianceTest, TextAndNameOfEveryValue) {
  // The round trip catches a row whose text is missing or shared with another type.
  for (A a : {A::ORDER, A::CHAOS, A::DEATH, A::DESTRUCTION}) {
    EXPECT_EQ(Alliance::GetTypeFromString(Alliance::GetString(a)), a);
  }
  EXPECT_EQ(Alliance::GetName(A::DESTRUCTION), "DESTRUCTION");
  EXPECT_EQ(Alliance::GetString(A::NONE), "");
  EXPECT_EQ(Alliance::GetName(static_cast<A>(9)), "");
}

}  // namespace
}  // namespace Skarnvald
