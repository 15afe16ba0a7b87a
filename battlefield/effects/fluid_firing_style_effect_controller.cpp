#include "battlefield/effects/fluid_firing_style_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/fluid_firing_style_arrows.h"
#include "engine/core/node.h"

namespace Skarnvald {

using Self = FluidFiringStyle_EffectController;

std::vector<bool> FluidFiringStyle_EffectController::ArrowsShownFor(int targetCount) {
  // Arrow 0 is the one a fourth target adds: one to three targets count from arrow 1.
  if (targetCount < 1 || targetCount > 3) return std::vector<bool>(ARROW_COUNT, true);
  std::vector<bool> out(ARROW_COUNT, false);
  for (int i = 1; i <= targetCount; ++i) out[static_cast<std::size_t>(i)] = true;
  return out;
}

void FluidFiringStyle_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  const int targetCount = info.TargetCount;
  Take<Self>(effectType, [targetCount](Self& me, VFX* vfx, BoardUnit& unit) {
    me.fluidVFX = VfxRef(vfx);
    auto* holder = vfx->node()->GetComponent<FluidFiringStyleArrows>();
    me.Arrows = holder ? holder->arrows : std::vector<engine::Weak<engine::Node>>{};
    if (me.Arrows.size() == ARROW_COUNT) {
      // Set exactly, not only switched on: a reused instance may still show an earlier
      // play's arrows.
      const std::vector<bool> shown = ArrowsShownFor(targetCount);
      for (std::size_t i = 0; i < ARROW_COUNT; ++i)
        if (engine::Node* arrow = me.Arrows[i].Get()) arrow->SetActive(shown[i]);
    }
    vfx->SetParent(unit.rotationHolder ? unit.rotationHolder : unit.node());
    vfx->Play();
  });
}

void FluidFiringStyle_EffectController::StopArrows() {
  // Back in the pool its arrows may be another unit's by now.
  VFX* vfx = fluidVFX.Get();
  if (!vfx) return;
  vfx->Stop();
  if (Arrows.size() != ARROW_COUNT) return;
  for (const auto& a : Arrows)
    if (engine::Node* arrow = a.Get()) arrow->SetActive(false);
}

}  // namespace Skarnvald
