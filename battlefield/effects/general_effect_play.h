#pragma once
// Base of the general effects that do more than attach one effect: they end after the
// play's duration, swap or hide the unit's model, show parts chosen by the play's level or
// target count, chain a second effect or lay the effect on a board cell. It keeps the
// play's target, hands arriving instances over only while the play and its target live,
// and runs the play's timers (delayed calls owned by the target unit, cancelled by id).
//
// Settings are the effect it plays and an optional follow-up effect; everything else a
// subclass keeps is per play and not copied. Main loop only.
#include <functional>
#include <memory>
#include <vector>

#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/vfx.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace Skarnvald {

class BoardUnit;

class GeneralEffectPlay : public GeneralEffectController {
 public:
  // --- settings
  EffectType effectType = EffectType::NONE;
  // A second effect some kinds play (an end effect, a ground effect); NONE when unused.
  EffectType followUpType = EffectType::NONE;

  std::vector<EffectType> EffectTypesToLoad() const override;

 protected:
  GeneralEffectPlay() = default;
  // A copy carries the settings only.
  GeneralEffectPlay(const GeneralEffectPlay& other);

  BoardUnit* Target() const;
  void SetTarget(BoardUnit* unit);

  // Takes an instance of `type`; when it arrives while this play and its target live,
  // `arrived(self, vfx, target)` runs. A target gone before the arrival gets nothing (the
  // next retrieval gathers the instance). False when no request was made.
  template <typename Self>
  bool Take(EffectType type, std::function<void(Self&, VFX*, BoardUnit&)> arrived) {
    return TakeFor(type, [arrived = std::move(arrived)](GeneralEffectPlay& me, VFX* vfx, BoardUnit& unit) {
      arrived(static_cast<Self&>(me), vfx, unit);
    });
  }
  // A delayed call of `seconds` that runs `fire(self)` while this play lives; 0 without a
  // target. The id is the caller's to keep and cancel.
  template <typename Self>
  engine::TweenId StartTimer(float seconds, std::function<void(Self&)> fire) {
    return StartTimerFor(seconds, [fire = std::move(fire)](GeneralEffectPlay& me) { fire(static_cast<Self&>(me)); });
  }
  static void CancelTimer(engine::TweenId& id);
  static bool TimerRunning(engine::TweenId id) { return id != 0 && engine::Tweens::IsRunning(id); }
  // Re-parents under the target's node, keeping the placement under the holder.
  static void AttachTo(VFX* vfx, BoardUnit& unit);

 private:
  bool TakeFor(EffectType type, std::function<void(GeneralEffectPlay&, VFX*, BoardUnit&)> arrived);
  engine::TweenId StartTimerFor(float seconds, std::function<void(GeneralEffectPlay&)> fire);

  engine::Weak<engine::Object> target_;
};

}  // namespace Skarnvald
