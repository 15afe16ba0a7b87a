#pragma once
// The shine that sweeps across a page's statue, again and again: INTERVAL seconds after
// Begin (and after each sweep ends) the shine jumps to its start x, then slides to its end
// x. Added at run time to the page that shows the statue; the loop lives as long as this
// component, and the pending call goes with it. Main loop only.
//
//   node()->AddComponent<ShineSweep>()->Begin(statueShine, -15, 15);
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Node;
}  // namespace engine

namespace Skarnvald {

class ShineSweep : public engine::Cloneable<ShineSweep> {
 public:
  static constexpr float INTERVAL = 7;
  static constexpr float SWEEP_SECONDS = 0.5f;
  static constexpr float SWEEP_DELAY = 0.1f;

  // Starts the loop on `shine` between local x `fromX` and `toX`; a loop already running
  // starts over. A missing shine only waits for the next round.
  void Begin(engine::Weak<engine::Node> shine, float fromX, float toX);
  // The delayed call that starts the next sweep; 0 before Begin.
  engine::TweenId PendingCall() const { return pendingCall_; }
  float FromX() const { return fromX_; }
  float ToX() const { return toX_; }

 protected:
  void OnDestroy() override;

 private:
  void Schedule();
  void Sweep();

  engine::Weak<engine::Node> shine_;
  float fromX_ = 0, toX_ = 0;
  engine::TweenId pendingCall_ = 0;
};

}  // namespace Skarnvald
