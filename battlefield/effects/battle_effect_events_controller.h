#pragma once
// Plays the effect events of a fight (buffs, debuffs, stuns, heals, traits decided by the
// server) on their target units at their times on the playback clock, and registers each
// play under its unit so the unit's death stops it. Also plays the placement and level-up
// effects outside playback.
//
// On the battlefield's node, for the battle scene's life. It owns every play it starts:
// the plays of a fight until the next fight begins (the match state's map holds only weak
// references), plays outside playback until they end. Main loop only.
#include <memory>
#include <vector>

#include "battle/battle_info.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class BoardUnit;
class GeneralEffectController;

class BattleEffectEventsController : public engine::Cloneable<BattleEffectEventsController> {
 public:
  BattleEffectEventsController() = default;
  BattleEffectEventsController(const BattleEffectEventsController& other) : Cloneable(other) {}

  // Listens to the battle engine's playback start.
  void Setup();
  void BeginExecutingTickEvent();
  void ExecuteTickEvents(float timer);
  void PlayEffectOutsidePlaybackOnBoardTarget(BoardUnit* target, bool parentToBoard, AddressConfig::EffectType type);

  // --- state
  int currentTickEventIndex() const { return currentTickEventIndex_; }
  bool isWalking() const { return static_cast<bool>(timeHandle_); }
  std::size_t playCount() const { return plays_.size(); }
  std::size_t outsidePlayCount() const { return outsidePlays_.size(); }

 protected:
  void OnDisable() override;

 private:
  std::shared_ptr<BattleInfo> battleInfo_;
  int currentTickEventIndex_ = 0;
  std::shared_ptr<TickEvent> currentTickEvent_;
  std::vector<std::shared_ptr<GeneralEffectController>> plays_;
  std::vector<std::shared_ptr<GeneralEffectController>> outsidePlays_;
  engine::Subscription playbackHandle_;
  engine::Subscription timeHandle_;
};

}  // namespace Skarnvald
