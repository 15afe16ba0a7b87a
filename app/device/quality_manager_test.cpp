/*
 * Checks how the start-up tier is chosen and how the manager adapts to frame rates that the tests
 * set. Apart from the pure memory rule, the tests build a manager with its sub-managers through
 * the fixture's Make, switch adaptation on and run checks at a fixed frame time. They then compare
 * the tier, the render-scale step and the renderer's state. Preferences have to be set before
 * Make, because start-up reads them.
 */
#include "app/device/quality_manager.h"

#include <gtest/gtest.h>

#include "app/testdata/quality_fixture.h"

namespace Skarnvald {
namespace {

using engine::RuntimePlatform;
using QT = QualityTier;

// Covers both sides of each memory limit, then the cases that fall back to the configured default:
// a memory size of 0 and platforms other than Android.
TEST(QualityManagerTierTest, MemoryRule) {
  QualityConfig config;
  config.defaultQualityTier = QT::NORMAL;
  struct Case {
    RuntimePlatform platform;
    int memory;
    QT expected;
  } cases[] = {
      {RuntimePlatform::Android, 2048, QT::LOWEST},      {RuntimePlatform::Android, 3071, QT::LOWEST},
      {RuntimePlatform::Android, 3072, QT::LOW},         {RuntimePlatform::Android, 4095, QT::LOW},
      {RuntimePlatform::Android, 4096, QT::NORMAL},      {RuntimePlatform::Android, 5119, QT::NORMAL},
      {RuntimePlatform::Android, 5120, QT::HIGH},        {RuntimePlatform::Android, 16384, QT::HIGH},
      {RuntimePlatform::Android, 0, QT::NORMAL},         {RuntimePlatform::LinuxPlayer, 2048, QT::NORMAL},
      {RuntimePlatform::IPhonePlayer, 2048, QT::NORMAL},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QualityManager::DefaultQualityTierFor(c.platform, c.memory, config), c.expected) << c.memory;
}

using QualityManagerTest = testing::QualityFixture;

TEST_F(QualityManagerTest, StartUpTierIsClampedToThePlatformRange) {
  QualityConfig config;
  config.minQualityTier = QT::LOW;
  config.maxQualityTier = QT::HIGH;
  Make(config, RuntimePlatform::Android, 2048);
  EXPECT_EQ(q->CurrentQualityTier, QT::LOW);  // LOWEST by memory, raised to the minimum
  // The renderer's level is the tier's number, so LOW is 1.
  EXPECT_EQ(renderer().GetQualityLevel(), 1);
  EXPECT_EQ(renderer().targetFrameRate(), config.maxFramerate);
  EXPECT_TRUE(q->IsInitialized);
  EXPECT_TRUE(audio->IsAudioForcedMono());
}

TEST_F(QualityManagerTest, StoredTierAboveTheMaximumIsLowered) {
  // 4 is ULTRA, one above the maximum of HIGH set below.
  engine::Prefs::Default().SetInt("CurrentQualityTier", 4);
  QualityConfig config;
  config.maxQualityTier = QT::HIGH;
  Make(config);
  EXPECT_EQ(q->CurrentQualityTier, QT::HIGH);
}

// At 30 frames per second every check is slow, as the limit is 60 - 5 = 55. Three checks use up
// the render-scale steps, and the fourth has only the tier left to lower.
TEST_F(QualityManagerTest, SlowMatchLowersRenderScaleFirstThenTheTier) {
  QualityConfig config;
  config.defaultQualityTier = QT::NORMAL;
  config.minQualityTier = QT::LOW;
  Make(config);
  q->SetDynamicQualityManagementActive();
  h.SetFrameTime(1.0f / 30.0f);

  for (int expectedStep = 1; expectedStep <= 3; ++expectedStep) {
    RunCheck();
    EXPECT_EQ(scale->CurrentRenderScaleStep, expectedStep);
    EXPECT_EQ(q->CurrentQualityTier, QT::NORMAL);
  }
  RunCheck();
  EXPECT_EQ(q->CurrentQualityTier, QT::LOW);
  EXPECT_EQ(renderer().GetQualityLevel(), 1);
  // Tier changes during play go through ChangeQualityTier, which asks the renderer to leave out
  // expensive changes.
  EXPECT_FALSE(renderer().lastChangeAppliedExpensive());
  // The render-scale manager took the new tier's minimum in the same frame.
  EXPECT_FLOAT_EQ(scale->MinRenderScale, config.minRenderScaleLow);
  // The step stays at 3 when the tier drops, so the scale in use is the new tier's minimum.
  EXPECT_FLOAT_EQ(renderer().renderScale(), config.minRenderScaleLow);

  // At the minimum step and the platform's minimum tier, slow checks change nothing.
  RunCheck();
  EXPECT_EQ(q->CurrentQualityTier, QT::LOW);
  EXPECT_EQ(scale->CurrentRenderScaleStep, 3);
}

TEST_F(QualityManagerTest, ChecksWaitForTheCooldown) {
  Make(QualityConfig{});
  q->SetDynamicQualityManagementActive();
  h.SetFrameTime(1.0f / 30.0f);
  // The cooldown is 5 s, so the timer is still running here.
  h.StepSeconds(4.9);
  EXPECT_FALSE(q->qualityCheckIsReady);
  EXPECT_EQ(scale->CurrentRenderScaleStep, 0);
  h.StepSeconds(0.2);  // the timer ran out; the check runs on the frame after
  EXPECT_EQ(scale->CurrentRenderScaleStep, 1);
}

// Each raise takes five checks at the target. Starting from step 2, checks 5 and 10 bring the step
// to 0, and check 15 raises the tier.
TEST_F(QualityManagerTest, FastMatchRegainsRenderScaleBeforeTheTier) {
  engine::Prefs::Default().SetInt("CurrentRenderScaleStep", 2);
  QualityConfig config;
  config.defaultQualityTier = QT::NORMAL;
  Make(config);
  q->SetDynamicQualityManagementActive();
  h.SetFrameTime(1.0f / 60.0f);
  for (int i = 0; i < 4; ++i) RunCheck();
  // Four checks are one short of the required five.
  EXPECT_EQ(scale->CurrentRenderScaleStep, 2);
  RunCheck();
  EXPECT_EQ(scale->CurrentRenderScaleStep, 1);  // not the tier
  EXPECT_EQ(q->CurrentQualityTier, QT::NORMAL);
  for (int i = 0; i < 5; ++i) RunCheck();
  EXPECT_EQ(scale->CurrentRenderScaleStep, 0);
  for (int i = 0; i < 5; ++i) RunCheck();
  EXPECT_EQ(q->CurrentQualityTier, QT::HIGH);
}

// The comparisons are exact at the edges: slow means below 55, and at the target means 59 or more.
TEST_F(QualityManagerTest, AverageBandsAroundTheTarget) {
  // Target 60: 55 is neither slow nor at the target, 54 is slow, 59 is at the target.
  struct Case {
    float fps;
    int step;
    int checksAtMax;
  } cases[] = {{55, 0, 0}, {54, 1, 0}, {59, 0, 1}};
  for (const Case& c : cases) {
    // Clears the previous case's manager, so step and check count start from 0 again.
    h.world().Reset();
    Make(QualityConfig{});
    q->SetDynamicQualityManagementActive();
    h.SetFrameTime(1.0f / c.fps);
    RunCheck();
    EXPECT_EQ(scale->CurrentRenderScaleStep, c.step) << c.fps;
    EXPECT_EQ(q->checksAtMaxFps, c.checksAtMax) << c.fps;
  }
}

TEST_F(QualityManagerTest, EndOfMatchStoresTierAndStepForTheNextRun) {
  QualityConfig config;
  Make(config);
  q->SetDynamicQualityManagementActive();
  h.SetFrameTime(1.0f / 20.0f);
  // Three checks lower the render scale to step 3, and the fourth lowers the tier from NORMAL to
  // LOW.
  for (int i = 0; i < 4; ++i) RunCheck();
  ASSERT_EQ(q->CurrentQualityTier, QT::LOW);
  q->SetDynamicQualityManagementInactive();
  EXPECT_FALSE(q->dynamicQualityManagementActive);

  // A new run reads the file.
  h.world().Reset();
  engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
  Make(config);
  // Without the stored values this run would start at NORMAL and step 0.
  EXPECT_EQ(q->CurrentQualityTier, QT::LOW);
  EXPECT_EQ(scale->CurrentRenderScaleStep, 3);
}

// With adaptation disabled the begin handler returns early, but the end handler still writes the
// tier.
TEST_F(QualityManagerTest, LocalBattleEndStoresEvenWithoutAdaptation) {
  QualityConfig config;
  config.enableDynamicQualityManagement = false;
  config.defaultQualityTier = QT::HIGH;
  Make(config);
  q->SetDynamicQualityManagementActiveLocal();
  EXPECT_FALSE(q->dynamicQualityManagementActive);
  q->SetDynamicQualityManagementInactive();
  // The fallback of -1 tells a missing entry from a stored tier; 3 is HIGH.
  EXPECT_EQ(engine::Prefs::Default().GetInt("CurrentQualityTier", -1), 3);
}

TEST_F(QualityManagerTest, AccessorsAndDuplicateTypes) {
  Make(QualityConfig{});
  EXPECT_EQ(QualityManager::RenderScale(), scale);
  EXPECT_EQ(QualityManager::RenderTextures(), textures);
  EXPECT_EQ(QualityManager::Audio(), audio);
  EXPECT_EQ(QualityManager::Lighting(), lighting);
  // No sub-manager is registered under NONE, so the lookup finds nothing.
  EXPECT_EQ(q->GetSubManager<RenderScaleQualityManager>(SubQualityManager::SubQualityManagerType::NONE), nullptr);

  // A second render-scale manager is reported and left out.
  auto* extra = engine::Node::Create("Extra", q->node())->AddComponent<RenderScaleQualityManager>();
  // Added behind the existing references, so Init meets the original first and keeps it.
  q->subQualityManagerRefs.push_back(extra);
  h.ClearLog();
  q->Init(RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(QualityManager::RenderScale(), scale);
  EXPECT_TRUE(h.LogContains("more than one sub-manager"));

  engine::Destroy(q->node());
  EXPECT_EQ(QualityManager::RenderTextures(), nullptr);  // shutting down
}

}  // namespace
}  // namespace Skarnvald
