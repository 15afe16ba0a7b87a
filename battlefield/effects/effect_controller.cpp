/*
 * Links itself to the unit controller beside it and passes pooled effect instances to callbacks.
 * Board and pool are checked when an effect is requested; the controller, board and holder are
 * checked when it arrives, because they may have gone in between.
 */
#include "battlefield/effects/effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/unit_controller.h"
#include "engine/core/node.h"

namespace Skarnvald {

void EffectController::Awake() {
  if (UnitController* unit = GetComponent<UnitController>()) unit->ultimateEffectController = this;
}

void EffectController::OnDestroy() {
  // Another controller may have taken the slot since Awake, and its link must survive this one's
  // end.
  if (UnitController* unit = GetComponent<UnitController>(); unit && unit->ultimateEffectController == this)
    unit->ultimateEffectController = nullptr;
}

void EffectController::SetBattleBoard(Skarnvald::BattleBoard* board) {
  battleBoard_ = engine::Weak<engine::Object>(board);
}

Skarnvald::BattleBoard* EffectController::GetBattleBoard() const {
  // The downcast holds because SetBattleBoard, the one writer of this link, accepts nothing but a
  // BattleBoard.
  return static_cast<Skarnvald::BattleBoard*>(battleBoard_.Get());
}

void EffectController::InstantiateEffect(EffectType type, std::function<void(VFX*)> callback) {
  Skarnvald::BattleBoard* board = GetBattleBoard();
  if (!board || !(board->IsBoardShownInFocus || instantiateVFXWhenOffScreen)) return;
  VfxPool* pool = VfxPool::Instance();
  if (!pool) return;
  engine::Weak<EffectController> self(this);
  engine::Weak<Skarnvald::BattleBoard> boardRef(board);
  pool->Take(type, [self, boardRef, callback = std::move(callback)](VFX* vfx) {
    if (!vfx) return;
    Skarnvald::BattleBoard* b = boardRef.Get();
    if (!self.IsAlive() || !b || !b->effectHolder) {
      // The instance has already left the pool, so it is handed back here; the callback does not
      // run.
      vfx->ReturnToPool();
      return;
    }
    vfx->SetParent(b->effectHolder);
    vfx->node()->SetLocalPosition({0, 0, 0});
    if (callback) callback(vfx);
  });
}

}  // namespace Skarnvald
