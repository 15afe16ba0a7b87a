// The rank badge on its own template: the gem slots each gem count uses, the plain and
// animated set-ups, the gem fly-in and shrink timings, the rating modes, and storing the
// rank.
#include "battle_ui/rank/page_element_rank_indicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/app_components.h"
#include "app/widgets/simple_rotate.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

Rank Ladder(int rank, int points) {
  Rank r;
  r.rank = rank;
  r.points = points;
  return r;
}

Rank Rating(int eloRank, int points = 200) {
  Rank r = Ladder(1, points);
  r.elo_rank = eloRank;
  return r;
}

class RankIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    DataManager::User(User{});
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    auto t = store.LoadTemplateNow("UI/Rank Badge", error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate(nullptr);
    ASSERT_NE(node, nullptr);
    badge = node->GetComponent<PageElement_RankIndicator>();
    ASSERT_NE(badge, nullptr);
    harness.StepFrame();
  }
  void TearDown() override { DataManager::User(User{}); }

  void Seconds(double s) { harness.StepSeconds(s); }
  static std::string Slots(const std::vector<engine::Weak<engine::Node>>& set) {
    std::string out;
    for (const auto& n : set) out += n.Get()->activeSelf() ? '#' : '.';
    return out;
  }
  // The equal and the unequal set as "frames/lit" each, e.g. ".##./...." for the equal set.
  std::string Equal() const { return Slots(badge->equalEmptyGems) + "/" + Slots(badge->equalGems); }
  std::string Unequal() const { return Slots(badge->unEqualEmptyGems) + "/" + Slots(badge->unEqualGems); }
  std::string RankText() const { return badge->rankLabel.Get()->text(); }
  std::string RatingText() const { return badge->dragonRankLabel.Get()->text(); }
  bool Shown(const engine::Weak<engine::Node>& n) const { return n.Get()->activeSelf(); }
  float Alpha(const engine::Weak<engine::CanvasGroup>& g) const { return g.Get()->alpha(); }

  engine::HeadlessHarness harness;
  PageElement_RankIndicator* badge = nullptr;
};

TEST_F(RankIndicatorTest, EachGemCountUsesItsSetAndMiddleSlots) {
  // The first points of each gem count's band: rank 30 starts at 1 point.
  struct Case {
    Rank rank;
    const char* equal;
    const char* unequal;
  };
  const Case cases[] = {
      {Ladder(30, 0), ".##./....", "...../....."},   // no point in the band: frames only
      {Ladder(30, 1), ".##./.#..", "...../....."},   // 2-gem rank lights from slot 1
      {Ladder(30, 2), ".##./.##.", "...../....."},   //
      {Ladder(20, 21), "..../....", ".###./.#..."},  // 3 gems: the middle of five
      {Ladder(15, 36), "####/#...", "...../....."},  // 4 gems: all four from slot 0
      {Ladder(10, 57), "..../....", "#####/##..."},  // 5 gems
      {Ladder(1, 105), "..../....", "#####/#####"},  // the top of the ladder, full
      {Ladder(31, 5), "..../....", "...../....."},   // off the ladder: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank.rank) + " points " + std::to_string(c.rank.points));
    badge->Setup(c.rank, false);
    EXPECT_EQ(Equal(), c.equal);
    EXPECT_EQ(Unequal(), c.unequal);
    EXPECT_EQ(Shown(badge->equalGemsHolder), badge->isEqualAmountOfGems);
    EXPECT_TRUE(Shown(badge->normalModeHolder));
    EXPECT_EQ(RankText(), std::to_string(c.rank.rank));
  }
}

TEST_F(RankIndicatorTest, PlainSetupShowsTheGivenRanksPictures) {
  badge->Setup(Ladder(12, 40), false);
  EXPECT_EQ(badge->rankIcon.Get()->sprite(), "rank/icon_12");
  EXPECT_EQ(badge->rankSquareItem.Get()->sprite(), "rank/square_purple_copper");
  EXPECT_FALSE(Shown(badge->dragonModeHolder));
}

TEST_F(RankIndicatorTest, UnchangedRankWithAnimationOnlyFadesIn) {
  DataManager::UserRank(Ladder(10, 58));
  badge->Setup(Ladder(10, 58), true);
  EXPECT_EQ(Alpha(badge->elementCanvasgroup), 0);
  EXPECT_EQ(Unequal(), "#####/###..");
  Seconds(0.4);
  EXPECT_GT(Alpha(badge->elementCanvasgroup), 0);
  EXPECT_LT(Alpha(badge->elementCanvasgroup), 1);
  Seconds(3);
  EXPECT_EQ(Alpha(badge->elementCanvasgroup), 1);
  EXPECT_EQ(Unequal(), "#####/###..");
}

TEST_F(RankIndicatorTest, GemsUpInARankLightOneSecondApartAfterTheFadeIn) {
  // Rank 10's band is 56-60: 57 points light 2 gems, 59 light 4.
  DataManager::UserRank(Ladder(10, 57));
  badge->Setup(Ladder(10, 59), true);
  Seconds(0.6);  // the fade-in: 0.2 s delay + 0.4 s
  EXPECT_EQ(Unequal(), "#####/##...");
  Seconds(2.95);
  EXPECT_EQ(Unequal(), "#####/##...");
  Seconds(0.1);  // 3 s after the fade: slot 2
  EXPECT_EQ(Unequal(), "#####/###..");
  Seconds(0.9);
  EXPECT_EQ(Unequal(), "#####/###..");
  Seconds(0.1);  // 4 s: slot 3
  EXPECT_EQ(Unequal(), "#####/####.");
  // Each lands where it sits in the row, at its own size.
  Seconds(1.5);
  engine::Node* gem = badge->unEqualGems[3].Get();
  EXPECT_NEAR(gem->localPosition().x, badge->unEqualEmptyGems[3].Get()->localPosition().x, 0.5f);
  EXPECT_NEAR(gem->localPosition().y, badge->unEqualEmptyGems[3].Get()->localPosition().y, 0.5f);
  EXPECT_NEAR(gem->localScale().x, 1, 1e-3f);
}

TEST_F(RankIndicatorTest, AGemOfATwoGemRankFliesIntoTheSecondMiddleSlot) {
  DataManager::UserRank(Ladder(30, 1));
  badge->Setup(Ladder(30, 2), true);
  Seconds(0.6 + 2.05);  // gem 1 lands 2 s after the fade-in
  EXPECT_EQ(Equal(), ".##./.##.");
}

TEST_F(RankIndicatorTest, GemsDownInARankShrinkTopFirst) {
  DataManager::UserRank(Ladder(10, 59));
  badge->Setup(Ladder(10, 57), true);
  Seconds(0.6);
  ASSERT_EQ(badge->listOfShownGems.size(), 4u);
  engine::Node* fourth = badge->unEqualGems[3].Get();
  engine::Node* third = badge->unEqualGems[2].Get();
  Seconds(0.38);
  EXPECT_EQ(fourth->localScale().x, 1);
  Seconds(0.2);  // the fourth started at 0.4 s, the third waits for 0.6 s
  EXPECT_LT(fourth->localScale().x, 1);
  EXPECT_EQ(third->localScale().x, 1);
  Seconds(0.2);
  EXPECT_LT(third->localScale().x, 1);
  Seconds(1);
  EXPECT_NEAR(fourth->localScale().x, 0, 1e-3f);
  EXPECT_NEAR(third->localScale().x, 0, 1e-3f);
  EXPECT_EQ(badge->unEqualGems[1].Get()->localScale().x, 1);
}

TEST_F(RankIndicatorTest, ARankChangeShowsTheStoredRankUntilTheClipsDataEvent) {
  struct Case {
    Rank stored, given;
  };
  const Case cases[] = {{Ladder(12, 49), Ladder(11, 55)}, {Ladder(11, 55), Ladder(12, 49)}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.stored.rank) + " to " + std::to_string(c.given.rank));
    DataManager::UserRank(c.stored);
    badge->Setup(c.given, true);
    EXPECT_EQ(RankText(), std::to_string(c.stored.rank));
    Seconds(0.6 + badge->rankChangeDataChangeTime + 0.05);
    EXPECT_EQ(RankText(), std::to_string(c.given.rank));
    EXPECT_EQ(badge->rankIcon.Get()->sprite(), "rank/icon_" + std::to_string(c.given.rank));
    EXPECT_EQ(Equal(), "####/" + std::string(c.given.rank == 11 ? "####" : "##.."));
    const bool up = c.given.rank < c.stored.rank;
    EXPECT_EQ(Shown(badge->rankUpParticleEvent), up);
    EXPECT_EQ(Shown(badge->rankDownParticleEvenet), !up);
  }
}

TEST_F(RankIndicatorTest, RatingRanksShowTheEmblemOrPlayTheirAnimation) {
  // Stored and given both rating ranks: the number at once.
  DataManager::UserRank(Rating(40));
  badge->Setup(Rating(35), false);
  EXPECT_TRUE(Shown(badge->dragonModeHolder));
  EXPECT_EQ(RatingText(), "35");

  // With the animation the number counts from the stored rating rank.
  badge->Setup(Rating(1250), true);
  EXPECT_EQ(RatingText(), "40");
  EXPECT_FALSE(Shown(badge->normalModeHolder));
  Seconds(0.8);  // the emblem has come in
  Seconds(0.5);
  const std::string mid = RatingText();
  EXPECT_NE(mid, "40");
  EXPECT_NE(mid, "1,250");
  Seconds(0.6);
  EXPECT_EQ(RatingText(), "1,250");
  EXPECT_TRUE(badge->shineRotater.Get()->enabled());
  EXPECT_NEAR(Alpha(badge->shineHolderCanvans), 1, 1e-3f);
}

TEST_F(RankIndicatorTest, AFirstRatingRankPlaysThePromotionEvenWithoutAnimation) {
  DataManager::UserRank(Ladder(1, 100));
  badge->Setup(Rating(900), false);
  EXPECT_EQ(RatingText(), "900");
  EXPECT_TRUE(Shown(badge->normalModeHolder));
  EXPECT_TRUE(Shown(badge->dragonModeHolder));
  EXPECT_EQ(Alpha(badge->dragonModeCanvas), 0);
  EXPECT_FALSE(badge->shineRotater.Get()->enabled());
  // Grow 2.2 s, wobble 1.5 s, burst 0.5 s, emblem 0.5 s.
  Seconds(3.5);
  EXPECT_NEAR(badge->normalModeHolder.Get()->localScale().x, 1, 1e-3f);
  EXPECT_NE(badge->normalModeHolder.Get()->localRotation(), engine::Quaternion::identity());
  EXPECT_EQ(Alpha(badge->dragonModeCanvas), 0);
  Seconds(1.0);
  EXPECT_LT(badge->normalModeHolder.Get()->localScale().x, 1e-3f);
  Seconds(0.5);
  EXPECT_NEAR(Alpha(badge->dragonModeCanvas), 1, 1e-3f);
  EXPECT_NEAR(badge->dragonModeHolder.Get()->localScale().x, 1, 1e-3f);
  EXPECT_TRUE(badge->shineRotater.Get()->enabled());
}

TEST_F(RankIndicatorTest, UpdateUserRankDataStoresTheGivenRank) {
  DataManager::UserRank(Ladder(20, 21));
  badge->Setup(Ladder(19, 24), true);
  EXPECT_EQ(DataManager::UserRank(), Ladder(20, 21));
  badge->UpdateUserRankData();
  EXPECT_EQ(DataManager::UserRank(), Ladder(19, 24));
}

TEST_F(RankIndicatorTest, ABadgeDestroyedMidAnimationLeavesNothingRunning) {
  DataManager::UserRank(Ladder(10, 56));
  badge->Setup(Ladder(10, 60), true);
  Seconds(1.5);
  ASSERT_GT(engine::TweenManager::Of(harness.world()).activeCount(), 0u);
  engine::Destroy(badge->node());
  Seconds(0.1);
  EXPECT_EQ(engine::TweenManager::Of(harness.world()).activeCount(), 0u);
  Seconds(6);  // and no delayed step reaches the dead badge
}

}  // namespace
}  // namespace Skarnvald
