// The fluid firing style shows one arrow per target of the play, turns with the unit's
// model, and hides its arrows at the unit's death.
#include "battlefield/effects/fluid_firing_style_effect_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "battlefield/effects/fluid_firing_style_arrows.h"
#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kFluid = AddressConfig::EffectType::PASSIVE_ULVASHI_REAVER_FLUID_FIRING_STYLE;

class FluidFiringStyleTest : public testing::GeneralEffectPlayTest {
 protected:
  // "0110": which of the four arrows are shown.
  static std::string Shown(VFX* vfx) {
    std::string out;
    for (const auto& arrow : vfx->node()->GetComponent<FluidFiringStyleArrows>()->arrows)
      out += arrow.Get() && arrow.Get()->activeSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(FluidFiringStyleTest, EachTargetCountShowsItsArrowsOnTheRotatingModelNode) {
  struct Case {
    int targets;
    const char* shown;
  };
  // Reused one after the other: a count after a larger one shows only its own arrows.
  for (const Case& c : {Case{2, "0110"}, Case{5, "1111"}, Case{1, "0100"}, Case{3, "0111"}, Case{0, "1111"},
                        Case{4, "1111"}, Case{-1, "1111"}}) {
    SCOPED_TRACE(::testing::Message() << c.targets << " targets");
    auto play = Play(kFluid, Info(0, 0, c.targets));
    VFX* vfx = Arrived(unit->rotationHolder, kFluid);
    ASSERT_NE(vfx, nullptr);
    ASSERT_EQ(vfx->node()->GetComponent<FluidFiringStyleArrows>()->arrows.size(), 4u);
    EXPECT_EQ(Shown(vfx), c.shown);
    EXPECT_TRUE(EffectsUnder(unit->node(), kFluid).empty()) << "not on the unit's root";
    // Turns with the model.
    unit->rotationHolder->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(engine::Vector3::Approximately(vfx->node()->forward(), unit->rotationHolder->forward(), 1e-4f));
    unit->rotationHolder->SetLocalEulerAngles({0, 0, 0});
    vfx->StopAndClear();
  }
}

TEST_F(FluidFiringStyleTest, TheUnitsDeathStopsTheEffectAndHidesEveryArrow) {
  auto play = Play(kFluid, Info(0, 0, 3));
  auto* vfx = Arrived(unit->rotationHolder, kFluid);
  ASSERT_NE(vfx, nullptr);
  ASSERT_EQ(Shown(vfx), "0111");
  play->OnUnitDeath();
  EXPECT_EQ(Shown(vfx), "0000");
  EXPECT_TRUE(vfx->stopCalled());
}

TEST_F(FluidFiringStyleTest, ADeathAfterTheInstanceWentBackLeavesItsNextUsersArrowsAlone) {
  auto play = Play(kFluid, Info(0, 0, 3));
  VFX* vfx = Arrived(unit->rotationHolder, kFluid);
  ASSERT_NE(vfx, nullptr);
  vfx->StopAndClear();
  ASSERT_FALSE(vfx->isOutOfPool());
  // The same instance, out again for another unit, showing all four arrows.
  VFX* reused = nullptr;
  VfxPool::Instance()->Take(kFluid, [&reused](VFX* v) { reused = v; });
  ASSERT_EQ(reused, vfx);
  for (const auto& arrow : reused->node()->GetComponent<FluidFiringStyleArrows>()->arrows) arrow.Get()->SetActive(true);
  reused->Play();
  play->OnUnitDeath();
  EXPECT_EQ(Shown(reused), "1111");
  EXPECT_FALSE(dynamic_cast<VFX_ParticleSystem*>(reused)->stopCalled());
  reused->StopAndClear();
}

}  // namespace
}  // namespace Skarnvald
