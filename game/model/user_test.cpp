/*
 * Checks that User::UserFromToken fills a profile from a JSON fixture and falls back to default
 * values when the input is unusable.
 */
#include "game/model/user.h"

#include <gtest/gtest.h>

#include "battle/test_fixtures.h"

namespace Skarnvald {
namespace {

TEST(User, ReadsProfileAndNestedRank) {
  User u = User::UserFromToken(testing::LoadFixture("user.json"));
  EXPECT_EQ(u.ID, "u-4711");
  EXPECT_EQ(u.Name, "Ravna");
  EXPECT_EQ(u.Language, "da");
  EXPECT_EQ(u.LocalizationLanguage, "Danish");
  EXPECT_EQ(u.facebookID, "");  // null keeps the default
  EXPECT_EQ(u.firebaseID, "fb-9");
  EXPECT_EQ(u.UserCreated, 1712345678901LL);  // beyond 32 bits
  EXPECT_EQ(u.UserCreatedDate, "2024-04-05");
  EXPECT_EQ(u.Rank, (Rank{58, 10, 1234, 0}));
  EXPECT_EQ(u.AchievementScore, 420);
}

TEST(User, NonObjectTokensGiveEmptyUser) {
  // The fourth text is an object whose rank has the wrong kind, so the nested Rank must fall back
  // by itself; the last does not parse at all.
  for (const char* text : {"null", "[]", "\"x\"", "{\"rank\": 5}", "{bad json"}) {
    User u = User::UserFromToken(engine::Json::Parse(text));
    EXPECT_EQ(u.ID, "") << text;
    EXPECT_EQ(u.Rank, Rank{}) << text;
  }
}

}  // namespace
}  // namespace Skarnvald
