/*
 * Checks the render-scale arithmetic by itself, then the same rules through a manager built by the
 * fixture, with the density and the stored step set beforehand.
 */
#include "app/device/render_scale_quality_manager.h"

#include <gtest/gtest.h>

#include "app/testdata/quality_fixture.h"

namespace Skarnvald {
namespace {

TEST(RenderScaleArithmeticTest, DensityCapAndSteps) {
  // 420 / 560 = 0.75; the next three cases are a density at the limit, a density of 0 and a limit
  // of 0, none of which cap.
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::MaxRenderScaleFor(560, 420), 0.75f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::MaxRenderScaleFor(420, 420), 1.0f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::MaxRenderScaleFor(0, 420), 1.0f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::MaxRenderScaleFor(300, 0), 1.0f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::RenderScaleAtStep(0.75f, 0.525f, 0), 0.75f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::RenderScaleAtStep(0.75f, 0.525f, 1), 0.675f);
  EXPECT_FLOAT_EQ(RenderScaleQualityManager::RenderScaleAtStep(0.75f, 0.525f, 3), 0.525f);
}

using RenderScaleTest = testing::QualityFixture;

TEST_F(RenderScaleTest, DenseScreenCapsTheMaximum) {
  // Has to be set before Make, since the density is read during Init.
  DisplayMetricsAndroid::SetBridge([] { return 560; });
  QualityConfig config;
  config.maxDpi = 420;
  config.minRenderScaleNormal = 0.7f;
  engine::Prefs::Default().SetInt("CurrentRenderScaleStep", 1);
  Make(config);
  EXPECT_FLOAT_EQ(scale->MaxRenderScale, 0.75f);
  // The tier's share applies to the capped maximum: 0.75 * 0.7 = 0.525. Step 1 then lies a third
  // of the way down, at 0.675.
  EXPECT_FLOAT_EQ(scale->MinRenderScale, 0.525f);
  EXPECT_FLOAT_EQ(renderer().renderScale(), 0.675f);
}

// Unclamped, step 7 would give 1 - 0.6 * 7 / 3 = -0.4 and step -2 would give 1.4.
TEST_F(RenderScaleTest, StoredStepOutsideTheRangeIsClamped) {
  struct Case {
    int stored, step;
  } cases[] = {{7, 3}, {-2, 0}, {2, 2}};
  for (const Case& c : cases) {
    h.world().Reset();
    engine::Prefs::Default().SetInt("CurrentRenderScaleStep", c.stored);
    QualityConfig config;
    config.minRenderScaleNormal = 0.4f;
    Make(config);
    EXPECT_EQ(scale->CurrentRenderScaleStep, c.step) << c.stored;
    float s = renderer().renderScale();
    // The small margin allows for float rounding.
    EXPECT_GE(s, 0.4f - 1e-6f);
    EXPECT_LE(s, 1.0f + 1e-6f);
  }
}

TEST_F(RenderScaleTest, StepsStayInRange) {
  Make(QualityConfig{});
  scale->IncreaseRenderScale();
  EXPECT_EQ(scale->CurrentRenderScaleStep, 0);
  for (int i = 0; i < 5; ++i) scale->ReduceRenderScale();
  EXPECT_TRUE(scale->IsAtMinimumScale());
  // Min refers to the step count: step 0 is the largest scale. The call changes only the step and
  // does not update the renderer.
  scale->SetStepCountToMin();
  EXPECT_TRUE(scale->IsAtMaximumScale());
  EXPECT_FLOAT_EQ(scale->GetCurrentRenderScale(), renderer().renderScale());
}

}  // namespace
}  // namespace Skarnvald
