#pragma once
// What the game asks of the renderer as a whole: the quality level (an index into the
// configured levels), the resolution factor of 3D rendering and the frame-rate target.
// One per world, so each test starts from the defaults.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class RendererSettings : public WorldService {
 public:
  explicit RendererSettings(World&) {}
  static RendererSettings& Of(World& world) { return world.Service<RendererSettings>(); }
  // The settings of the current world; null without one.
  static RendererSettings* Current() { return World::Current() ? &Of(*World::Current()) : nullptr; }

  const std::vector<std::string>& qualityLevelNames() const { return levelNames_; }
  void SetQualityLevelNames(std::vector<std::string> names);
  int GetQualityLevel() const { return level_; }
  // Kept within the configured levels. `applyExpensiveChanges`: whether changes that
  // stall a frame (anti-aliasing, shadow maps) are made now.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  int qualityLevelChangeCount() const { return levelChanges_; }
  bool lastChangeAppliedExpensive() const { return lastExpensive_; }

  float renderScale() const { return renderScale_; }
  void SetRenderScale(float scale);  // kept within 0.1..2
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  std::vector<std::string> levelNames_{"Default"};
  int level_ = 0;
  int levelChanges_ = 0;
  bool lastExpensive_ = false;
  float renderScale_ = 1;
  int targetFrameRate_ = -1;
};

}  // namespace engine
