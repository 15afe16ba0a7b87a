/*
 * Drives the dialog host through a whole interface with a page below it. Each test opens dialogs
 * by type, lets the frames settle and then compares the recorded event line, the canvas state and
 * the children of the modal holder. The event line records sounds and dialog hooks in the order
 * they ran, which makes it the check for order as well as for count.
 */
#include "app/pages/modal_manager.h"

#include <gtest/gtest.h>

#include "app/testdata/frame_test_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald::frame_test {
namespace {

class ModalManagerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_TRUE(MakeGui());
    ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
    // Drops what showing the main page recorded, so the event lines below hold dialog entries
    // alone.
    Events().clear();
  }
  Modal* Open(ModalType type) {
    Modals().SetModalAndShow(type);
    Settle();
    // Null when the load failed, since the host sets its current dialog only after a successful
    // one.
    return Modals().CurrentModal();
  }
  bool CanvasOn() { return Modals().modalCanvas->enabled(); }
};

TEST_F(ModalManagerTest, ShowsLoadedDialogWithFadeAndSound) {
  Modal* m = Open(ModalType::TEST);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Type(), ModalType::TEST);
  EXPECT_TRUE(Modals().ModalIsVisible());
  EXPECT_TRUE(CanvasOn());
  EXPECT_FLOAT_EQ(Modals().modalCanvasGroup->alpha(), 1.0f);
  // Sound 1 is the confirm sound; it comes before both hooks because ShowModal plays it first.
  EXPECT_EQ(Joined(Events()), "sound:1 modalBeforeShow:TEST modalShow:TEST");

  Events().clear();
  Modals().Hide(false);
  Settle();
  // Sound 2 is the cancel sound, played as the fade starts; the hook follows once the fade has
  // ended.
  EXPECT_EQ(Joined(Events()), "sound:2 modalHide:TEST");
  EXPECT_EQ(Modals().CurrentModal(), nullptr);
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_FALSE(CanvasOn());
  EXPECT_EQ(Modals().modalHolder->childCount(), 0);
}

TEST_F(ModalManagerTest, ANewDialogReplacesTheShownOneAtOnce) {
  ASSERT_TRUE(Open(ModalType::TEST));
  int hideEvents = 0;
  Modals().OnHide.Add([&] { ++hideEvents; }).Detach();
  // Added to tell the two ways of hiding apart: HideLogic would clear this entry, HideInstantly
  // doesn't.
  BackLogic::AddInterception([] {}, BackLogic::InterceptType::MODAL);
  Events().clear();
  Modals().Instantiate(ModalType::LOBBY, [](Modal* m) { m->Show(); });
  // The old one goes in the same call: its hide hook runs, no closing sound.
  EXPECT_EQ(Joined(Events()), "modalHide:TEST");
  EXPECT_EQ(hideEvents, 1);
  Settle();
  ASSERT_NE(Modals().CurrentModal(), nullptr);
  EXPECT_EQ(Modals().CurrentModal()->Type(), ModalType::LOBBY);
  EXPECT_EQ(Modals().modalHolder->childCount(), 1);
  // Removed at once, the dialog interceptions stay.
  EXPECT_EQ(BackLogic::ModalStackSize(), 1u);
}

TEST_F(ModalManagerTest, BackgroundClickClosesOnlyWhenAllowed) {
  ASSERT_TRUE(Open(ModalType::TEST));
  // The catcher covers the page: the page's button is out of reach.
  engine::ClickResult pageClick = engine::PointerRouter::Click("Page Button");
  EXPECT_FALSE(pageClick.clicked);
  ASSERT_NE(engine::PointerRouter::FindInScene("Page Button"), nullptr);
  EXPECT_NE(pageClick.reason.find("blocked by \"Modal Background\""), std::string::npos) << pageClick.reason;

  // A person clicks beside the dialog.
  Modals().BlockHide(true);
  engine::ClickResult bg = engine::PointerRouter::ClickAt({10, 10});
  // The click does reach the catcher; it is the host that ignores it while hiding is blocked. A
  // successful click therefore says nothing about closing.
  ASSERT_TRUE(bg.clicked) << bg.reason;
  Settle();
  EXPECT_TRUE(Modals().ModalIsVisible());
  Modals().BlockHide(false);
  ASSERT_TRUE(engine::PointerRouter::ClickAt({10, 10}).clicked);
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
  // The catcher went out of reach together with the dialog, so the page button can be clicked
  // again.
  EXPECT_TRUE(engine::PointerRouter::Click("Page Button").clicked);

  // A dialog that does not close on background clicks.
  ASSERT_TRUE(Open(ModalType::LOBBY));
  ASSERT_TRUE(engine::PointerRouter::ClickAt({10, 10}).clicked);
  Settle();
  EXPECT_TRUE(Modals().ModalIsVisible());
}

TEST_F(ModalManagerTest, BlockHideStopsHideButNotForcedHide) {
  ASSERT_TRUE(Open(ModalType::TEST));
  Modals().BlockHide(true);
  Modals().Hide(false);
  Settle();
  EXPECT_TRUE(Modals().ModalIsVisible());
  Modals().Hide(true);
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_FALSE(Modals().BlockHide());  // cleared with the showing
}

TEST_F(ModalManagerTest, ShowTwiceRunsOnceAndHideDuringFadeInIsIgnored) {
  // The empty opener leaves the dialog loaded but not shown, so the test can time the Show calls
  // itself.
  Modals().Instantiate(ModalType::TEST, [](Modal*) {});
  h.StepUntil([&] { return Modals().CurrentModal() != nullptr; }, 10);
  Modals().Show();
  Modals().Show();
  // The argument true overrides BlockHide only; HideLogic still refuses while isAnimating is set.
  Modals().Hide(true);  // the fade-in is running
  Settle();
  EXPECT_EQ(Joined(Events()), "sound:1 modalBeforeShow:TEST modalShow:TEST");
  EXPECT_TRUE(Modals().ModalIsVisible());
}

TEST_F(ModalManagerTest, EventsBelongToOneShowing) {
  int early = 0, late = 0;
  // Added before the load, whose reset clears the events, so this listener is never called.
  Modals().OnShow.Add([&] { ++early; }).Detach();
  Modals().Instantiate(ModalType::TEST, [&](Modal* m) {
    Modals().OnShow.Add([&] { ++late; }).Detach();
    m->Show();
  });
  Settle();
  EXPECT_EQ(early, 0);
  EXPECT_EQ(late, 1);
  Modals().Hide(false);
  Settle();
  Open(ModalType::TEST);
  // The hide cleared the listener, so the second showing leaves the count at 1.
  EXPECT_EQ(late, 1);
}

TEST_F(ModalManagerTest, UnknownDialogLeavesTheManagerEmpty) {
  // EMPTY has no row in the address table. REWARDS has one, yet its load fails in this setup too,
  // so both a missing address and a failed load are covered.
  for (ModalType type : {ModalType::EMPTY, ModalType::REWARDS}) {
    bool called = false;
    h.ClearLog();
    Modals().Instantiate(type, [&](Modal*) { called = true; });
    Settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.LogContains("Failed to load modalType: " + std::string(engine::EnumName(type))));
    EXPECT_EQ(Modals().CurrentModal(), nullptr);
    EXPECT_FALSE(CanvasOn());
  }
}

TEST_F(ModalManagerTest, HideFadeReportsValuesDownToZero) {
  ASSERT_TRUE(Open(ModalType::TEST));
  std::vector<float> fades;
  // Has to follow Open, because loading a dialog clears the listeners.
  Modals().OnHideFade.Add([&](float v) { fades.push_back(v); }).Detach();
  Modals().HideLogic();
  Settle();
  ASSERT_FALSE(fades.empty());
  // Equal neighbours are allowed and only a rise fails: 1, 0.25, 0, 0 would pass.
  for (std::size_t i = 1; i < fades.size(); ++i) EXPECT_LE(fades[i], fades[i - 1]);
  EXPECT_FLOAT_EQ(fades.back(), 0.0f);
}

}  // namespace
}  // namespace Skarnvald::frame_test
