// deltaDNA through the game's REST API, against the HTTPS test server: the per-point
// request counts the server sees, the engagement callback, and events.
#include <gtest/gtest.h>

#include "online/delta_dna_engage_helper.h"
#include "online/delta_dna_event_helper.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

// Sets up the two routes the tests post and put to. The request counts are static and outlive a
// test, so they are cleared to make "dp_count" start at 1 again. A "shopOpen" request fits both
// engagement entries and is expected to get the first one's "show_store"; other points get a reply
// without an engagement.
class DeltaDNANetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    DeltaDNAEngageHelper::engageCounts().clear();
    Serve(R"(
      {"method": "POST", "path": "/api/delta-dna/request-engagement", "form": {"decision_point": "shopOpen"},
       "json": {"data": {"engagement": {"parameters": {"action": "show_store"}}}}},
      {"method": "POST", "path": "/api/delta-dna/request-engagement", "json": {"data": {}}},
      {"method": "PUT", "path": "/api/public/send-delta-event", "json": {"data": {}}})");
  }
};

TEST_F(DeltaDNANetTest, EachDecisionPointCountsItsOwnRequests) {
  int engaged = 0;
  std::string action;
  // The callbacks hold references to locals of this test, so the requests must be finished before
  // it returns.
  for (int i = 0; i < 3; ++i)
    DeltaDNAEngageHelper::Engage("shopOpen", [&](const engine::Json& e) {
      ++engaged;
      action = e["parameters"]["action"].GetString();
    });
  int other = 0;
  DeltaDNAEngageHelper::Engage("mainMenu", JsonObject{{"level", 3}}, [&](const engine::Json&) { ++other; });
  // Three requests for "shopOpen" and one for "mainMenu" make the 4.
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/delta-dna/request-engagement").size() == 4; }));
  // The server having seen a request does not mean its reply was handled; the callback counts
  // below are only final once the client is idle.
  ASSERT_TRUE(RunUntilIdle());
  auto sent = RequestsTo("/api/delta-dna/request-engagement");
  std::vector<std::string> shopCounts;
  for (const auto& r : sent)
    if (r.Form("decision_point") == "shopOpen") shopCounts.push_back(r.Form("dp_count"));
  // Sorted because the test does not rely on the order in which the requests arrive.
  std::sort(shopCounts.begin(), shopCounts.end());
  EXPECT_EQ(shopCounts, (std::vector<std::string>{"1", "2", "3"}));
  for (const auto& r : sent) {
    if (r.Form("decision_point") != "mainMenu") {
      EXPECT_FALSE(r.HasForm("params"));
      continue;
    }
    // "mainMenu" has its own counter, so it sends 1 although three other requests were made before
    // it.
    EXPECT_EQ(r.Form("dp_count"), "1");
    EXPECT_EQ(r.Form("params"), R"({"level":3})");
  }
  EXPECT_EQ(engaged, 3);
  EXPECT_EQ(action, "show_store");
  EXPECT_EQ(other, 0) << "a reply without an engagement calls nothing";
}

// Covers an event with an empty user id next to one with "u-4". The two are told apart by name,
// not by arrival order. The shorter tutorial overload supplies the empty "typeThing".
TEST_F(DeltaDNANetTest, AnEventWithoutAUserIdSendsNoUserIdKey) {
  DeltaDNAEventHelper::SendTutorialEvent("", "", 1, 2, 3, 7);
  DeltaDNAEventHelper::SendEventPublic("matchEnd", "u-4", JsonObject{{"won", true}});
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/public/send-delta-event").size() == 2; }));
  auto sent = RequestsTo("/api/public/send-delta-event");
  for (const auto& r : sent) {
    engine::Json body = engine::Json::Parse(r.body);
    if (body["name"].GetString() == "tutorialStep") {
      EXPECT_TRUE(body["user_id"].IsMissing());
      // The substep was passed as the number 3 and travels as text.
      EXPECT_EQ(body["params"]["tutorialSubstep"].GetString(), "3");
      EXPECT_EQ(body["params"]["typeThing"].GetString(), "");
    } else {
      EXPECT_EQ(body["user_id"].GetString(), "u-4");
      EXPECT_TRUE(body["params"]["won"].GetBool());
    }
  }
}

}  // namespace
}  // namespace Skarnvald
