// The glory seeker shows one coin per level of the play, as many as the effect has, and
// its whole effect goes at the unit's death.
#include "battlefield/effects/glory_seeler_effect_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "battlefield/effects/coins.h"
#include "battlefield/effects/testdata/general_effect_play_fixture.h"

namespace Skarnvald {
namespace {

constexpr auto kGlory = AddressConfig::EffectType::PASSIVE_AEROLANT_GLORY_SEEKER;

class GlorySeekerTest : public testing::GeneralEffectPlayTest {
 protected:
  static std::string Shown(VFX* vfx) {
    std::string out;
    for (const auto& coin : vfx->node()->GetComponent<Coins>()->coinsVFXs)
      out += coin.Get() && coin.Get()->node()->activeSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(GlorySeekerTest, TheLevelShowsAsManyCoinsAsTheEffectHas) {
  struct Case {
    int level;
    const char* shown;
  };
  for (const Case& c : {Case{2, "110"}, Case{3, "111"}, Case{1, "100"}, Case{5, "111"}, Case{0, "000"}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    auto play = Play(kGlory, Info(0, c.level));
    VFX_ParticleSystem* vfx = Arrived(unit->node(), kGlory);
    ASSERT_NE(vfx, nullptr);
    ASSERT_EQ(vfx->node()->GetComponent<Coins>()->coinsVFXs.size(), 3u) << "the template has three coins";
    EXPECT_EQ(Shown(vfx), c.shown);
    EXPECT_TRUE(vfx->node()->activeInHierarchy());
    vfx->StopAndClear();
  }
}

TEST_F(GlorySeekerTest, TheDeathHidesTheEffectAndTheNextPlayShowsItAgain) {
  auto play = Play(kGlory, Info(0, 2));
  VFX_ParticleSystem* vfx = Arrived(unit->node(), kGlory);
  ASSERT_NE(vfx, nullptr);
  play->OnUnitDeath();
  EXPECT_TRUE(vfx->stopCalled());
  EXPECT_FALSE(vfx->node()->activeSelf());
  // Hidden, it still fades out and goes back by itself.
  harness.StepSeconds(vfx->particleFadeoutTimer + 0.1);
  EXPECT_FALSE(vfx->isOutOfPool());

  auto next = Play(kGlory, Info(0, 1));
  EXPECT_TRUE(harness.StepUntil([&] { return vfx->isOutOfPool(); }, 100));
  EXPECT_TRUE(vfx->node()->activeInHierarchy());
  EXPECT_EQ(Shown(vfx), "100");
}

}  // namespace
}  // namespace Skarnvald
