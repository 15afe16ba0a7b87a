/*
 * Runs the status and rename helpers against scripted server replies and compares the results with
 * the session data they read or change. Each test first registers its replies, then starts a call
 * and runs the engine until the callback has stored a value.
 */
#include <gtest/gtest.h>

#include <optional>

#include "online/api_helper.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

class APIHelperNetTest : public testing_env::OnlineNetTest {
 protected:
  // Turns the callback into a return value. If no callback arrives, the expectation fails and the
  // result is empty, which is why callers assert on it before reading it.
  std::optional<APIHelper::GetStatusData> Status() {
    std::optional<APIHelper::GetStatusData> result;
    APIHelper::GetStatus([&](const APIHelper::GetStatusData& d) { result = d; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result;
  }
};

TEST_F(APIHelperNetTest, StatusWithOnlyARankShowsContentExactlyWhenTheRankChanged) {
  Serve(
      R"({"path": "/api/user/get-status", "json": {"data": {"rank": {"points": 40, "rank": 12, "elo_points": 0, "elo_rank": 0}}}})");
  // Equal to the rank served above (40 points, rank 12), so nothing has changed. The later
  // Rank{10, 14, 0, 0} differs from the same reply and makes it count as content.
  DataManager::UserRank(Rank{40, 12, 0, 0});
  auto same = Status();
  ASSERT_TRUE(same && same->rank);
  EXPECT_FALSE(same->unclaimedAchievements);
  EXPECT_FALSE(same->HasContentToShow());
  DataManager::UserRank(Rank{10, 14, 0, 0});
  auto changed = Status();
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->HasContentToShow());
  EXPECT_EQ(RequestsTo("/api/user/get-status").at(0).method, "POST");
}

TEST_F(APIHelperNetTest, StatusCompletesEmptyOnAnErrorReplyAndOnAFailedCall) {
  // The first rule answers once, so the second call falls through to the 500. The error reply
  // carries a rank as well, to show that an error outweighs the data beside it.
  Serve(R"({"path": "/api/user/get-status", "times": 1, "json": {"error": "x", "data": {"rank": {"points": 5}}}},
           {"path": "/api/user/get-status", "status": 500, "body": "down"})");
  auto error = Status();
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->rank);
  EXPECT_FALSE(error->HasContentToShow());
  auto failed = Status();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->rank);
}

TEST_F(APIHelperNetTest, StatusReadsUnclaimedAchievements) {
  Serve(R"({"path": "/api/user/get-status", "json": {"data": {"unclaimed_achievements": [{"type": "big_spender"}]}}})");
  auto status = Status();
  ASSERT_TRUE(status && status->unclaimedAchievements);
  EXPECT_EQ(status->unclaimedAchievements->size(), 1u);
  EXPECT_TRUE(status->HasContentToShow());
}

TEST_F(APIHelperNetTest, SetNameRenamesOnlyOnAPassingReply) {
  // The form field picks the reply: "Bad" gets the error, "Good" the empty data object, which is
  // enough for a rename.
  Serve(R"({"path": "/api/settings/set-name", "form": {"name": "Bad"}, "json": {"error": "name taken"}},
           {"path": "/api/settings/set-name", "form": {"name": "Good"}, "json": {"data": {}}})");
  DataManager::User().Name = "namelessuser1";
  std::optional<bool> renamed;
  APIHelper::SetName("Bad", [&](bool r) { renamed = r; });
  ASSERT_TRUE(RunUntil([&] { return renamed.has_value(); }));
  EXPECT_FALSE(*renamed);
  EXPECT_EQ(DataManager::User().Name, "namelessuser1");
  // Without the reset the next wait would end at once on the old value.
  renamed.reset();
  APIHelper::SetName("Good", [&](bool r) { renamed = r; });
  ASSERT_TRUE(RunUntil([&] { return renamed.has_value(); }));
  EXPECT_TRUE(*renamed);
  EXPECT_EQ(DataManager::User().Name, "Good");
}

}  // namespace
}  // namespace Skarnvald
