/*
 * Drives the real achievement manager against a scripted server and checks both what it sends and
 * what it hands back. The script given to Serve or SetTranscript decides the reply, Load starts
 * the call and runs frames until the callback fires, and the requests the server recorded are then
 * inspected. Calls complete asynchronously, so a test has to pump the loop before it looks at
 * results. The two ways of loading are told apart here: after an HTTP failure the plain callback
 * stays silent, while the awaitable one still completes, with no list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "frontend/achievements/achievement_manager.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using T = AchievementType;

// Holds the callback's two arguments so they can be checked after it has returned. An empty list
// here means the reply carried no usable list, which differs from a list with no entries.
struct Loaded {
  std::optional<std::vector<Achievement>> list;
  AchievementManager::FeaturedSlots featured;
};

class AchievementManagerNetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    manager = AchievementManager::Get();
    ASSERT_NE(manager, nullptr);
  }

  // The outer optional tells whether the callback ran at all, the inner one whether it brought a
  // list. The callback writes to a local by reference, so the frames are run here, before that
  // local goes away.
  std::optional<Loaded> Load() {
    std::optional<Loaded> result;
    manager->APIGetAchievements([&](const auto& list, const auto& featured) { result = Loaded{list, featured}; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result;
  }

  static std::vector<std::string> Types(const std::vector<Achievement>& list) {
    std::vector<std::string> out;
    for (const auto& a : list) out.push_back(a.AchievementTypeString);
    return out;
  }

  AchievementManager* manager = nullptr;
};

constexpr const char* kPath = "/api/achievement/get-achievements";

TEST_F(AchievementManagerNetTest, LoadsTheListAndTheFeaturedSlotsWithTheCommonFieldsOnly) {
  Serve(R"({"path": "/api/achievement/get-achievements", "json": {"data": {
      "achievements": [
        {"type": "faction.krevvin.acc", "current_value": 3, "goal_value": 4, "reached_level": 1, "max_level": 3,
         "reached_time": 1700000000, "points": 20},
        null, {},
        {"type": "Faction.krevvin.acc", "current_value": 0, "goal_value": 10, "max_level": 3}],
      "featured": {"slot1": {"type": "lucky", "reached_level": 3, "max_level": 3}, "slot3": {"type": "big_spender"}}}}})");
  // Set before the load so that the token check at the end has a known value to find in the form.
  DataManager::APIToken("tok-ach");
  auto loaded = Load();
  ASSERT_TRUE(loaded && loaded->list);
  // Null and empty entries are skipped; the capitalised id is no known kind.
  ASSERT_EQ(Types(*loaded->list), (std::vector<std::string>{"faction.krevvin.acc", "Faction.krevvin.acc"}));
  const Achievement& first = loaded->list->at(0);
  EXPECT_EQ(first.Type, T::KREVVIN_COLLECTOR);
  EXPECT_EQ(first.CurrentValue, 3);
  EXPECT_EQ(first.GoalValue, 4);
  // Counts the levels still to go, not the level reached: max_level 3 less reached_level 1 gives
  // 2.
  EXPECT_EQ(first.TierLevel, 2);
  EXPECT_EQ(first.UnlockTime, 1700000000);
  EXPECT_EQ(first.CompletionScore, 20);
  // The type string is matched with regard to case, so the capitalised id maps to NONE, yet the
  // entry stays in the list with its string unchanged.
  EXPECT_EQ(loaded->list->at(1).Type, T::NONE);
  ASSERT_TRUE(loaded->featured[0]);
  EXPECT_EQ(loaded->featured[0]->Type, T::LUCKY);
  // Level 3 of 3 leaves nothing to go, so 0 marks a completed achievement.
  EXPECT_EQ(loaded->featured[0]->TierLevel, 0);
  // The reply names slot1 and slot3 only. The array is indexed from zero, so index 1 is the
  // missing slot2 and stays empty instead of being filled by slot3.
  EXPECT_FALSE(loaded->featured[1]);
  ASSERT_TRUE(loaded->featured[2]);
  EXPECT_EQ(loaded->featured[2]->Type, T::BIG_SPENDER);

  auto sent = RequestsTo(kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  std::set<std::string> keys;
  for (const auto& [k, v] : sent[0].form) keys.insert(k);
  // Compared as an exact set, so an extra form field fails the test just as a missing one does.
  EXPECT_EQ(keys, (std::set<std::string>{"token", "APP_VERSION", "DEVICE_PLATFORM"}));
  EXPECT_EQ(sent[0].Form("token"), "tok-ach");
}

// Every reply completes the load once; what cannot be read is logged and left out.
TEST_F(AchievementManagerNetTest, ReplyShapes) {
  // One reply and its outcome. The list and the slots are judged separately because either may be
  // unreadable while the other is still delivered; listSize counts only when hasList is true.
  struct Case {
    const char* name;
    const char* reply;
    bool hasList;
    std::size_t listSize;
    std::array<bool, 3> slots;
    bool logsError;
  };
  const Case cases[] = {
      {"only slot2 featured",
       R"({"data": {"achievements": [], "featured": {"slot2": {"type": "lucky"}}}})",
       true,
       0,
       {false, true, false},
       false},
      {"empty featured",
       R"({"data": {"achievements": [{"type": "lucky"}], "featured": {}}})",
       true,
       1,
       {false, false, false},
       false},
      {"null slot",
       R"({"data": {"featured": {"slot1": null, "slot3": {"type": "lucky"}}}})",
       false,
       0,
       {false, false, true},
       false},
      {"no achievements member", R"({"data": {}})", false, 0, {false, false, false}, false},
      {"error reply",
       R"({"error": "nope", "data": {"achievements": [{"type": "lucky"}]}})",
       false,
       0,
       {false, false, false},
       false},
      {"achievements not a list",
       R"({"data": {"achievements": {"type": "lucky"}}})",
       false,
       0,
       {false, false, false},
       true},
      {"featured not an object",
       R"({"data": {"achievements": [], "featured": [1, 2]}})",
       true,
       0,
       {false, false, false},
       true},
      {"slot not an object",
       R"({"data": {"featured": {"slot1": "lucky", "slot2": {"type": "lucky"}}}})",
       false,
       0,
       {false, true, false},
       true},
      {"data not an object", R"({"data": [1]})", false, 0, {false, false, false}, true},
  };
  Serve("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Each case replaces the script. The reply is spliced in as the json value, and the closing
    // text ends the entry, the http array and the outer object in that order.
    ASSERT_TRUE(server.SetTranscript(
        std::string(R"({"http": [{"path": "/api/achievement/get-achievements", "json": )") + c.reply + "}]}", &error))
        << error;
    // Created afresh for each case, so an error logged by one reply cannot satisfy the check of
    // the next.
    engine::LogCapture log;
    auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->list.has_value(), c.hasList);
    if (c.hasList) {
      EXPECT_EQ(loaded->list->size(), c.listSize);
    }
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(loaded->featured[i].has_value(), c.slots[i]) << "slot " << i + 1;
    // Checked in both directions: a server error reply, an absent member or a null slot must stay
    // quiet, while a value of the wrong JSON type must be logged.
    EXPECT_EQ(log.Contains("AchievementManager:"), c.logsError);
  }
}

TEST_F(AchievementManagerNetTest, AFailedCallCompletesOnlyTheWaitingLoadAndThatWithNothing) {
  Serve(R"({"path": "/api/achievement/get-achievements", "status": 500, "body": "down"})");
  bool plainCompleted = false;
  manager->APIGetAchievements([&](const auto&, const auto&) { plainCompleted = true; });
  // No callback is expected, so there is no condition to wait for; the loop runs until idle before
  // the flag is read.
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(plainCompleted);

  std::optional<Loaded> waited;
  bool routineEnded = false;
  struct Runner : engine::Component {};
  auto* runner = manager->node()->AddComponent<Runner>();
  // The pointers are passed as parameters, not captured. Parameters are copied into the
  // coroutine's frame, whereas captures live in the temporary lambda object, which is gone once
  // this statement ends and the routine is still suspended.
  runner->StartRoutine([](AchievementManager* m, std::optional<Loaded>* out, bool* ended) -> engine::Routine {
    co_await m->APIGetAchievementsYieldable([out](const auto& list, const auto& featured) {
      *out = Loaded{list, featured};
    });
    *ended = true;
  }(manager, &waited, &routineEnded));
  // Waits for the routine's end and not for the callback, so a failed call that left the routine
  // suspended would show up here.
  ASSERT_TRUE(RunUntil([&] { return routineEnded; }));
  ASSERT_TRUE(waited);
  EXPECT_FALSE(waited->list);
  for (const auto& slot : waited->featured) EXPECT_FALSE(slot);
}

TEST_F(AchievementManagerNetTest, TheWaitingLoadEndsAfterItsCompletionRan) {
  Serve(
      R"({"path": "/api/achievement/get-achievements", "delay_ms": 200, "json": {"data": {"achievements": [{"type": "lucky"}]}}})");
  std::vector<std::string> order;
  struct Runner : engine::Component {};
  auto* runner = manager->node()->AddComponent<Runner>();
  runner->StartRoutine([](AchievementManager* m, std::vector<std::string>* out) -> engine::Routine {
    co_await m->APIGetAchievementsYieldable([out](const auto& list, const auto&) {
      out->push_back("complete " + std::to_string(list ? list->size() : 0));
    });
    out->push_back("ended");
  }(manager, &order));
  // One frame is far shorter than the 200 ms delay, so neither entry may be there yet. This shows
  // that the routine really is suspended on the call.
  harness.StepFrame();
  EXPECT_TRUE(order.empty());
  // Waits for both entries; stopping at the first would leave their order unproven.
  ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"complete 1", "ended"}));
}

TEST_F(AchievementManagerNetTest, FeaturingSendsTheServerIdAndTheSlotNumber) {
  Serve(R"({"path": "/api/featured/set-achievement", "json": {"data": {}}})");
  Achievement ach;
  ach.AchievementTypeString = "faction.krevvin.acc";
  ach.Type = T::KREVVIN_COLLECTOR;
  engine::LogCapture log;
  manager->APISetFeaturedAchievement(ach, 2);
  // Refused before anything is sent.
  manager->APISetFeaturedAchievement(ach, 0);
  // Slots run from 1 to 3, so 0 and 4 lie just outside either end.
  manager->APISetFeaturedAchievement(ach, 4);
  // A default achievement has no type string to send, so it is refused even though slot 1 is
  // valid.
  manager->APISetFeaturedAchievement(Achievement{}, 1);
  // The first wait proves that the valid call went out. Running on until idle then gives any
  // wrongly sent request time to arrive before the count is taken.
  ASSERT_TRUE(RunUntil([&] { return !RequestsTo("/api/featured/set-achievement").empty(); }));
  ASSERT_TRUE(RunUntilIdle());
  auto sent = RequestsTo("/api/featured/set-achievement");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].Form("achievement"), "faction.krevvin.acc");
  EXPECT_EQ(sent[0].Form("slot"), "2");
  // One error for each refused call: slot 0, slot 4 and the default achievement.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

}  // namespace
}  // namespace Skarnvald
