/*
 * Walks a fight's effect events in time order and starts a fresh controller copy for each one that
 * can be shown. Setup subscribes to the playback start, which sorts the events and subscribes to
 * the clock; each clock update then plays what has come due, and the walk unsubscribes itself at
 * the end of the list. Effects outside playback skip the event list and the clock but use the same
 * configured controllers.
 */
#include "battlefield/effects/battle_effect_events_controller.h"

#include <algorithm>

#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/general_effect_controller.h"
#include "engine/core/node.h"
#include "game/model/battle_player.h"
#include "game/model/unit.h"

namespace Skarnvald {

namespace {

const GeneralEffectController* ConfiguredController(AddressConfig::EffectType type) {
  EffectManager* effects = EffectManager::Instance();
  return effects ? effects->GeneralEffectConfig().GetEffectController(type) : nullptr;
}

}  // namespace

void BattleEffectEventsController::Setup() {
  BattleEngine* engine = BattleManager::Engine();
  if (!engine) return;
  playbackHandle_ = engine->OnState_Playback.Add([this] { BeginExecutingTickEvent(); });
}

// Both callbacks capture this, so their subscriptions must not outlast the enabled component. Only
// Setup listens for the playback start again.
void BattleEffectEventsController::OnDisable() {
  playbackHandle_ = {};
  timeHandle_ = {};
}

void BattleEffectEventsController::BeginExecutingTickEvent() {
  BattleEngine* engine = BattleManager::Engine();
  battleInfo_ = engine ? engine->CurrentBattleInfo() : nullptr;
  // The last fight's plays end here; their effects were gathered by the pool.
  plays_.clear();
  // Dropped before the early return, so a fight without effect events does not go on walking with
  // the old subscription.
  timeHandle_ = {};
  if (!battleInfo_ || !battleInfo_->EffectTickEvents || battleInfo_->EffectTickEvents->empty()) return;
  TickEventList sorted = *battleInfo_->EffectTickEvents;
  // The walk stops at the first event still ahead of the clock, so an unsorted list would delay
  // later entries: with times 2.0 and 1.0, the second would wait until 2.0. A stable sort keeps
  // events of equal time in their given order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->TickTimeInSeconds() < b->TickTimeInSeconds(); });
  battleInfo_->EffectTickEvents = std::move(sorted);
  currentTickEventIndex_ = 0;
  timeHandle_ = engine->OnPlaybackTimeUpdate.Add([this](float timer) { ExecuteTickEvents(timer); });
}

void BattleEffectEventsController::ExecuteTickEvents(float timer) {
  if (!battleInfo_ || !battleInfo_->EffectTickEvents) {
    timeHandle_ = {};
    return;
  }
  const TickEventList& events = *battleInfo_->EffectTickEvents;
  // One update can play several events: if the timer goes from 1.0 to 2.0, those at 1.2 and 1.8
  // both start in this call.
  while (true) {
    if (currentTickEventIndex_ >= static_cast<int>(events.size())) {
      timeHandle_ = {};
      return;
    }
    currentTickEvent_ = events[static_cast<std::size_t>(currentTickEventIndex_)];
    if (currentTickEvent_ && timer < currentTickEvent_->TickTimeInSeconds()) return;
    // Advanced before the checks below, so an event without a target, effect, controller or board
    // is passed over once and not retried.
    ++currentTickEventIndex_;
    if (!currentTickEvent_) continue;
    BoardUnit* target = AsBoardUnit(battleInfo_->GetBoardUnitFromBoardID(currentTickEvent_->UnitID));
    const EffectEventInfo* effect = currentTickEvent_->EffectEvent();
    if (!target || !effect) continue;
    SpellEffectInfo info;
    info.GeneralEffectTarget = target;
    info.TickTime = currentTickEvent_->TickTime;
    info.Duration = effect->Duration;
    info.Level = effect->Level;
    info.TargetCount = effect->TargetCount;
    const GeneralEffectController* controller = ConfiguredController(effect->effectType);
    BattleBoard* board = target->GetBattleBoard();
    if (!controller || !board || !target->node()) continue;
    std::shared_ptr<GeneralEffectController> play = controller->MakePlayCopy();
    // The holder and board are set before the play starts, because the effect is requested under
    // them.
    play->EffectHolderTransform = engine::Weak<engine::Node>(board->effectHolder);
    play->SetBattleBoard(board);
    // Owned here because a controller may keep only a weak reference to itself while its effect
    // loads; without an owner the arriving effect would be dropped.
    plays_.push_back(play);
    play->OnGeneralEffectPlay(info);
    if (!battleInfo_->CurrentEffectControllers) battleInfo_->CurrentEffectControllers.emplace();
    (*battleInfo_->CurrentEffectControllers)[currentTickEvent_->UnitID].push_back(play);
  }
}

void BattleEffectEventsController::PlayEffectOutsidePlaybackOnBoardTarget(BoardUnit* target, bool parentToBoard,
                                                                          AddressConfig::EffectType type) {
  // This path sets neither tick time, duration nor level, and does not register the play under the
  // unit, so the unit's death does not reach it through the battle's map.
  if (!target) return;
  SpellEffectInfo info;
  info.GeneralEffectTarget = target;
  const GeneralEffectController* controller = ConfiguredController(type);
  if (!controller) return;
  // Plays that ended give their place to the new one.
  std::erase_if(outsidePlays_, [](const auto& p) { return !p->IsPlaying(); });
  std::shared_ptr<GeneralEffectController> play = controller->MakePlayCopy();
  play->EffectHolderTransform = {};
  if (parentToBoard) {
    BattleEngine* engine = BattleManager::Engine();
    std::shared_ptr<Unit> unit = target->UnitData();
    std::shared_ptr<BattleInfo> battle = engine ? engine->CurrentBattleInfo() : nullptr;
    std::shared_ptr<BattlePlayer> owner = battle && unit ? battle->GetPlayerFromID(unit->PlayerOwnerID) : nullptr;
    // Without a current battle, an owner or that owner's board, the holder stays empty and the
    // play still starts.
    if (owner && owner->CurrentBattleBoard)
      play->EffectHolderTransform = engine::Weak<engine::Node>(owner->CurrentBattleBoard->node());
  } else {
    play->EffectHolderTransform = engine::Weak<engine::Node>(target->node());
  }
  outsidePlays_.push_back(play);
  play->OnGeneralEffectPlay(info);
}

}  // namespace Skarnvald
