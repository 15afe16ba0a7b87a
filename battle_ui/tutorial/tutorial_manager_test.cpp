/*
 * Checks the tutorial's numbering, its start conditions, its step-by-step progress and its early
 * finish. The fixture gives each test its own preferences file, resets the shared statics and
 * records every announced state in a vector, so a test can compare the whole sequence of events as
 * well as the final flags.
 */
#include "battle_ui/tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/data/prefs.h"

namespace Skarnvald {
namespace {

class TutorialManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("skv_tutman_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    // Set before the test body runs, so the completion time is written into this test's own
    // folder.
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    // The manager's state is static and would otherwise carry over from an earlier test in the
    // same process.
    TutorialManager::Reset();
    sub_ = TutorialManager::OnNewState().Add([this](int s) { states.push_back(s); });
  }
  void TearDown() override {
    TutorialManager::Reset();
    // Points the preferences away from the folder before it is deleted, so a later save does not
    // aim at a removed path.
    engine::Prefs::SetDefaultPath(std::filesystem::temp_directory_path() / "skv_tutman_unused.json");
    std::filesystem::remove_all(dir_);
  }
  static bool CompleteTimeStored() {
    // A missing key yields the empty default, so a non-empty text means that EndTutorial has
    // stored a time.
    return !engine::Prefs::Default().GetString(TutorialManager::PREFS_COMPLETE_TIME, "").empty();
  }
  std::vector<int> states;
  std::filesystem::path dir_;
  engine::Subscription sub_;
};

TEST_F(TutorialManagerTest, StatesAreNumberedByPartStepAndSubstep) {
  EXPECT_EQ(TutorialManager::State(1, 1), TutorialManager::TUTORIAL_BATTLE_START);
  // 1 * 100000 + 1 * 1000 + 20 = 101020; the case above relies on the default substep of 10.
  EXPECT_EQ(TutorialManager::State(1, 1, 20), TutorialManager::TUTORIAL_BATTLE_END);
}

TEST_F(TutorialManagerTest, OnlyDefinedStatesStartAndABypassStartsNone) {
  struct Case {
    const char* name;
    bool bypass;
    int state;
    bool started;
  };
  // 101030 follows the numbering scheme but is not in the manager's list, so it must be refused.
  const Case cases[] = {{"defined", false, TutorialManager::TUTORIAL_BATTLE_START, true},
                        {"undefined", false, 101030, false},
                        {"bypassed", true, TutorialManager::TUTORIAL_BATTLE_START, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's bypass flag and state, so the outcome depends on this case alone.
    TutorialManager::Reset();
    states.clear();
    TutorialManager::BypassTutorial = c.bypass;
    TutorialManager::Initialize(c.state);
    EXPECT_EQ(TutorialManager::TutorialInProgress, c.started);
    EXPECT_EQ(TutorialManager::CurrentTutorialState.has_value(), c.started);
    EXPECT_EQ(states.size(), c.started ? 1u : 0u);
  }
}

TEST_F(TutorialManagerTest, MarkingCompleteMovesOnThenEndsAndStoresTheTime) {
  TutorialManager::MarkComplete(TutorialManager::TUTORIAL_BATTLE_START);  // none in progress
  EXPECT_FALSE(TutorialManager::CurrentTutorialState.has_value());
  TutorialManager::Initialize(TutorialManager::TUTORIAL_BATTLE_START);
  TutorialManager::MarkComplete(TutorialManager::TUTORIAL_BATTLE_START);
  EXPECT_EQ(TutorialManager::CurrentTutorialState, TutorialManager::TUTORIAL_BATTLE_END);
  TutorialManager::MarkComplete(TutorialManager::TUTORIAL_BATTLE_START);  // already passed
  EXPECT_EQ(TutorialManager::CurrentTutorialState, TutorialManager::TUTORIAL_BATTLE_END);
  EXPECT_TRUE(TutorialManager::TutorialInProgress);
  EXPECT_FALSE(CompleteTimeStored());
  TutorialManager::MarkComplete(TutorialManager::TUTORIAL_BATTLE_END);
  EXPECT_FALSE(TutorialManager::TutorialInProgress);
  EXPECT_TRUE(CompleteTimeStored());
  // Two events in all: the refused calls and the final completion announce nothing.
  EXPECT_EQ(states, (std::vector<int>{TutorialManager::TUTORIAL_BATTLE_START, TutorialManager::TUTORIAL_BATTLE_END}));
}

TEST_F(TutorialManagerTest, FinishingEarlyEndsTheTutorialAndStoresTheTime) {
  TutorialManager::Initialize(TutorialManager::TUTORIAL_BATTLE_START);
  TutorialManager::FinishTutorialPrematurely();
  EXPECT_FALSE(TutorialManager::TutorialInProgress);
  const std::string stored = engine::Prefs::Default().GetString(TutorialManager::PREFS_COMPLETE_TIME, "");
  // Ten characters of date, the T at index 10, eight of time and the closing Z make 20.
  ASSERT_EQ(stored.size(), 20u) << stored;  // 2026-12-28T09:55:00Z
  EXPECT_EQ(stored[10], 'T');
  EXPECT_EQ(stored.back(), 'Z');
}

}  // namespace
}  // namespace Skarnvald
