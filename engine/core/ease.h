#pragma once
// The standard easing equations over t in [0, 1]; every curve gives exactly 0 at 0 and 1
// at 1 (back and elastic curves overshoot in between).
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // Overshoots and settles like a released spring ("ease-spring").
  Spring,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::Spring) + 1;

float Evaluate(Ease ease, float t);

}  // namespace engine
