// The developer test page against the loopback REST server: one "public/get-units" while it
// is prepared, one more for each "GetUnits" press, nothing changed by the replies; a swipe
// is written to the log by its direction's name.
#include <gtest/gtest.h>

#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/main_button.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/developer/test_page.h"
#include "frontend/frontend_page_types.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

class TestPageNetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    std::string error;
    ASSERT_TRUE(engine::ContentStore::Of(harness.world()).OpenDefault(&error)) << error;
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
  }
  Test_Page* Page() const { return dynamic_cast<Test_Page*>(GUIManager::Page()->CurrentPageInfo().page()); }
  std::size_t Asked() const { return RequestsTo("/api/public/get-units").size(); }
  void PressThreeTimes(const std::string& reply);
};

// One request while the page is prepared, one per press; the page stays as it was.
void TestPageNetTest::PressThreeTimes(const std::string& reply) {
  Serve(std::string(R"({"method":"POST","path":"/api/public/get-units","json":)") + reply + "}");
  GUIManager::Page()->Show(PageState::TEST, false);
  ASSERT_TRUE(RunUntil([&] { return Page() && !GUIManager::Page()->IsShowing(); }));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Asked(), 1u);
  MainButton* button = Page()->button.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->buttonLabel.Get()->text(), "GETUNITS");  // the button shows its text in capitals
  const int children = Page()->node()->childCount();
  for (std::size_t press = 1; press <= 3; ++press) {
    harness.StepSeconds(0.3);  // past the button's guard against double clicks
    const engine::ClickResult click = engine::PointerRouter::Click(*button->node());
    ASSERT_TRUE(click.clicked) << click.reason;
    ASSERT_TRUE(RunUntil([&] { return Asked() == 1 + press; }));
    ASSERT_TRUE(RunUntilIdle());
  }
  EXPECT_EQ(Asked(), 4u);
  EXPECT_EQ(Page()->node()->childCount(), children);
  EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::TEST);
}

TEST_F(TestPageNetTest, EachGetUnitsPressSendsOneRequestAndAGoodReplyChangesNothing) {
  PressThreeTimes(R"({"data":{"units":[]}})");
}

TEST_F(TestPageNetTest, AnErrorReplyChangesNothingEither) { PressThreeTimes(R"({"error":"nope"})"); }

TEST_F(TestPageNetTest, ASwipeIsLoggedByItsDirection) {
  Serve(R"({"method":"POST","path":"/api/public/get-units","json":{"data":{}}})");
  GUIManager::Page()->Show(PageState::TEST, false);
  ASSERT_TRUE(RunUntil([&] { return Page() && !GUIManager::Page()->IsShowing(); }));
  Swipeable* swipe = Page()->swipeable.Get();
  ASSERT_TRUE(swipe && swipe->OnSwipe);
  engine::LogCapture log;
  for (auto [direction, name] :
       {std::pair{Swipeable::SwipeDirection::LEFT, "LEFT"}, std::pair{Swipeable::SwipeDirection::DOWN, "DOWN"}}) {
    SCOPED_TRACE(name);
    log.Clear();
    swipe->OnSwipe(direction);
    EXPECT_TRUE(log.Contains(name));
  }
}

}  // namespace
}  // namespace Skarnvald
