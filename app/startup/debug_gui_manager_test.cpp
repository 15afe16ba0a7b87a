/*
 * Exercises the debug overlay from outside: messages go in through engine::Log, frames are stepped
 * so that the dialog can load, and the dialog text, the canvas state and the statistics label are
 * read back. The dialog and the statistics share one canvas, so it has to stay on while either of
 * them needs it.
 */
#include "app/startup/debug_gui_manager.h"

#include <gtest/gtest.h>

#include "app/device/quality_manager.h"
#include "app/testdata/frame_test_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "online/data_manager.h"

namespace Skarnvald::frame_test {
namespace {

class DebugGUIManagerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_TRUE(MakeGui());
    debug = GUIManager::Debug();
    ASSERT_NE(debug, nullptr);
  }
  // Null both when no dialog is open and when the open one is of another type, so a test asserts
  // it before its first read of the text.
  TestErrorModal* Dialog() { return dynamic_cast<TestErrorModal*>(debug->CurrentModal()); }
  DebugGUIManager* debug = nullptr;
};

TEST_F(DebugGUIManagerTest, FirstErrorOpensTheDialogAndTheSecondDoesNot) {
  EXPECT_FALSE(debug->canvas->enabled());
  engine::Log::Info("hello");
  engine::Log::Warning("careful");
  // The load takes frames, so several are stepped before the absence of a dialog is taken as
  // proof.
  h.StepFrames(5);
  EXPECT_FALSE(debug->ModalIsVisible());
  EXPECT_EQ(debug->CurrentModal(), nullptr);

  engine::Log::Error("first failure");
  h.StepFrames(5);
  ASSERT_TRUE(debug->ModalIsVisible());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Type(), ModalType::ERROR);
  EXPECT_EQ(Dialog()->text, "<color=red>ERROR<color=white>\nfirst failure\n");
  EXPECT_TRUE(debug->canvas->enabled());
  // Shown on the overlay's own canvas, not by the dialog host.
  EXPECT_EQ(Modals().CurrentModal(), nullptr);

  engine::Log::Exception("second failure");
  h.StepFrames(5);
  // Even an exception does not replace the text of the error that came first.
  EXPECT_EQ(Dialog()->text, "<color=red>ERROR<color=white>\nfirst failure\n");

  debug->Hide();
  EXPECT_FALSE(debug->ModalIsVisible());
  EXPECT_FALSE(debug->canvas->enabled());
  // Hiding the dialog does not arm the overlay again: the first error has used up the one dialog
  // of the run.
  engine::Log::Error("third failure");
  h.StepFrames(5);
  EXPECT_EQ(debug->CurrentModal(), nullptr);
}

TEST_F(DebugGUIManagerTest, ExceptionsAreNamedAsSuch) {
  engine::Log::Exception("bad state");
  h.StepFrames(5);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->text, "<color=red>EXCEPTION<color=white>\nbad state\n");
}

TEST_F(DebugGUIManagerTest, ErrorTextCarriesNoApiToken) {
  DataManager::APIToken("tok-5f3a9c1e77");
  // The token stands in the message twice, as a query parameter and as bare text, and neither may
  // reach the dialog.
  engine::Log::Error("call user/resume?token=tok-5f3a9c1e77 failed for tok-5f3a9c1e77");
  h.StepFrames(5);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->text.find("tok-5f3a9c1e77"), std::string::npos) << Dialog()->text;
  // The token is set through a static call, so it is cleared here to keep it out of the tests that
  // follow.
  DataManager::APIToken("");
}

TEST_F(DebugGUIManagerTest, StatisticsKeepTheCanvasOn) {
  debug->ToggleQualityManagementStats(true);
  debug->QualityStatsText = [] { return std::optional<std::string>(" Quality tier: HIGH"); };
  h.StepFrame();
  EXPECT_EQ(debug->qualityManagementText->text(), " Quality tier: HIGH");
  engine::Log::Error("boom");
  h.StepFrames(5);
  debug->Hide();
  // The dialog is gone, but the statistics still hold the canvas; it goes off when they are
  // switched off as well.
  EXPECT_TRUE(debug->canvas->enabled());
  debug->ToggleQualityManagementStats(false);
  EXPECT_FALSE(debug->canvas->enabled());
}

TEST_F(DebugGUIManagerTest, StatisticsLineReadsTheQualityManager) {
  debug->ToggleQualityManagementStats(true);
  h.StepFrame();
  EXPECT_EQ(debug->qualityManagementText->text(), "");  // no quality manager yet
  auto* quality = engine::Node::Create("Quality Manager")->AddComponent<QualityManager>();
  quality->IsInitialized = true;
  quality->CurrentQualityTier = QualityTier::HIGH;
  quality->AverageFPS = 58;
  h.StepFrame();
  const std::string text = debug->qualityManagementText->text();
  // rfind with position 0 can match at the very start and nowhere else, so this is a prefix test.
  EXPECT_EQ(text.rfind(" Quality tier: HIGH | RenderScale: ", 0), 0u) << text;
  EXPECT_NE(text.find(" | FPS: "), std::string::npos) << text;
  EXPECT_NE(text.find("\n MinMaxScale: "), std::string::npos) << text;
}

}  // namespace
}  // namespace Skarnvald::frame_test
