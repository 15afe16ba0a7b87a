// The main page's rewards check on its landscape template: the rank badge always shows the
// server's rank without animation; only a status with something new opens the rewards
// dialog, which hides the top bar until it closes.
#include "frontend/main_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

// Fields other than rank and points keep the defaults of Rank, so two ladders with the same
// numbers compare equal in the checks below.
Rank Ladder(int rank, int points) {
  Rank r;
  r.rank = rank;
  r.points = points;
  return r;
}

// Each test gets its own Main_Page, made from the landscape template under the page holder, and
// calls CheckForRewards on it directly with a hand-made status.
class MainPageRewardsTest : public testing_env::FrontEndDialogTest {
 protected:
  void SetUp() override {
    FrontEndDialogTest::SetUp();
    User user;
    // The baseline both tests compare against: a status of 20/22 is unchanged, 19/24 is a change.
    user.Rank = Ladder(20, 22);
    DataManager::User(user);
    std::string error;
    const std::string address = GUIManager::Page()->pageConfig->GetAddress(PageState::MAIN, GameFormatType::LANDSCAPE);
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use page and its
    // rankIndicator without null checks.
    auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow(address, error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate(GUIManager::Page()->pageHolder.Get());
    ASSERT_NE(node, nullptr);
    page = node->GetComponent<Main_Page>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->rankIndicator.Get(), nullptr);
    harness.StepFrame();
  }
  // The user is kept in DataManager's static state, so the ranks stored here would otherwise carry
  // over into later tests.
  void TearDown() override { DataManager::User(User{}); }
  bool TopBarShown() const {
    TopBarController* bar = GUIManager::TopBar()->TopBar();
    return bar && bar->node()->activeSelf();
  }
  std::string BadgeNumber() const { return page->rankIndicator.Get()->rankLabel.Get()->text(); }

  Main_Page* page = nullptr;
};

TEST_F(MainPageRewardsTest, AnUnchangedRankOpensNothingAndTheBadgeShowsIt) {
  APIHelper::GetStatusData status;
  status.rank = Ladder(20, 22);
  page->CheckForRewards(status);
  // Ten frames give a wrongly requested dialog time to appear before its absence is checked.
  harness.StepFrames(10);
  EXPECT_FALSE(GUIManager::Modal()->ModalIsVisible());
  EXPECT_EQ(BadgeNumber(), "20");
  EXPECT_EQ(page->rankIndicator.Get()->elementCanvasgroup.Get()->alpha(), 1);
}

TEST_F(MainPageRewardsTest, AChangedRankOpensTheDialogOverTheServersRankAndTheTopBarComesBackOnClose) {
  // The bar is shown first, so that finding it hidden below proves a change made by the rewards
  // check.
  GUIManager::TopBar()->ToggleShow(true);
  APIHelper::GetStatusData status;
  status.rank = Ladder(19, 24);
  page->CheckForRewards(status);
  // The page's badge shows the server's rank at once, before the dialog stores it.
  EXPECT_EQ(BadgeNumber(), "19");
  // No frame has been stepped since the call, so CheckForRewards itself must have hidden the bar.
  EXPECT_FALSE(TopBarShown());
  // Waits at most 60 frames for the dialog to be visible and its animation finished; the cast and
  // the button press below need it in place.
  ASSERT_TRUE(harness.StepUntil(
      [] { return GUIManager::Modal()->ModalIsVisible() && !GUIManager::Modal()->IsAnimating(); }, 60));
  auto* rewards = dynamic_cast<Rewards_Modal*>(GUIManager::Modal()->CurrentModal());
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->rankObject.Get()->rankData, Ladder(19, 24));
  EXPECT_FALSE(TopBarShown());
  rewards->awesomeButton.Get()->OnButtonClick();
  ASSERT_TRUE(harness.StepUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }, 60));
  EXPECT_TRUE(TopBarShown());
  // The stored rank has moved from 20/22 to 19/24 by the time the dialog is closed.
  EXPECT_EQ(DataManager::UserRank(), Ladder(19, 24));
}

}  // namespace
}  // namespace Skarnvald
