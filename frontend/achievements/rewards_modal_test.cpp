// The rewards dialog on the game's shipped templates, with their own achievement tile and
// score badge: the queue it builds from a status, the order it presents the items in, the
// score each achievement counts up from and to, the button that is held back during an
// achievement's entry, and what closing stores.
#include "frontend/achievements/rewards_modal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/media/sound_bank.h"
#include "app/pages/i_common_ui_sounds.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/achievements/page_element_achievement.h"
#include "frontend/achievements/total_achievement_rank_object.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "game/helpers/localize_helper.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

// Stands in for the common UI sounds and keeps each requested sound id in call order, so a test
// can count how often one sound was asked for.
class RecordingSounds : public ICommonUISounds {
 public:
  void PlayCommonUISound(int sound) override { played.push_back(sound); }
  std::vector<int> played;
};

Rank Ladder(int rank, int points) {
  Rank r;
  r.rank = rank;
  r.points = points;
  return r;
}

// The tests tell achievements apart by their score, which is also the number of points the badge
// counts up by.
Achievement Completed(AchievementType type, int score, int goal = 10) {
  Achievement a;
  a.Type = type;
  a.CompletionScore = score;
  a.GoalValue = goal;
  return a;
}

class RewardsModalTest : public testing_env::FrontEndDialogTest {
 protected:
  // The stored score already includes the achievements under test: 530 less 10 and 20 gives the
  // 500 at which the longest test expects its first count-up to start. Rank 20 with 22 points is
  // the stored rank that a status is compared with.
  void SetUp() override {
    FrontEndDialogTest::SetUp();
    User user;
    user.AchievementScore = 530;
    user.Rank = Ladder(20, 22);
    DataManager::User(user);
  }
  // The session's user is static state that outlives one test, so a blank user is put back.
  void TearDown() override { DataManager::User(User{}); }

  Rewards_Modal* Open(const APIHelper::GetStatusData& status) {
    modal = OpenModal<Rewards_Modal>(ModalType::REWARDS, [&](Rewards_Modal& m) {
      tile = m.achievementObject.Get()->GetComponent<PageElement_Achievement>();
      score = m.totalRanks.Get()->GetComponent<TotalAchievementRankObject>();
      m.Setup(status);
      m.OnClose = [this] { ++closed; };
    });
    // EXPECT is used because gtest's ASSERT macros need a void function. The test goes on after a
    // failure here, so TileShows, Score and Counting cope with a null pointer.
    EXPECT_NE(tile, nullptr) << "the template's tile is an achievement tile";
    EXPECT_NE(score, nullptr) << "the template's score is a score badge";
    return modal;
  }
  void Seconds(double s) { harness.StepSeconds(s); }
  // Reads the whole hierarchy, so a hidden parent counts as a hidden button too; the two view
  // checks below read only the group node's own flag.
  bool ButtonShown() const { return modal->awesomeButton.Get()->node()->activeInHierarchy(); }
  // The click goes through the pointer router instead of calling the handler, so a button that
  // cannot be hit fails the test. A failed ASSERT leaves only this helper; the calling test
  // carries on.
  void Press() {
    ASSERT_TRUE(ButtonShown());
    ASSERT_TRUE(engine::PointerRouter::Click(*modal->awesomeButton.Get()->node()).clicked);
    harness.StepFrame();
  }
  bool RankViewShown() const { return modal->rankCanvasGroup.Get()->node()->activeSelf(); }
  bool AchievementViewShown() const { return modal->achivementCanvasGroup.Get()->node()->activeSelf(); }
  static std::string Text(const engine::Weak<engine::Label>& l) { return l.Get()->text(); }
  // The completion score of the achievement on the tile, -1 for none.
  int TileShows() const { return tile && tile->CurrentAchievement ? tile->CurrentAchievement->CompletionScore : -1; }
  // A missing badge gives a text that no score can equal, so the comparison fails without a null
  // dereference.
  std::string Score() const { return score ? Text(score->rankLabel) : "<no score badge>"; }
  // CountUpEvent starts its number tween with the badge component as the target, which is what is
  // asked for here.
  bool Counting() const { return score && engine::Tweens::IsTweening(score); }
  // From the end of an achievement's entry: the first step of its count-up, then its end.
  std::pair<std::string, std::string> CountUp(int points) {
    // The tween already exists during its start delay, so the label must also have left "0" before
    // the starting score can be read.
    EXPECT_TRUE(harness.StepUntil([&] { return Counting() && Score() != "0"; }, 600));
    const std::string from = Score();
    // Ten points need 10 * 0.15 = 1.5 s; the extra 0.2 s also covers the 0.15 s delay, should it
    // still be running.
    Seconds(points * TotalAchievementRankObject::SECONDS_PER_POINT + 0.2);
    EXPECT_FALSE(Counting());
    return {from, Score()};
  }

  RecordingSounds sounds;
  // Declared after the recorder, so it is destroyed first and never outlives the object it points
  // to.
  engine::testing::ScopedLink<ICommonUISounds> soundsLink{&sounds};
  Rewards_Modal* modal = nullptr;
  PageElement_Achievement* tile = nullptr;
  TotalAchievementRankObject* score = nullptr;
  int closed = 0;
};

TEST_F(RewardsModalTest, TheQueueHoldsAChangedRankFirstThenTheAchievementsInListOrder) {
  struct Case {
    const char* name;
    std::optional<Rank> rank;
    int achievements;
    std::vector<Rewards_Modal::RewardType> expected;
  };
  using RT = Rewards_Modal::RewardType;
  // Against the stored 20 with 22 points, a differing rank queues a RANK_UP whether its number is
  // lower (19) or higher (21); an equal one adds nothing.
  const Case cases[] = {
      {"changed rank and two", Ladder(19, 24), 2, {RT::RANK_UP, RT::ACHIEVEMENT, RT::ACHIEVEMENT}},
      {"rank unchanged", Ladder(20, 22), 1, {RT::ACHIEVEMENT}},
      {"no rank", std::nullopt, 2, {RT::ACHIEVEMENT, RT::ACHIEVEMENT}},
      {"rank alone", Ladder(21, 20), 0, {RT::RANK_UP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    APIHelper::GetStatusData status;
    status.rank = c.rank;
    // A present but empty list lets the loop append, and makes the rank-alone case an empty list
    // instead of a missing one.
    status.unclaimedAchievements = std::vector<Achievement>{};
    for (int i = 0; i < c.achievements; ++i)
      status.unclaimedAchievements->push_back(Completed(AchievementType::VETERAN, 10 * (i + 1)));
    ASSERT_NE(Open(status), nullptr);
    // The first item is on show; the rest wait in order.
    std::vector<RT> types{modal->rankCanvasGroup.Get()->node()->activeSelf() ? RT::RANK_UP : RT::ACHIEVEMENT};
    // The item on show has already left the queue, so its type, read from the visible view, was
    // put in front before the waiting ones are added.
    for (const auto& item : modal->rewardItems()) types.push_back(item->type);
    EXPECT_EQ(types, c.expected);
    // With two or more items the next type is the second expected one; with a single item nothing
    // waits and the answer is NONE.
    EXPECT_EQ(modal->GetNextRewardItemType(), c.expected.size() > 1 ? c.expected[1] : RT::NONE);
    // Each case opens its own dialog, so this one is hidden without its animation and a frame is
    // stepped first.
    GUIManager::Modal()->HideInstantly();
    harness.StepFrame();
  }
}

// The gains of 10 and 20 are taken off the stored 530, so the first achievement counts from 500 to
// 510 and the second from 510 to 530.
TEST_F(RewardsModalTest, RankThenEachAchievementCountsUpFromTheScoreBeforeThemAndClosingStoresTheRank) {
  APIHelper::GetStatusData status;
  status.rank = Ladder(19, 24);
  status.unclaimedAchievements =
      std::vector<Achievement>{Completed(AchievementType::VETERAN, 10), Completed(AchievementType::BIG_SPENDER, 20)};
  ASSERT_NE(Open(status), nullptr);

  // The rank first, animated from the stored rank on the badge.
  EXPECT_TRUE(RankViewShown());
  EXPECT_FALSE(AchievementViewShown());
  // The badge holds the new rank as its data while its label still reads the stored 20.
  EXPECT_EQ(modal->rankObject.Get()->rankData, Ladder(19, 24));
  EXPECT_EQ(modal->rankObject.Get()->rankLabel.Get()->text(), "20");
  EXPECT_TRUE(ButtonShown());

  Press();
  EXPECT_FALSE(RankViewShown());
  EXPECT_TRUE(AchievementViewShown());
  EXPECT_EQ(TileShows(), 10);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->iconImage.Get(), nullptr);
  EXPECT_FALSE(tile->iconImage.Get()->sprite().empty()) << "the tile shows the achievement's icon";
  EXPECT_FALSE(tile->achievementHeader.Get()->node()->activeSelf()) << "the icon alone";
  EXPECT_EQ(CountUp(10), (std::pair<std::string, std::string>{"500", "510"}));
  Press();
  EXPECT_EQ(TileShows(), 20);
  EXPECT_EQ(CountUp(20), (std::pair<std::string, std::string>{"510", "530"}));
  // The dialog's opening sound comes first; each achievement plays the completion sound.
  EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(),
                       static_cast<int>(UICommon_SoundBank::SoundType::completion)),
            2);

  // The stored rank changes only on the last press, which closes the dialog.
  EXPECT_EQ(DataManager::UserRank(), Ladder(20, 22));
  EXPECT_EQ(closed, 0);
  Press();
  // Closing takes some frames; the result of the wait is ignored because the next check reports a
  // dialog that stayed open.
  harness.StepUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }, 60);
  EXPECT_FALSE(GUIManager::Modal()->ModalIsVisible());
  EXPECT_EQ(DataManager::UserRank(), Ladder(19, 24));
  EXPECT_EQ(closed, 1);
}

// One achievement of 30 points starts its count-up at 530 - 30 = 500. The status carries no rank,
// so closing leaves the stored one alone.
TEST_F(RewardsModalTest, AchievementsWithoutARankCloseAfterTheLastAndKeepTheStoredRank) {
  APIHelper::GetStatusData status;
  status.unclaimedAchievements = std::vector<Achievement>{Completed(AchievementType::VETERAN, 30)};
  ASSERT_NE(Open(status), nullptr);
  EXPECT_FALSE(RankViewShown());
  EXPECT_EQ(CountUp(30), (std::pair<std::string, std::string>{"500", "530"}));
  Press();
  harness.StepUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }, 60);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(DataManager::UserRank(), Ladder(20, 22));
}

TEST_F(RewardsModalTest, TheButtonWaitsForTheEntryAndTheTextsFadeIn) {
  APIHelper::GetStatusData status;
  status.unclaimedAchievements = std::vector<Achievement>{Completed(AchievementType::BIG_SPENDER, 15, 25)};
  ASSERT_NE(Open(status), nullptr);
  const auto alpha = [](const engine::Weak<engine::Label>& l) { return l.Get()->color().a; };
  // At the start of the entry the texts are already set but transparent and the tile has no size,
  // so the wording can be checked before it can be seen.
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(modal->achievementObject.Get()->localScale().x, 0);
  EXPECT_EQ(alpha(modal->achievementTitleLabel), 0);
  EXPECT_EQ(Text(modal->achievementTitleLabel), LocalizeHelper::GetAchievementHeader(AchievementType::BIG_SPENDER));
  EXPECT_EQ(Text(modal->achievementDescriptionLabel),
            LocalizeHelper::GetAchievementDescriptionTEST(AchievementType::BIG_SPENDER, 0));
  EXPECT_EQ(Text(modal->achievementCompletedLabel), TranslatedTerm::Common::Completed());

  Seconds(0.75);  // half-way through the entry
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(Counting());
  EXPECT_GT(alpha(modal->achievementDescriptionLabel), 0);
  EXPECT_LT(alpha(modal->achievementDescriptionLabel), 1);

  // This makes 1.05 s since opening: the entry is over, and the count-up counts as running even
  // while it is in its 0.15 s delay.
  Seconds(0.3);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(Counting());
  EXPECT_EQ(alpha(modal->achievementCompletedLabel), 1);
  EXPECT_NEAR(modal->achievementObject.Get()->localScale().x, 1.7f, 1e-3f);
  EXPECT_NEAR(modal->totalRankHolder.Get()->localScale().y, 1.3f, 1e-3f);
  Seconds(0.3);
  EXPECT_NEAR(modal->shineEffect.Get()->alpha(), 1, 1e-3f);
}

// Uses the dialog's own static Open, not the fixture's helper, so the instance has to be fetched
// from the modal manager and the fixture's pointers stay null.
TEST_F(RewardsModalTest, OpenShowsTheDialogAndRunsTheHandlerOnClose) {
  APIHelper::GetStatusData status;
  status.rank = Ladder(19, 24);
  int handled = 0;
  Rewards_Modal::Open(status, [&] { ++handled; });
  // Waits for the opening animation as well, so that the click meets a settled dialog.
  harness.StepUntil([] { return GUIManager::Modal()->ModalIsVisible() && !GUIManager::Modal()->IsAnimating(); }, 60);
  auto* opened = dynamic_cast<Rewards_Modal*>(GUIManager::Modal()->CurrentModal());
  ASSERT_NE(opened, nullptr);
  // The rank is the only item, so a single press ends the queue, stores the rank and closes.
  ASSERT_TRUE(engine::PointerRouter::Click(*opened->awesomeButton.Get()->node()).clicked);
  harness.StepUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }, 60);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(DataManager::UserRank(), Ladder(19, 24));
}

}  // namespace
}  // namespace Skarnvald
