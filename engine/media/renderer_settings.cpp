/*
 * Forces requested settings into range before storing them, so the quality level stays a valid
 * index into a list of names that is never empty.
 */
#include "engine/media/renderer_settings.h"

#include <algorithm>

namespace engine {

void RendererSettings::SetQualityLevelNames(std::vector<std::string> names) {
  levelNames_ = names.empty() ? std::vector<std::string>{"Default"} : std::move(names);
  // A shorter list can strand the old index: level 3 with two names left becomes 1.
  level_ = std::clamp(level_, 0, int(levelNames_.size()) - 1);
}

void RendererSettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  level_ = std::clamp(index, 0, int(levelNames_.size()) - 1);
  // Counts requests, even one that clamps to the level already set.
  ++levelChanges_;
  lastExpensive_ = applyExpensiveChanges;
}

void RendererSettings::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.1f, 2.0f); }

}  // namespace engine
