#pragma once
// The resolution factor of 3D rendering in four steps: step 0 is the maximum (capped on
// very dense screens), step 3 the tier's minimum, steps 1 and 2 the thirds between.
#include "app/device/sub_quality_manager.h"

namespace Skarnvald {

class RenderScaleQualityManager : public SubQualityManager {
 public:
  static constexpr int SCALE_STEPS = 3;
  static constexpr const char* PREFS_KEY = "CurrentRenderScaleStep";

  RenderScaleQualityManager() : SubQualityManager(SubQualityManagerType::RENDER_SCALE) {}

  int CurrentRenderScaleStep = 0;
  float MinRenderScale = 1;
  float MaxRenderScale = 1;

  void Init(QualityTier tier) override;
  void OnQualityTierChanged(QualityTier newQualityTier) override;
  void OnQualityManagementEnd() override;

  float GetMaxRenderScale() const;
  float GetMinRenderScale(QualityTier tier, float maxRenderScale) const;
  void SetRenderScaleLevel();
  void ReduceRenderScale();
  void IncreaseRenderScale();
  bool IsAtMinimumScale() const { return CurrentRenderScaleStep == SCALE_STEPS; }
  bool IsAtMaximumScale() const { return CurrentRenderScaleStep == 0; }
  void SetStepCountToMin() { CurrentRenderScaleStep = 0; }
  void SetStepCountToMax() { CurrentRenderScaleStep = SCALE_STEPS; }
  float GetCurrentRenderScale() const;
  int GetDPI() const;

  // The arithmetic, on its own.
  static float MaxRenderScaleFor(int dpi, int maxDpi);
  static float RenderScaleAtStep(float maxScale, float minScale, int step);

 private:
  const QualityConfig& Config() const;
};

}  // namespace Skarnvald
