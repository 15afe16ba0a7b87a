#pragma once
// A board in focus with one unit on it (a rotation holder with a model of two skinned
// meshes) and the client's effect templates and configuration, for plays of the configured
// general effects on a headless world at 60 frames a second.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald::testing {

class GeneralEffectPlayTest : public ::testing::Test {
 protected:
  using Type = AddressConfig::EffectType;

  void SetUp() override {
    ASSERT_TRUE(StartEffects(harness, true));
    board = engine::Node::Create("Board")->AddComponent<BattleBoard>();
    board->IsBoardShownInFocus = true;
    board->effectHolder = engine::Node::Create("Effect Holder", board->node());
    unit = MakeUnit("Unit", {2, 0, 1});
  }
  void TearDown() override { plays.clear(); }

  BoardUnit* MakeUnit(const char* name, engine::Vector3 at) {
    engine::Node* n = engine::Node::Create(name, board->node());
    n->SetLocalPosition(at);
    auto* u = n->AddComponent<BoardUnit>();
    u->rotationHolder = engine::Node::Create("Rotation Holder", n);
    engine::Node* model = engine::Node::Create("Model", u->rotationHolder);
    for (const char* part : {"Body", "Head"})
      engine::Node::Create(part, model)->AddComponent<engine::SkinnedMeshRenderer>();
    return u;
  }
  static std::vector<engine::SkinnedMeshRenderer*> Meshes(BoardUnit* u) {
    return u->rotationHolder->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  }
  // Enabled meshes of the unit's model.
  static int ShownMeshes(BoardUnit* u) {
    int n = 0;
    for (auto* r : Meshes(u)) n += r->enabled() ? 1 : 0;
    return n;
  }

  // Plays the configured controller of `type` on `target` as the effect-event player does
  // and keeps the play alive for the test.
  std::shared_ptr<GeneralEffectController> Play(Type type, SpellEffectInfo info, BoardUnit* target = nullptr) {
    const GeneralEffectController* configured =
        EffectManager::Instance()->GeneralEffectConfig().GetEffectController(type);
    EXPECT_NE(configured, nullptr) << EffectTypeName(type);
    if (!configured) return nullptr;
    std::shared_ptr<GeneralEffectController> play = configured->MakePlayCopy();
    play->EffectHolderTransform = engine::Weak<engine::Node>(board->effectHolder);
    play->SetBattleBoard(board);
    info.GeneralEffectTarget = target ? target : unit;
    plays.push_back(play);
    play->OnGeneralEffectPlay(info);
    return play;
  }
  static SpellEffectInfo Info(float duration, int level = 0, int targetCount = 0) {
    SpellEffectInfo info;
    info.Duration = duration;
    info.Level = level;
    info.TargetCount = targetCount;
    return info;
  }

  // The handed-out instances of `type` directly under `parent`.
  static std::vector<VFX*> EffectsUnder(engine::Node* parent, Type type) {
    std::vector<VFX*> out;
    for (int i = 0; i < parent->childCount(); ++i)
      if (VFX* v = parent->GetChild(i)->GetComponent<VFX>(); v && v->type == type && v->isOutOfPool()) out.push_back(v);
    return out;
  }
  // Steps until exactly one instance of `type` is under `parent` and returns it.
  template <typename T = VFX_ParticleSystem>
  T* Arrived(engine::Node* parent, Type type) {
    EXPECT_TRUE(harness.StepUntil([&] { return EffectsUnder(parent, type).size() == 1; }, 200)) << EffectTypeName(type);
    auto all = EffectsUnder(parent, type);
    return all.size() == 1 ? dynamic_cast<T*>(all[0]) : nullptr;
  }

  engine::HeadlessHarness harness{1.0f / 60.0f};
  BattleBoard* board = nullptr;
  BoardUnit* unit = nullptr;
  std::vector<std::shared_ptr<GeneralEffectController>> plays;
};

}  // namespace Skarnvald::testing
