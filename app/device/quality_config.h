/*
 * Holds one platform's tunable limits, from which the quality managers derive the start-up tier,
 * the frame-rate target, the render scale and the render texture settings.
 */
#pragma once
// Quality tiers and the per-platform quality configuration (designer data).
#include "engine/media/render_texture.h"

namespace Skarnvald {

// Also the index of the renderer's quality level.
enum class QualityTier { LOWEST = 0, LOW = 1, NORMAL = 2, HIGH = 3, ULTRA = 4 };

struct QualityConfig {
  bool enableDynamicQualityManagement = true;
  // The minimum and maximum bound the start-up tier and the run-time changes; the default counts
  // only when no tier is stored and, on Android, the memory size is unknown.
  QualityTier minQualityTier = QualityTier::LOWEST;
  QualityTier defaultQualityTier = QualityTier::NORMAL;
  QualityTier maxQualityTier = QualityTier::ULTRA;
  int maxFramerate = 60;
  int maxDpi = 420;
  // The five minimums are shares of the maximum render scale, not absolute factors: 0.7 under a
  // maximum of 0.75 gives 0.525.
  float minRenderScaleLowest = 0.5f;
  float minRenderScaleLow = 0.6f;
  float minRenderScaleNormal = 0.7f;
  float minRenderScaleHigh = 0.8f;
  float minRenderScaleUltra = 0.9f;
  bool useRenderScaleForRT = false;
  engine::RenderTextureFormat renderTextureFormat = engine::RenderTextureFormat::ARGB32;

  // 1 for a value outside 0-4.
  float GetMinRenderScale(QualityTier tier) const {
    switch (tier) {
      case QualityTier::LOWEST: return minRenderScaleLowest;
      case QualityTier::LOW: return minRenderScaleLow;
      case QualityTier::NORMAL: return minRenderScaleNormal;
      case QualityTier::HIGH: return minRenderScaleHigh;
      case QualityTier::ULTRA: return minRenderScaleUltra;
    }
    return 1.0f;
  }
};

}  // namespace Skarnvald
