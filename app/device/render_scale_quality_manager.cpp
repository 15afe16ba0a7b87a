/*
 * Turns a quality tier, a screen density and a step from 0 to 3 into the renderer's render scale.
 * Init computes the limits and restores the stored step; after that, a tier change moves the lower
 * limit and ReduceRenderScale or IncreaseRenderScale moves the step. Each of these ends in
 * SetRenderScaleLevel, which hands the result to the renderer.
 */
#include "app/device/render_scale_quality_manager.h"

#include <algorithm>

#include "app/device/quality_manager.h"
#include "app/startup/display_metrics_android.h"
#include "engine/data/prefs.h"
#include "engine/media/renderer_settings.h"

namespace Skarnvald {

// Reads the manager's current config on each call; the static default keeps the returned reference
// valid when there is no manager.
const QualityConfig& RenderScaleQualityManager::Config() const {
  static const QualityConfig kDefault;
  QualityManager* q = QualityManager::Instance();
  return q ? q->CurrentConfig : kDefault;
}

void RenderScaleQualityManager::Init(QualityTier tier) {
  MaxRenderScale = GetMaxRenderScale();
  // Needs MaxRenderScale first, as the minimum is a share of it.
  MinRenderScale = GetMinRenderScale(tier, MaxRenderScale);
  // A step outside the range (an old or edited file) would give a scale outside
  // min..max, even a negative one.
  CurrentRenderScaleStep = std::clamp(engine::Prefs::Default().GetInt(PREFS_KEY, 0), 0, SCALE_STEPS);
  SetRenderScaleLevel();
}

// Keeps the step and the maximum: at step 3 with a maximum of 1, going from 0.7 to 0.6 lowers the
// scale at once, while at step 0 nothing changes.
void RenderScaleQualityManager::OnQualityTierChanged(QualityTier newQualityTier) {
  MinRenderScale = GetMinRenderScale(newQualityTier, MaxRenderScale);
  SetRenderScaleLevel();
}

// Only sets the value; QualityManager saves the preferences after this call.
void RenderScaleQualityManager::OnQualityManagementEnd() {
  engine::Prefs::Default().SetInt(PREFS_KEY, CurrentRenderScaleStep);
}

// A density of 560 with a limit of 420 gives 0.75. A density or limit of 0 means no cap.
float RenderScaleQualityManager::MaxRenderScaleFor(int dpi, int maxDpi) {
  if (dpi != 0 && dpi > maxDpi && maxDpi > 0) return float(maxDpi) / float(dpi);
  return 1.0f;
}

// Linear between the limits: from 0.75 to 0.525, step 1 gives 0.75 - 0.225 / 3 = 0.675.
float RenderScaleQualityManager::RenderScaleAtStep(float maxScale, float minScale, int step) {
  return maxScale - (maxScale - minScale) * float(step) / float(SCALE_STEPS);
}

float RenderScaleQualityManager::GetMaxRenderScale() const { return MaxRenderScaleFor(GetDPI(), Config().maxDpi); }

float RenderScaleQualityManager::GetMinRenderScale(QualityTier tier, float maxRenderScale) const {
  return maxRenderScale * Config().GetMinRenderScale(tier);
}

void RenderScaleQualityManager::SetRenderScaleLevel() {
  if (auto* r = engine::RendererSettings::Current())
    r->SetRenderScale(RenderScaleAtStep(MaxRenderScale, MinRenderScale, CurrentRenderScaleStep));
}

void RenderScaleQualityManager::ReduceRenderScale() {
  CurrentRenderScaleStep = std::min(CurrentRenderScaleStep + 1, SCALE_STEPS);
  SetRenderScaleLevel();
}

void RenderScaleQualityManager::IncreaseRenderScale() {
  CurrentRenderScaleStep = std::max(CurrentRenderScaleStep - 1, 0);
  SetRenderScaleLevel();
}

float RenderScaleQualityManager::GetCurrentRenderScale() const {
  auto* r = engine::RendererSettings::Current();
  return r ? r->renderScale() : 1.0f;
}

int RenderScaleQualityManager::GetDPI() const { return DisplayMetricsAndroid::DensityDPI(); }

}  // namespace Skarnvald
