/*
 * Takes pool instances on behalf of one play and puts them under its holder. InstantiateEffect
 * first checks holder, board and pool, then counts the request as pending until the pool calls
 * back, at once or frames later. By then the play or holder may be gone, so the callback holds
 * both weakly.
 */
#include "battlefield/effects/general_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_pool.h"
#include "engine/core/node.h"

namespace Skarnvald {

// pendingRequests_ is left out on purpose: a copy starts at zero whatever its source is waiting
// for.
GeneralEffectController::GeneralEffectController(const GeneralEffectController& other)
    : std::enable_shared_from_this<GeneralEffectController>(),
      controllerName(other.controllerName),
      instantiateVFXWhenOffScreen(other.instantiateVFXWhenOffScreen),
      EffectHolderTransform(other.EffectHolderTransform),
      battleBoard_(other.battleBoard_) {}

void GeneralEffectController::SetBattleBoard(BattleBoard* board) { battleBoard_ = engine::Weak<engine::Object>(board); }

BattleBoard* GeneralEffectController::GetBattleBoard() const { return static_cast<BattleBoard*>(battleBoard_.Get()); }

bool GeneralEffectController::InstantiateEffect(EffectType type, std::function<void(VFX*)> callback) {
  if (!EffectHolderTransform.IsAlive()) return false;
  BattleBoard* board = GetBattleBoard();
  // The id tells a board that was never set, which is allowed, from one that was set and has since
  // died, which refuses the effect.
  const bool boardWasSet = battleBoard_.id() != engine::ObjectId{};
  if (boardWasSet && (!board || (!board->IsBoardShownInFocus && !instantiateVFXWhenOffScreen))) return false;
  VfxPool* pool = VfxPool::Instance();
  if (!pool) return false;
  std::weak_ptr<GeneralEffectController> self = weak_from_this();
  ++pendingRequests_;
  // The holder is the play's, fixed when the play started.
  engine::Weak<engine::Node> holder = EffectHolderTransform;
  pool->Take(type, [self, holder, callback = std::move(callback)](VFX* vfx) {
    auto me = self.lock();
    // Comes before the null check so that a failed take also ends the wait.
    if (me) --me->pendingRequests_;
    if (!vfx) return;
    engine::Node* parent = holder.Get();
    if (!me || !parent) {
      // Nobody plays it any more: straight back.
      vfx->ReturnToPool();
      return;
    }
    vfx->SetParent(parent);
    vfx->node()->SetLocalPosition({0, 0, 0});
    if (callback) callback(vfx);
  });
  return true;
}

}  // namespace Skarnvald
