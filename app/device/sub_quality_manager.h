#pragma once
// Base of the quality sub-managers: one per type under the quality manager, told about
// the start-up tier, tier changes and the start and end of battle-time management.
#include "app/device/quality_config.h"
#include "engine/core/component.h"

namespace Skarnvald {

class SubQualityManager : public engine::Component {
 public:
  enum class SubQualityManagerType { NONE = 0, AUDIO = 1, LIGHTING = 2, RENDER_SCALE = 3, RENDER_TEXTURE = 4 };

  explicit SubQualityManager(SubQualityManagerType t = SubQualityManagerType::NONE) : type(t) {}

  SubQualityManagerType type;

  virtual void Init(QualityTier /*initialQualityTier*/) {}
  virtual void OnQualityTierChanged(QualityTier /*newQualityTier*/) {}
  virtual void OnQualityTierIncreased(QualityTier /*newQualityTier*/) {}
  virtual void OnQualityTierDecreased(QualityTier /*newQualityTier*/) {}
  virtual void OnQualityManagementBegin() {}
  virtual void OnQualityManagementEnd() {}
};

}  // namespace Skarnvald
