/*
 * Keeps the sweep going with two callbacks that call each other: the delayed call runs Sweep, and
 * the end of the slide schedules the next call, so a round takes 7 + 0.1 + 0.5 = 7.6 seconds.
 */
#include "frontend/shine_sweep.h"

#include "engine/core/node.h"

namespace Skarnvald {

void ShineSweep::Begin(engine::Weak<engine::Node> shine, float fromX, float toX) {
  engine::Tweens::Cancel(pendingCall_);
  shine_ = shine;
  fromX_ = fromX;
  toX_ = toX;
  Schedule();
}

void ShineSweep::Schedule() {
  engine::Weak<ShineSweep> self(this);
  pendingCall_ = engine::Tweens::DelayedCall(this, INTERVAL, [self] {
                   if (ShineSweep* sweep = self.Get()) sweep->Sweep();
                 }).id();
}

void ShineSweep::Sweep() {
  engine::Node* shine = shine_.Get();
  if (!shine) return Schedule();
  engine::Vector3 at = shine->localPosition();
  at.x = fromX_;
  shine->SetLocalPosition(at);
  at.x = toX_;
  // The tween belongs to the shine, which may outlive this component, so its end goes through a
  // weak handle.
  engine::Weak<ShineSweep> self(this);
  engine::Tweens::MoveLocal(shine, at, SWEEP_SECONDS)
      .SetEase(engine::Ease::OutCubic)
      .SetDelay(SWEEP_DELAY)
      .OnComplete([self] {
        if (ShineSweep* sweep = self.Get()) sweep->Schedule();
      });
}

void ShineSweep::OnDestroy() { engine::Tweens::Cancel(pendingCall_); }

}  // namespace Skarnvald
