#pragma once
// The battle constants (board, bench, layers, timings, local player ids) and the battle
// camera's placement by screen aspect ratio.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/math.h"

namespace Skarnvald {

class BattleConfig {
 public:
  static constexpr int BOARD_ROWS = 6;
  static constexpr int BOARD_COLUMNS = 6;
  static constexpr int BENCH_UNITS_MAX_AMOUNT = 6;
  static constexpr int LAYER_BATTLE_BOARD = 9;
  static constexpr int LAYER_BATTLE_BOARD_UI = 10;
  static constexpr float PLACE_UNIT_ON_BOARD_BOUNCE_TIME = 0.2f;
  static constexpr float PLACE_UNIT_ON_BENCH_BOUNCE_TIME = 0.15f;
  static constexpr float BENCH_WIDTH_WORLD_UNITS_LANDSCAPE = 7.0f;
  static constexpr float BENCH_WIDTH_WORLD_UNITS_PORTRAIT = 5.0f;
  static constexpr float BENCH_HOVER_POSITION_Y = 1.574f;
  static constexpr float BENCH_HOVER_POSITION_Z = -1.333f;
  static constexpr float UNIT_STATUS_BARS_HEIGHT_OFFSET = 1.0f;
  static constexpr float UNIT_STATUS_BAR_HIT_BAR_ANIMATE_TIME = 0.4f;
  static constexpr engine::Ease UNIT_STATUS_BAR_HIT_BAR_ANIMATE_EASE = engine::Ease::Linear;
  static constexpr float UNIT_STATUS_BAR_HIT_COLOR_TIME = 0.15f;
  static constexpr engine::Ease UNIT_STATUS_BAR_HIT_COLOR_EASE = engine::Ease::Linear;
  static constexpr float END_ROUND_DELAY_IN_SECONDS = 1.0f;
  static constexpr const char* LOCAL_PLAYER_TWO_ID = "2";
  static constexpr int LOCAL_ROUND_END_TIME_ADDITION_MS = 2000;

  // The run's content layout (the IContentFormat link; portrait without one).
  static bool IsLandscape();
  static float BenchWidthWorldUnits();
  static float BenchPositionInterval();
  static float BenchPositionOffset();
  // The own side of local battles: the user id while signed in, else "1".
  static std::string LOCAL_PLAYER_ONE_ID();

  // A curve of (time, value) keys, evaluated linearly between keys and held flat
  // outside them.
  class Curve {
   public:
    Curve() = default;
    explicit Curve(std::vector<std::pair<float, float>> keys);
    float Evaluate(float time) const;
    const std::vector<std::pair<float, float>>& keys() const { return keys_; }

   private:
    std::vector<std::pair<float, float>> keys_;  // sorted by time
  };

  class CameraSettings {
   public:
    static constexpr float POSITION_X = 2.5f;

    struct Data {
      engine::Vector3 Position;
      engine::Vector3 Rotation;  // Euler degrees
      float FieldOfView = 0;
    };

    float LatestSampledAspectRatio = 0;
    Curve landscapePositionY, landscapePositionZ, landscapeRotationX, landscapeFieldOfView;
    Curve portraitPositionY, portraitPositionZ, portraitRotationX, portraitFieldOfView;

    // Placeholder framing until designers tune it: wider screens pull the camera in.
    CameraSettings();

    // Remembers the aspect ratio and evaluates the layout's curves at it.
    Data GetCameraSettings(bool isLandscape, float aspectRatio);
  };

  CameraSettings cameraSettings;
};

}  // namespace Skarnvald
