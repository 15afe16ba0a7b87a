// The menu background from the shipped UI manager content: loaded once for pages of one
// kind, loaded again after the battle page dropped it, refused with a log for a captain the
// catalogue lacks; the animated background's timers all go with Stop and come back with Play;
// the captain preview loads the selected captain once and supersedes a running load.
#include <gtest/gtest.h>

#include "battlefield/captain_controller.h"
#include "engine/testing/log_capture.h"
#include "engine/ui/rect_transform.h"
#include "frontend/backgrounds/background.h"
#include "frontend/backgrounds/background_halvaren_controller.h"
#include "frontend/model_viewer/page_element_model_viewer.h"
#include "frontend/testdata/captain_fixture.h"

namespace Skarnvald {
namespace {

using Type = BackgroundConfig::BackgroundType;

// Drives the manager's coroutine from plain test code: Set starts it and steps until it ends, so
// the checks after it see a finished switch. A fatal assertion inside Set leaves just that helper,
// and the test body then runs on.
class BackgroundTest : public testing_env::CaptainFrontEndTest {
 protected:
  // Runs Set to its end.
  void Set(Type type) {
    engine::RoutineRef run = backgrounds->StartRoutine(backgrounds->Set(type));
    ASSERT_TRUE(StepUntil([&] { return !run.IsRunning(); }));
  }
  // Gives null both when nothing is loaded and when the loaded background is of another class.
  BackgroundHalvarenController* Halvaren() const {
    return dynamic_cast<BackgroundHalvarenController*>(backgrounds->CurrentBackground());
  }
};

// The second Set finds the recorded kind equal to the asked one and returns before the unload, so
// the load count stays at 1 and the same object stays in place.
TEST_F(BackgroundTest, TwoSwitchesToTheFactionBackgroundLoadItOnce) {
  Set(Type::FACTION);
  ASSERT_NE(Halvaren(), nullptr);
  EXPECT_TRUE(Halvaren()->isActive);
  Background* first = backgrounds->CurrentBackground();
  Set(Type::FACTION);
  EXPECT_EQ(backgrounds->LoadCount(), 1);
  EXPECT_EQ(backgrounds->CurrentBackground(), first);
}

// The unload resets the recorded kind to NONE, so the second Set of FACTION no longer counts as a
// repeat and loads afresh, taking the count from 1 to 2.
TEST_F(BackgroundTest, AfterTheBattlePageDroppedItTheNextFactionPageLoadsItAgain) {
  Set(Type::FACTION);
  engine::Weak<Background> first(backgrounds->CurrentBackground());
  backgrounds->UnloadCurrentBackground();
  EXPECT_EQ(backgrounds->CurrentBackgroundType, Type::NONE);
  EXPECT_EQ(backgrounds->CurrentBackground(), nullptr);
  // The weak reference is checked after one more frame, by which time the released background must
  // be gone.
  harness.StepFrame();
  EXPECT_FALSE(first) << "the unloaded background is still there";
  Set(Type::FACTION);
  EXPECT_EQ(backgrounds->LoadCount(), 2);
  ASSERT_NE(Halvaren(), nullptr);
  EXPECT_TRUE(Halvaren()->isActive);
}

// NONE differs from FACTION, so Set runs the unload and ends there, before any reference is looked
// up.
TEST_F(BackgroundTest, ASwitchToNoneStopsAndReleasesIt) {
  Set(Type::FACTION);
  engine::Weak<Background> first(backgrounds->CurrentBackground());
  Set(Type::NONE);
  harness.StepFrame();
  EXPECT_FALSE(first);
  EXPECT_EQ(backgrounds->CurrentBackgroundType, Type::NONE);
}

// Set ends before it starts a load: no captain is found, so the reference stays unset, the count
// stays 0 and the log carries the kind's enum name.
TEST_F(BackgroundTest, ACaptainTheCatalogueLacksGivesNoBackgroundAndALog) {
  DataManager::SelectedCaptainID("vethrisa");
  engine::LogCapture log;
  Set(Type::FACTION);
  EXPECT_EQ(backgrounds->CurrentBackground(), nullptr);
  EXPECT_EQ(backgrounds->LoadCount(), 0);
  EXPECT_TRUE(log.Contains("Background AssetRef is null: FACTION"));
}

TEST_F(BackgroundTest, StopCancelsEveryPendingTimerAndPlayStartsThemAgain) {
  Set(Type::FACTION);
  BackgroundHalvarenController* sky = Halvaren();
  ASSERT_NE(sky, nullptr);
  // The shooting star's and the lightning's waits, the five window steps and three star loops.
  EXPECT_EQ(sky->PendingTweenCount(), 10);
  // Copied first, because Stop empties the list and the ids would be lost for the check below.
  const std::vector<engine::TweenId> listed = sky->tweenList;
  sky->Stop();
  EXPECT_FALSE(sky->isActive);
  EXPECT_TRUE(sky->tweenList.empty());
  for (engine::TweenId id : listed) EXPECT_FALSE(engine::Tweens::IsRunning(id)) << "tween " << id;
  // Nothing wakes up later either: the clouds stand still and no timer fires.
  engine::RectTransform* cloudRect = sky->cloudClose1.Get()->GetComponent<engine::RectTransform>();
  ASSERT_NE(cloudRect, nullptr);
  // The position after Stop is the baseline for two checks: 120 frames must leave it unchanged,
  // and one frame after Play must raise it.
  const float cloud = cloudRect->anchoredPosition.x;
  harness.StepFrames(120);
  EXPECT_EQ(cloudRect->anchoredPosition.x, cloud);
  EXPECT_EQ(sky->PendingTweenCount(), 0);
  sky->Play();
  EXPECT_EQ(sky->PendingTweenCount(), 10);
  harness.StepFrame();
  EXPECT_GT(cloudRect->anchoredPosition.x, cloud) << "the close clouds drift rightwards";
}

TEST_F(BackgroundTest, TheWindowClosesInItsFiveSteps) {
  Set(Type::FACTION);
  engine::RectTransform* window = Halvaren()->maskholderWindow.Get();
  ASSERT_NE(window, nullptr);
  struct Step {
    double at;
    float height;
  };
  const Step steps[] = {{5.2, 87}, {6.2, 64.3f}, {6.8, 50}, {7.2, 21}, {8.3, 0}};
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    // The table's times count from the end of Set, so the loop steps by the differences: 5.2, 1.0,
    // 0.6, 0.4 and 1.1 seconds.
    harness.StepSeconds(s.at - now);
    now = s.at;
    EXPECT_NEAR(window->sizeDelta.y, s.height, 0.01);
    EXPECT_EQ(window->sizeDelta.x, 100);
  }
}

TEST_F(BackgroundTest, ThePreviewLoadsTheSelectedCaptainOnceAndOnItsOwnLayer) {
  Set(Type::FACTION);
  PageElement_ModelViewer* preview = backgrounds->CurrentBackground()->modelViewer.Get();
  ASSERT_NE(preview, nullptr);
  backgrounds->CurrentBackground()->SetAndShowCaptain(Captain::CaptainType::ORDRUGG);
  // A second captain before the first arrived supersedes it.
  backgrounds->CurrentBackground()->SetAndShowCaptain(Captain::CaptainType::LORD_VAELORIN_SKARRETH);
  ASSERT_TRUE(StepUntil([&] { return preview->CurrentCaptain() != nullptr; }));
  // Five further frames let a late first load show itself, as a second child or a wrong id.
  harness.StepFrames(5);
  EXPECT_EQ(preview->currentCaptainID, Captain::CaptainType::LORD_VAELORIN_SKARRETH);
  engine::Node* spawn = preview->modelSpawnPoint.Get();
  ASSERT_EQ(spawn->childCount(), 1) << "the superseded load left a model";
  EXPECT_EQ(spawn->GetChild(0)->layer(), PageElement_ModelViewer::PREVIEW_LAYER);
  EXPECT_TRUE(preview->rawImageRenderTexture.Get()->enabled());
  CaptainController* shown = preview->CurrentCaptain();
  // Asking for the captain already on show must keep the same controller object, hence the
  // comparison by pointer.
  backgrounds->CurrentBackground()->SetAndShowCaptain(Captain::CaptainType::LORD_VAELORIN_SKARRETH);
  harness.StepFrames(5);
  EXPECT_EQ(preview->CurrentCaptain(), shown) << "the captain already shown was loaded again";
  // Hidden: the model and the texture go.
  backgrounds->ToggleCaptainVisibility(false);
  harness.StepFrame();
  EXPECT_EQ(spawn->childCount(), 0);
  EXPECT_FALSE(preview->rawImageRenderTexture.Get()->enabled());
}

// A missing model still ends in a current captain with the requested id; the logged warning is
// what tells it from a normal load.
TEST_F(BackgroundTest, ACaptainWithoutAModelStandsAsThePlaceholderWithAWarning) {
  Set(Type::FACTION);
  PageElement_ModelViewer* preview = backgrounds->CurrentBackground()->modelViewer.Get();
  engine::LogCapture log;
  backgrounds->CurrentBackground()->SetAndShowCaptain(Captain::CaptainType::ZHAOLOCH);
  ASSERT_TRUE(StepUntil([&] { return preview->CurrentCaptain() != nullptr; }));
  EXPECT_EQ(preview->currentCaptainID, Captain::CaptainType::ZHAOLOCH);
  EXPECT_TRUE(log.Contains("ZHAOLOCH has no model"));
}

// Unlike a captain without a model, one absent from the catalogue leaves the spawn point empty. A
// fixed ten frames are stepped, since there is no arrival to wait for.
TEST_F(BackgroundTest, ACaptainMissingFromTheCatalogueShowsNothing) {
  Set(Type::FACTION);
  PageElement_ModelViewer* preview = backgrounds->CurrentBackground()->modelViewer.Get();
  engine::LogCapture log;
  backgrounds->CurrentBackground()->SetAndShowCaptain(Captain::CaptainType::YLLEBRAND);
  harness.StepFrames(10);
  EXPECT_EQ(preview->CurrentCaptain(), nullptr);
  EXPECT_EQ(preview->modelSpawnPoint.Get()->childCount(), 0);
  EXPECT_TRUE(log.Contains("YLLEBRAND is not in the catalogue"));
}

}  // namespace
}  // namespace Skarnvald
