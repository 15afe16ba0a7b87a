/*
 * Turns progress t into eased progress through one switch in Evaluate. Most families are written
 * only as their "in" curve, and Out and InOut derive the other two forms from it; bounce goes the
 * other way, with OutBounce written out and BounceIn mirrored from it. Evaluate settles the ends
 * and everything outside them first, so the switch sees only t strictly between 0 and 1.
 */
#include "engine/core/ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
  // n is d squared, so the first arc reaches exactly 1 at t = 1/d. Each later branch shifts t to
  // the middle of its arc and adds the height of that arc's lowest point: t = 0.5 becomes about
  // -0.0455, giving 0.015625 + 0.75 = 0.765625.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The "in" curve of a family, mirrored for "out" and joined for "in-out".
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
// The halves meet at 0.5 because in(1) is 1. With Quad, t = 0.25 gives 0.25 / 2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
// The power alone would give 1/1024 at 0, hence the separate case.
float Expo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float Circ(float t) { return 1 - std::sqrt(1 - t * t); }
float Back(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
// InOut halves its input curve, so this one dips to about -0.2 where Back dips to about -0.1, and
// the joined curve still undershoots by about 0.1.
float BackInOutHalf(float t) { return (kBackInOut + 1) * t * t * t - kBackInOut * t * t; }
float Elastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float ElasticInOutHalf(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.5f - 0.625f) * (2 * kPi / 4.5f));
}
float BounceIn(float t) { return 1 - OutBounce(1 - t); }
// A damped sine over the straight line, shrinking to nothing at the end.
float Spring(float t) {
  // At t = 1 the sine term is multiplied by 0 and the last factor is 1, so the curve ends on 1.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(Quad, t);
    case Ease::InOutQuad: return InOut(Quad, t);
    case Ease::InCubic: return Cubic(t);
    case Ease::OutCubic: return Out(Cubic, t);
    case Ease::InOutCubic: return InOut(Cubic, t);
    case Ease::InQuart: return Quart(t);
    case Ease::OutQuart: return Out(Quart, t);
    case Ease::InOutQuart: return InOut(Quart, t);
    case Ease::InQuint: return Quint(t);
    case Ease::OutQuint: return Out(Quint, t);
    case Ease::InOutQuint: return InOut(Quint, t);
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InExpo: return Expo(t);
    case Ease::OutExpo: return Out(Expo, t);
    case Ease::InOutExpo: return InOut(Expo, t);
    case Ease::InCirc: return Circ(t);
    case Ease::OutCirc: return Out(Circ, t);
    case Ease::InOutCirc: return InOut(Circ, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::InOutBack: return InOut(BackInOutHalf, t);
    case Ease::InElastic: return Elastic(t);
    case Ease::OutElastic: return Out(Elastic, t);
    case Ease::InOutElastic: return InOut(ElasticInOutHalf, t);
    case Ease::InBounce: return BounceIn(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(BounceIn, t);
    case Ease::Spring: return Spring(t);
  }
  // Reached only by a number that is no declared Ease; it is treated as linear.
  return t;
}

}  // namespace engine
