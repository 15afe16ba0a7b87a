/*
 * Supplies the battle values that depend on circumstances: bench measures by content layout, the
 * local player's id by sign-in state, and the camera's placement by screen aspect ratio. The
 * camera keeps one curve per quantity and layout; GetCameraSettings picks the layout's four and
 * evaluates them at the same ratio.
 */
#include "battle/battle_config.h"

#include <algorithm>

#include "battle/i_battle_host.h"
#include "engine/core/links.h"
#include "game/helpers/content_address_helper.h"
#include "online/data_manager.h"

namespace Skarnvald {

bool BattleConfig::IsLandscape() { return ContentAddressHelper::ContentFormatIsLandscape(); }

float BattleConfig::BenchWidthWorldUnits() {
  return IsLandscape() ? BENCH_WIDTH_WORLD_UNITS_LANDSCAPE : BENCH_WIDTH_WORLD_UNITS_PORTRAIT;
}

// The width split into six: 7 / 6 is about 1.17 units in landscape, 5 / 6 about 0.83 in portrait.
float BattleConfig::BenchPositionInterval() { return BenchWidthWorldUnits() / BENCH_UNITS_MAX_AMOUNT; }

float BattleConfig::BenchPositionOffset() { return IsLandscape() ? -0.5f : 0.0f; }

std::string BattleConfig::LOCAL_PLAYER_ONE_ID() {
  const IBattleHost* host = engine::Links::Get<IBattleHost>();
  // Without a linked host, or before sign-in, the fixed id below is used.
  if (host && host->IsSignedIn()) return DataManager::UserID();
  return "1";
}

BattleConfig::Curve::Curve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {
  // Evaluate relies on this order. The stable sort keeps keys of equal time in the order given.
  std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

float BattleConfig::Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().first) return keys_.front().second;
  if (time >= keys_.back().first) return keys_.back().second;
  // The checks above leave a time strictly between the first and last key, so the key found here
  // exists and has one before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const std::pair<float, float>& key) { return t < key.first; });
  auto prev = next - 1;
  const float span = next->first - prev->first;
  if (span <= 0) return next->second;
  // Share of the way between the keys. For landscape height at 1.865, halfway from 1.33 to 2.4, f
  // is 0.5 and the result 13.8.
  const float f = (time - prev->first) / span;
  return prev->second + (next->second - prev->second) * f;
}

BattleConfig::CameraSettings::CameraSettings()
    // Landscape: the board stands in the lower part of the screen, its far row under the
    // open shop's bottom edge, so a fight stays in view while the shop is open.
    : landscapePositionY({{1.33f, 14.8f}, {2.4f, 12.8f}}),
      landscapePositionZ({{1.33f, -9.4f}, {2.4f, -7.9f}}),
      landscapeRotationX({{1.33f, 54.2f}, {2.4f, 51.2f}}),
      landscapeFieldOfView({{1.33f, 42.9f}, {2.4f, 35.9f}}),
      portraitPositionY({{0.42f, 15.0f}, {0.75f, 12.5f}}),
      portraitPositionZ({{0.42f, -9.0f}, {0.75f, -7.5f}}),
      portraitRotationX({{0.42f, 60.0f}, {0.75f, 57.0f}}),
      portraitFieldOfView({{0.42f, 55.0f}, {0.75f, 48.0f}}) {}

BattleConfig::CameraSettings::Data BattleConfig::CameraSettings::GetCameraSettings(bool isLandscape,
                                                                                   float aspectRatio) {
  // Stored as given, even when it lies outside the curves' keys.
  LatestSampledAspectRatio = aspectRatio;
  const Curve& y = isLandscape ? landscapePositionY : portraitPositionY;
  const Curve& z = isLandscape ? landscapePositionZ : portraitPositionZ;
  const Curve& rx = isLandscape ? landscapeRotationX : portraitRotationX;
  const Curve& fov = isLandscape ? landscapeFieldOfView : portraitFieldOfView;
  Data data;
  data.Position = {POSITION_X, y.Evaluate(aspectRatio), z.Evaluate(aspectRatio)};
  data.Rotation = {rx.Evaluate(aspectRatio), 0, 0};
  data.FieldOfView = fov.Evaluate(aspectRatio);
  return data;
}

}  // namespace Skarnvald
