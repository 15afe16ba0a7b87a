#include "battlefield/effects/glory_seeler_effect_controller.h"

#include "battlefield/battlefield_cast.h"
#include "battlefield/effects/coins.h"
#include "engine/core/node.h"
#include "engine/scene3d/particle_system.h"

namespace Skarnvald {

using Self = Glory_Seeler_EffectController;

void Glory_Seeler_EffectController::OnGeneralEffectPlay(const SpellEffectInfo& info) {
  SetTarget(AsBoardUnit(info.GeneralEffectTarget));
  const int level = info.Level;
  Take<Self>(effectType, [level](Self& me, VFX* vfx, BoardUnit& unit) {
    me.gloryVFX = VfxRef(vfx);
    // A reused instance may have been hidden by an earlier play's end, and may still show
    // that play's coins: both are set for this level.
    vfx->node()->SetActive(true);
    auto* holder = vfx->node()->GetComponent<Coins>();
    me.coins = holder ? holder->coinsVFXs : std::vector<engine::Weak<engine::ParticleSystem>>{};
    for (std::size_t i = 0; i < me.coins.size(); ++i)
      if (engine::ParticleSystem* coin = me.coins[i].Get()) coin->node()->SetActive(static_cast<int>(i) < level);
    AttachTo(vfx, unit);
    vfx->Play();
  });
}

void Glory_Seeler_EffectController::Hide() {
  VFX* vfx = gloryVFX.Get();
  if (!vfx) return;
  vfx->Stop();
  vfx->node()->SetActive(false);
}

}  // namespace Skarnvald
