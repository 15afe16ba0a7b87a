// The ultimates and passives of the unit effect controllers on the client's effect
// templates: where each class's effect goes and what death and stop end, the per-target
// classes, the timed steps on the clock, the bounty throw, the root-bind laser and the
// chain lightning.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/behaviours/move_forward_forever.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "battlefield/unit_controller.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using T = AddressConfig::EffectType;
using Cat = UnitEffectCatalogue;
// Length of one harness frame in seconds. Delays are turned into frame counts by dividing by it
// and truncating, so 0.8 s gives about 48 frames; the tests step a few frames less before checking
// that nothing has come yet.
constexpr float kFrame = 1.0f / 60.0f;
// In board coordinates. It is compared with local positions under the effect holder, not with
// world positions.
constexpr engine::Vector3 kBoardTarget{2, 0, 4};
// Deliberately not 1, so an effect sized by the caster's model can be told from one left at an
// unscaled size.
constexpr float kModelScale = 1.3f;

// Shared stage for the tests: a board, helpers that put units and one caster on it, and waits for
// effects that arrive some frames after they are asked for. A test builds its caster first, then
// its Info, then calls the hooks, and ends with Done.
class UnitUltimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.SetFrameTime(kFrame);
    // A fatal failure here leaves SetUp before the board exists, and the test framework then skips
    // the test body.
    ASSERT_TRUE(testing::StartEffects(harness, true));
    board = engine::Node::Create("Board")->AddComponent<BattleBoard>();
    // The board stands off the world origin so that local and world positions differ: a unit on
    // tile (1, 0, 1) is at (11, 0, -2) in the world. Mixing the two spaces up would fail the
    // placement checks.
    board->node()->SetLocalPosition({10, 0, -3});
    // A child of the board with no offset of its own, so a local position under it reads as a
    // board position.
    board->effectHolder = engine::Node::Create("Effect Holder", board->node());
    board->IsBoardShownInFocus = true;
  }

  // Puts a unit on a tile given in the board's local space. The unit node hangs under the board
  // and Done does not remove it, so targets stay for the whole test while casters come and go.
  BoardUnit* UnitAt(const char* name, engine::Vector3 tile) {
    engine::Node* n = engine::Node::Create(name, board->node());
    n->SetLocalPosition(tile);
    auto* unit = n->AddComponent<BoardUnit>();
    auto data = std::make_shared<Unit>();
    data->ModelScale = kModelScale;
    unit->UpdateUnitData(data);
    return unit;
  }
  // A caster of `className` at (1, 0, 1), turned, with every node its class uses at a place
  // of its own (turned too), so that each placement can be told from the others.
  UnitEffectController* Caster(std::string_view className) {
    // Replaces the fixture's current caster, which Info and Done read. Call this before Info, or
    // the info would carry the previous caster.
    caster = UnitAt("Caster", {1, 0, 1});
    // The turn separates effects that take the model's rotation from those that don't; with an
    // unturned caster both could look alike.
    caster->node()->SetLocalEulerAngles({0, 40, 0});
    engine::Node* model = engine::Node::Create("Unit Model", caster->node());
    model->AddComponent<UnitController>();
    auto* c = model->AddComponent<UnitEffectController>();
    c->controllerClass = std::string(className);
    const Cat::ControllerClass* kind = Cat::Find(className);
    EXPECT_NE(kind, nullptr) << className;
    float k = 1;
    // Each node gets a different offset and turn from k: the first is at (0.1, 0.7, -0.15) turned
    // 25 degrees, the second at (0.2, 0.9, -0.3) turned 50. An effect placed at the wrong node
    // therefore misses its expected position.
    for (Cat::SpawnNode which : Cat::NodesUsed(*kind)) {
      engine::Node* n = engine::Node::Create(std::string(Cat::SpawnNodeName(which)), model);
      n->SetLocalPosition({0.1f * k, 0.5f + 0.2f * k, -0.15f * k});
      n->SetLocalEulerAngles({0, 25 * k, 0});
      c->SpawnNode(which) = n;
      k += 1;
    }
    // The aura belongs to the model and does not come from the pool, so classes with that timeline
    // need it put on before their hooks run.
    if (kind && kind->ultimate.timeline == Cat::Timeline::AURA) c->EquipAura();
    c->SetBattleBoard(board);
    return c;
  }
  // Builds the cast data for the current caster. A null unit still becomes a target entry, which
  // lets a test check that such an entry gets no effect. Times are in milliseconds; the chain
  // lightning tests measure them from TickTime.
  std::shared_ptr<SpellEffectInfo> Info(std::vector<BoardUnit*> targets = {}, int hitTime = 500) {
    auto info = std::make_shared<SpellEffectInfo>();
    info->CasterBoardUnit = caster;
    info->BoardTarget = kBoardTarget;
    for (BoardUnit* t : targets) info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(t, "t", hitTime));
    return info;
  }
  // Waits for the instance remembered under `field` to be a new one.
  VFX* Arrived(UnitEffectController* c, std::string_view field, VFX* not_ = nullptr) {
    // Gives null when 300 frames (5 s) pass without a new instance, whether the field stayed empty
    // or still holds `not_`. Pass the earlier instance when casting again, since otherwise the one
    // already remembered satisfies the wait at once.
    VFX* got = nullptr;
    harness.StepUntil(
        [&] {
          got = c->Remembered(field);
          return got && got != not_;
        },
        300);
    return got != not_ ? got : nullptr;
  }
  // The count over every effect type. Taken before and after a call, it shows whether the call
  // left anything extra out of the pool, even something no field remembers.
  static std::size_t OutOfPool() { return VfxPool::Instance()->OutOfPoolObjects().size(); }
  // Tells whether a stop was called on the effect, not whether its particles are gone. Null, or an
  // effect that is not a particle system, reads as not stopped.
  static bool Stopped(VFX* v) {
    auto* p = dynamic_cast<VFX_ParticleSystem*>(v);
    return p && p->stopCalled();
  }
  // Removes the current caster and lets one frame run before the test ends or builds its next
  // caster. `caster` dangles afterwards until Caster is called again.
  void Done() {
    engine::Destroy(caster->node());
    harness.StepFrame();
  }

  engine::HeadlessHarness harness;
  BattleBoard* board = nullptr;
  BoardUnit* caster = nullptr;
};

// ON_ places parent the effect to something, so it moves along. AT_ places put it under the
// board's effect holder at a position taken once, so it stays behind when the caster moves.
enum class Where { ON_UNIT, ON_MODEL, ON_HOLDER, AT_UNIT, AT_MODEL, AT_MODEL_TURNED, AT_BOARD_TARGET };

// What one class is expected to do with its single effect. The last member may be left out of a
// row, which makes it false.
struct SingleRow {
  const char* className;
  // True if OnUltimateStart shows the effect, false if OnUltimateFire does. The test also checks
  // that the other hook shows nothing.
  bool onStart;
  int type;
  // The name under which the controller remembers the instance, used to look it up again.
  const char* field;
  Where where;
  // True if the effect takes the caster's ModelScale, false if it keeps its own scaleDefault.
  bool scaled;
  // Whether OnUnitDeath stops the remembered instance. It is kept apart from stopStops because
  // some rows, such as Guisewalker, run on after the death but end on OnStop.
  bool deathStops;
  bool stopStops;
  // True for classes that show no further effects after a death until OnPassiveStart arms them
  // again.
  bool flag;
};

// One row per class with one effect per event on, at or around the caster.
const SingleRow kSingleRows[] = {
    {"BeastOfVrasmoth_EffectController", false, 50, "vfxDisgustinglyResilent", Where::ON_UNIT, false, true, true},
    {"Brewmatron_EffectController", false, 98, "vfxHexdraught", Where::ON_UNIT, false, true, true},
    {"Bruxodon_EffectController", true, 44, "vfxSweepingBlow", Where::ON_MODEL, false, true, true},
    {"Chitlan_Astromane_EffectController", false, 51, "vfxCosmicHerald", Where::ON_UNIT, false, true, true},
    {"Cinderax_EffectController", false, 65, "vfxWhirlWind", Where::ON_UNIT, false, true, true},
    {"Fumecarrier_EffectController", false, 47, "vfxPosionousFumes", Where::ON_HOLDER, false, true, true},
    {"Gurgleby_Droolfluter_EffectController", true, 72, "vfxDiseaseOfMirth", Where::ON_UNIT, false, true, true},
    {"Guisewalker_EffectController", false, 100, "vfxMissAoe", Where::AT_BOARD_TARGET, false, false, true},
    {"Hevrik_Thunderer_EffectController", false, 78, "vfxChokinFug", Where::AT_UNIT, false, true, true},
    {"Hornbrute_Thaumaturge_EffectController", false, 84, "vfxMysticShield", Where::ON_UNIT, false, true, true},
    {"IxalotChronsentry_EffectController", false, 74, "vfxColdFerocity", Where::AT_MODEL_TURNED, false, true, true},
    {"IxalotEmberscale_EffectController", false, 73, "vfxEraguard", Where::AT_MODEL_TURNED, false, true, true},
    {"Leafcrone_EffectController", false, 77, "vfxReleaseSpirits", Where::ON_UNIT, true, true, true},
    {"LordVaelorinOnSkarreth_EffectController", true, 10, "vfxLightning", Where::ON_MODEL, true, true, true},
    {"LordVaelorin_EffectController", true, 79, "vfxProtectingLightCharge", Where::ON_MODEL, false, true, true},
    {"Mirethane_EffectController", true, 75, "vfxVirulentDischarge", Where::AT_UNIT, false, true, true},
    {"NerevaiWraithflayer_EffectController", false, 97, "vfxLure", Where::AT_MODEL, false, false, false},
    {"Orlum_Runemaster_EffectController", false, 85, "vfxVolcanosCall", Where::AT_BOARD_TARGET, false, false, true},
    {"Palladine_EffectController", true, 69, "vfxSpiritward", Where::ON_MODEL, true, false, true},
    {"ThalassorKing_EffectController", false, 96, "vfxLordOfTidesOwnBuff", Where::ON_UNIT, false, true, true, true},
    {"TheVeilmara_EffectController", true, 87, "vfxStaffOfMaskCharge", Where::ON_UNIT, false, true, true, true},
    {"Wrathhorn_EffectController", true, 86, "vfxStampedeOwnBuff", Where::ON_UNIT, false, true, true, true},
};

// Joins the stage with one table row per run, so each class gets a fresh harness and board.
class SingleEffectTest : public UnitUltimateTest, public ::testing::WithParamInterface<SingleRow> {
 protected:
  // Sends the cast to the hook that the row names. Each call builds a new info, so repeated casts
  // share no data.
  void Cast(UnitEffectController* c, const SingleRow& row) {
    if (row.onStart)
      c->OnUltimateStart(Info());
    else
      c->OnUltimateFire(Info());
  }
};

// Goes through one life of the effect in order: wrong hook, first cast, second cast, death, cast
// while disarmed if the row says so, and a last cast ended by OnStop. Each stage needs the
// instance of the stage before to recognise a new one.
TEST_P(SingleEffectTest, PlacedSizedAndEndedAsItsRowSays) {
  const SingleRow& row = GetParam();
  UnitEffectController* c = Caster(row.className);
  // The other hook shows nothing.
  if (row.onStart)
    c->OnUltimateFire(Info());
  else
    c->OnUltimateStart(Info());
  // Gives a wrongly requested effect a few frames to arrive, since it need not show in the frame
  // of the call.
  harness.StepFrames(3);
  ASSERT_EQ(c->Remembered(row.field), nullptr) << "played on the wrong hook";

  Cast(c, row);
  VFX* vfx = Arrived(c, row.field);
  ASSERT_NE(vfx, nullptr);
  EXPECT_EQ(vfx->type, T(row.type));
  EXPECT_TRUE(vfx->node()->activeInHierarchy());
  engine::Node* model = c->modelTransform.Get();
  engine::Node* n = vfx->node();
  switch (row.where) {
    case Where::ON_UNIT: EXPECT_EQ(n->parent(), c->node()); break;
    case Where::ON_MODEL:
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(n->parent(), model);
      break;
    case Where::ON_HOLDER: EXPECT_EQ(n->parent(), c->vfxHolder.Get()); break;
    case Where::AT_UNIT:
      EXPECT_EQ(n->parent(), board->effectHolder);
      EXPECT_TRUE(engine::Vector3::Approximately(n->position(), c->node()->position(), 1e-4f));
      break;
    case Where::AT_MODEL:
    case Where::AT_MODEL_TURNED:
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(n->parent(), board->effectHolder);
      EXPECT_TRUE(engine::Vector3::Approximately(n->position(), model->position(), 1e-4f));
      // Compares two yes-or-no answers: a turned effect must have the model's rotation, and an
      // AT_MODEL effect must not have it. The caster's 40 degree turn is what keeps the second
      // case meaningful.
      EXPECT_EQ(engine::Quaternion::Approximately(n->rotation(), model->rotation(), 1e-3f),
                row.where == Where::AT_MODEL_TURNED);
      break;
    case Where::AT_BOARD_TARGET:
      EXPECT_EQ(n->parent(), board->effectHolder);
      EXPECT_TRUE(engine::Vector3::Approximately(n->localPosition(), kBoardTarget, 1e-4f));
      break;
  }
  // A scaled row expects 1.3 on all three axes; the others expect whatever default the instance
  // itself carries.
  const float scale = row.scaled ? kModelScale : vfx->scaleDefault;
  EXPECT_TRUE(engine::Vector3::Approximately(n->localScale(), {scale, scale, scale}, 1e-4f));
  EXPECT_FALSE(Stopped(vfx));

  // A second cast while the first plays: both play, the second is the one remembered.
  Cast(c, row);
  VFX* second = Arrived(c, row.field, vfx);
  ASSERT_NE(second, nullptr);
  // Tests false once this play has ended and the instance is back in the pool. The earlier effect
  // may be over by now, and then its stop state says nothing about the death.
  const VfxRef first(vfx);
  c->OnUnitDeath();
  // The death reaches the remembered instance, which is the second. Rows that don't stop on death
  // must leave even that one running.
  EXPECT_EQ(Stopped(second), row.deathStops);
  if (first) {
    EXPECT_FALSE(Stopped(vfx)) << "the earlier play is not stopped";
  }
  EXPECT_EQ(c->shouldSpawnEffects, !row.flag);

  // After a death these classes must ignore a cast completely, so the pool count is compared and
  // not just the field. OnPassiveStart, the start of a round, lifts the block.
  if (row.flag) {
    const std::size_t out = OutOfPool();
    Cast(c, row);
    harness.StepFrames(3);
    EXPECT_EQ(OutOfPool(), out) << "no effect after a death until the next round";
    c->OnPassiveStart();
    EXPECT_TRUE(c->shouldSpawnEffects);
  }
  // For rows without the flag this cast follows the death directly, with no OnPassiveStart
  // between, and must still show the effect.
  Cast(c, row);
  VFX* third = Arrived(c, row.field, second);
  ASSERT_NE(third, nullptr) << "shows again in the next round";
  c->OnStop();
  EXPECT_EQ(Stopped(third), row.stopStops);
  Done();
}

INSTANTIATE_TEST_SUITE_P(Rows, SingleEffectTest, ::testing::ValuesIn(kSingleRows),
                         [](const ::testing::TestParamInfo<SingleRow>& info) {
                           // Names each run by its class without the common ending, so
                           // "Brewmatron_EffectController" is listed as "Brewmatron".
                           std::string name = info.param.className;
                           return name.substr(0, name.find("_EffectController"));
                         });

// A controller must remember a play, not just an instance. The pool hands the same object out
// again, so a bare pointer would still match and the death would stop somebody else's effect.
TEST_F(UnitUltimateTest, ALateStopLeavesAnInstanceThePoolHasHandedToAnotherPlay) {
  UnitEffectController* c = Caster("Hornbrute_Thaumaturge_EffectController");
  c->OnUltimateFire(Info());
  VFX* shield = Arrived(c, "vfxMysticShield");
  ASSERT_NE(shield, nullptr);
  // Ends the play and puts the instance back in the pool at once, after which the controller's
  // field must read empty.
  shield->StopAndClear();
  ASSERT_EQ(c->Remembered("vfxMysticShield"), nullptr);
  // The same instance, out again for someone else.
  VFX* reused = nullptr;
  // With an idle instance at hand the callback runs inside Take, so `reused` can be checked on the
  // next line.
  VfxPool::Instance()->Take(T(84), [&reused](VFX* v) { reused = v; });
  ASSERT_EQ(reused, shield);
  reused->SetParent(board->effectHolder);
  reused->Play();
  c->OnUnitDeath();
  EXPECT_FALSE(Stopped(reused));
  // The test took this instance itself, so it also has to end it.
  reused->StopAndClear();
  Done();
}

// Four classes run one after another against the same three targets. Each block builds its own
// caster and removes it, which keeps remembered fields from leaking into the next block.
TEST_F(UnitUltimateTest, TheFirstStepsFollowTheirTargetsAndBoardPositions) {
  BoardUnit* a = UnitAt("A", {0, 0, 4});
  BoardUnit* b = UnitAt("B", {2, 0, 5});
  BoardUnit* d = UnitAt("D", {4, 0, 3});

  {
    SCOPED_TRACE("a shield at each target, the last one kept");
    UnitEffectController* c = Caster("Vindicar_EffectController");
    // The null entry in the middle shows that it is skipped without ending the loop: four entries,
    // three shields.
    auto info = Info({a, nullptr, b, d});
    c->OnUltimateFire(info);
    // The field can be filled before the third shield has arrived, so the pool count is waited for
    // as well.
    harness.StepUntil([&] { return c->Remembered("vfxOradunite") && OutOfPool() >= 3; }, 300);
    std::vector<VFX*> shields;
    for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects())
      if (type == T(53) && v.Get()) shields.push_back(v.Get());
    ASSERT_EQ(shields.size(), 3u) << "a target without a unit gets none";
    std::set<std::string> at;
    for (VFX* s : shields) {
      EXPECT_EQ(s->node()->parent(), board->effectHolder) << "does not follow";
      // Collects the names of the units that have a shield at their position. Three different
      // names prove one shield per unit; two shields on one unit would leave the set at two.
      for (BoardUnit* u : {a, b, d})
        if (engine::Vector3::Approximately(s->node()->position(), u->node()->position(), 1e-4f))
          at.insert(u->node()->name());
    }
    EXPECT_EQ(at.size(), 3u);
    VFX* last = c->Remembered("vfxOradunite");
    c->OnUnitDeath();
    // The field holds one instance, so the death stops the last shield and the other two play on.
    for (VFX* s : shields) EXPECT_EQ(Stopped(s), s == last);
    Done();
  }
  {
    SCOPED_TRACE("one pool at each board position");
    UnitEffectController* c = Caster("NerevaiWavebinder_EffectController");
    auto info = Info();
    // Uses the list of positions, not the single BoardTarget. The x values all differ, so x alone
    // identifies a pool, and being small whole numbers they can be compared exactly.
    info->BoardTargets = {{0, 0, 0}, {1, 0, 4}, {3, 0, 5}, {5, 0, 2}};
    c->OnUltimateFire(info);
    harness.StepUntil([&] { return c->RememberedAll("vfxCrushing").size() == 4; }, 300);
    std::vector<VFX*> pools = c->RememberedAll("vfxCrushing");
    ASSERT_EQ(pools.size(), 4u);
    std::set<float> xs;
    for (VFX* p : pools) {
      EXPECT_EQ(p->node()->parent(), board->effectHolder);
      xs.insert(p->node()->localPosition().x);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 1, 3, 5}));
    c->OnUnitDeath();
    // Unlike the shields above, all four pools are remembered and the death stops each of them.
    for (VFX* p : pools) EXPECT_TRUE(Stopped(p));
    EXPECT_FALSE(c->shouldSpawnEffects);
    c->OnUltimateFire(info);
    // The second cast comes after the death and must add nothing. Pools may finish and drop out
    // meanwhile, so the list may be shorter than four, but whatever is left must be a stopped one.
    harness.StepFrames(3);
    EXPECT_TRUE(c->RememberedAll("vfxCrushing").size() <= 4u);
    for (VFX* p : c->RememberedAll("vfxCrushing")) EXPECT_TRUE(Stopped(p)) << "nothing new after the death";
    Done();
  }
  {
    SCOPED_TRACE("a heal on each target, following it");
    UnitEffectController* c = Caster("ChitlanGlyphcaller_EffectController");
    c->OnUltimateFire(Info({a, b}));
    harness.StepUntil([&] { return c->RememberedAll("vfxAstralHerealdHeal").size() == 2; }, 300);
    std::vector<VFX*> heals = c->RememberedAll("vfxAstralHerealdHeal");
    ASSERT_EQ(heals.size(), 2u);
    // The remembered list keeps the order of the targets, so index 0 belongs to A and index 1 to
    // B. Being parented to the unit at a zero offset makes each heal follow it.
    EXPECT_EQ(heals[0]->node()->parent(), a->node());
    EXPECT_EQ(heals[1]->node()->parent(), b->node());
    EXPECT_TRUE(engine::Vector3::Approximately(heals[0]->node()->localPosition(), {0, 0, 0}));
    c->OnUnitDeath();
    EXPECT_FALSE(Stopped(heals[0])) << "death stops nothing";
    // Death and stop are separate events for this class: the heals belong to their targets and
    // outlive the caster, but OnStop ends them.
    c->OnStop();
    EXPECT_TRUE(Stopped(heals[0]) && Stopped(heals[1]));
    Done();
  }
  {
    SCOPED_TRACE("blood and its ground stain at the board target, running on after the death");
    UnitEffectController* c = Caster("Forgebrute_EffectController");
    c->OnUltimateFire(Info());
    // Waits for the stain and then reads the blood without waiting, so the blood has to be there
    // by the time the stain is.
    VFX* ground = Arrived(c, "vfxBloodGround");
    VFX* blood = c->Remembered("vfxBlood");
    ASSERT_TRUE(blood && ground);
    for (VFX* v : {blood, ground})
      EXPECT_TRUE(engine::Vector3::Approximately(v->node()->localPosition(), kBoardTarget));
    c->OnUnitDeath();
    c->OnStop();
    EXPECT_FALSE(Stopped(blood) || Stopped(ground));
    Done();
  }
}

// The aura is a particle system on the model itself, so it is checked by whether it emits and not
// through the remembered fields.
TEST_F(UnitUltimateTest, TheAuraIsPartOfTheModelAndPlaysFromRoundStartToDeath) {
  UnitEffectController* c = Caster("Sanguir_Medusa_EffectController");
  engine::ParticleSystem* aura = c->vfxSanguirAura.Get();
  ASSERT_NE(aura, nullptr);
  EXPECT_TRUE(aura->node()->IsChildOf(c->node()));
  // Counted before the round starts, to show that switching the aura on takes nothing from the
  // pool.
  const std::size_t out = OutOfPool();
  c->OnPassiveStart();
  EXPECT_TRUE(aura->isEmitting());
  EXPECT_EQ(OutOfPool(), out) << "nothing from the pool";
  c->OnUnitDeath();
  EXPECT_FALSE(aura->isEmitting());
  Done();
}

// --- timed steps, at chosen frames of the clock

TEST_F(UnitUltimateTest, VentrixThrowsItsTempestTheDelayAfterTheChargeArrives) {
  UnitEffectController* c = Caster("Ventrix_EffectController");
  c->OnUltimateStart(Info());
  VFX* charge = Arrived(c, "vfxTempest");
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->node()->parent(), c->node());
  EXPECT_TRUE(engine::Vector3::Approximately(charge->node()->localScale(), {kModelScale, kModelScale, kModelScale}));
  // The unit turns before the throw: the tempest leaves with the facing of that moment.
  caster->node()->SetLocalEulerAngles({0, 90, 0});
  // The delay counts from the arrival of the charge, which is where Arrived stopped stepping. Two
  // frames are held back for rounding and for the order of updates within a frame.
  const int delayFrames = int(c->delayTime / kFrame);
  harness.StepFrames(delayFrames - 2);
  EXPECT_EQ(c->Remembered("vfxTempestProjectile"), nullptr) << "not before the delay";
  VFX* tempest = Arrived(c, "vfxTempestProjectile");
  ASSERT_NE(tempest, nullptr);
  auto* particles = dynamic_cast<VFX_ParticleSystem*>(tempest);
  ASSERT_TRUE(particles && particles->mainParticleSystem);
  // The mover sits on the main particle system's node, not on the effect's own node, so the flight
  // below is measured on that inner node.
  auto* mover = particles->mainParticleSystem->node()->GetComponent<MoveForwardForever>();
  ASSERT_NE(mover, nullptr) << "the template carries the mover";
  EXPECT_TRUE(engine::Vector3::Approximately(tempest->node()->position(), c->node()->position(), 1e-3f));
  EXPECT_TRUE(engine::Quaternion::Approximately(tempest->node()->rotation(), c->node()->rotation(), 1e-3f));
  const engine::Vector3 start = particles->mainParticleSystem->node()->position();
  // Waits out the mover's own start delay plus half a second of flight. Measuring without the
  // start delay could find the tempest still at rest.
  harness.StepFrames(int((mover->startDelay + 0.5f) / kFrame));
  const engine::Vector3 moved = particles->mainParticleSystem->node()->position() - start;
  EXPECT_GT(moved.magnitude(), 0.5f);
  // A dot product above 0.99 allows about 8 degrees between the flight and the unit's facing. The
  // turn to 90 degrees came after the charge, so the facing from cast time would fail.
  EXPECT_GT(engine::Vector3::Dot(moved.normalized(), c->node()->forward()), 0.99f) << "flies where the unit faces";

  // Death in the delay: no tempest; the charge fades.
  c->OnUltimateStart(Info());
  VFX* secondCharge = Arrived(c, "vfxTempest", charge);
  ASSERT_NE(secondCharge, nullptr);
  // Whatever the field holds before the death; the check after the wait is that it has not
  // changed.
  VFX* thrown = c->Remembered("vfxTempestProjectile");
  c->OnUnitDeath();
  EXPECT_TRUE(Stopped(secondCharge));
  // The throw must be cancelled by the death itself, not merely dropped when its time comes.
  EXPECT_EQ(c->PendingTimers(), 0u);
  // Three times the delay, well past the moment the cancelled throw was due.
  harness.StepFrames(delayFrames * 3);
  EXPECT_EQ(c->Remembered("vfxTempestProjectile"), thrown);
  Done();
}

// The shockwave is timed from the shield's arrival by the duration of the shield's main particle
// system. Two rounds die halfway through, then a third cast is left to finish, which shows that
// the re-arm works and the cancelled timers left nothing behind.
TEST_F(UnitUltimateTest, VorgrathsShockwaveFollowsTheShieldButNeverADeath) {
  UnitEffectController* c = Caster("Vorgrath_EffectController");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first fight" : "after a re-arm");
    VFX* earlier = c->Remembered("vfxRuneShield");
    c->OnUltimateFire(Info());
    VFX* shield = Arrived(c, "vfxRuneShield", earlier);
    ASSERT_NE(shield, nullptr);
    auto* particles = dynamic_cast<VFX_ParticleSystem*>(shield);
    const float duration = particles->mainParticleSystem->duration;
    // Dies halfway: a duration of 2 s would mean 60 frames here, with the timer still pending.
    harness.StepFrames(int(duration / kFrame / 2));
    VFX* before = c->Remembered("vfxRuneShieldShockwave");
    c->OnUnitDeath();
    EXPECT_TRUE(Stopped(shield));
    EXPECT_EQ(c->PendingTimers(), 0u) << "the shockwave's timer is cancelled";
    // A full duration plus 30 frames from the death, although only about half of it was left on
    // the timer.
    harness.StepFrames(int(duration / kFrame) + 30);
    EXPECT_EQ(c->Remembered("vfxRuneShieldShockwave"), before) << "no shockwave after the death";
    // Arms the controller again for the next cast, as the start of a round would.
    c->OnPassiveStart();
  }
  // Alive: the shockwave comes when the shield's main system has run its duration.
  VFX* earlier = c->Remembered("vfxRuneShield");
  c->OnUltimateFire(Info());
  VFX* shield = Arrived(c, "vfxRuneShield", earlier);
  ASSERT_NE(shield, nullptr);
  const float duration = dynamic_cast<VFX_ParticleSystem*>(shield)->mainParticleSystem->duration;
  // Three frames short of the end, so the wave must not have come yet; Arrived then waits for it.
  harness.StepFrames(int(duration / kFrame) - 3);
  EXPECT_EQ(c->Remembered("vfxRuneShieldShockwave"), nullptr);
  VFX* wave = Arrived(c, "vfxRuneShieldShockwave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->node()->parent(), c->node());
  Done();
}

TEST_F(UnitUltimateTest, OssavisStepsComeAtTheirDelaysAndADeathCancelsThePendingOne) {
  UnitEffectController* c = Caster("Ossavis_EffectController");
  c->OnUltimateStart(Info());
  c->OnUltimateFire(Info());
  VFX* descend = Arrived(c, "vfxDescend");
  ASSERT_NE(descend, nullptr);
  EXPECT_EQ(descend->node()->parent(), c->node());
  // About 48 frames minus 5. The wait for the descend effect has already used some frames of the
  // same 0.8 s, and the margin makes room for them.
  harness.StepFrames(int(0.8f / kFrame) - 5);
  EXPECT_EQ(c->Remembered("vfxGutter"), nullptr) << "not before 0.8 s";
  // The unit moves meanwhile: the gutter takes the position of its moment.
  caster->node()->SetLocalPosition({3, 0, 2});
  VFX* gutter = Arrived(c, "vfxGutter");
  ASSERT_NE(gutter, nullptr);
  EXPECT_TRUE(engine::Vector3::Approximately(gutter->node()->position(),
                                             c->node()->position() + engine::Vector3{0, 2.25f, 0}, 1e-3f));

  c->OnUltimateStart(Info());
  // About 0.17 s into the second cast, so the death comes long before the 0.8 s step. The 60
  // frames that follow cover the rest of the delay.
  harness.StepFrames(10);
  c->OnUnitDeath();
  EXPECT_TRUE(Stopped(gutter) && Stopped(descend));
  harness.StepFrames(int(1.0f / kFrame));
  EXPECT_EQ(c->Remembered("vfxGutter"), gutter) << "the pending gutter never shows";
  Done();
}

// Two classes in which one event closes another effect: the arrival of the stomp stops the staff,
// and a death plays the closing burst and turns away an instance still on its way.
TEST_F(UnitUltimateTest, ElderboughsStompEndsTheStaffAndAshwroughtsClosingBurstDropsALateArrival) {
  UnitEffectController* elder = Caster("ElderboughAncient_EffectController");
  elder->OnUltimateStart(Info());
  VFX* staff = Arrived(elder, "vfxStaff");
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(staff->node()->parent(), elder->pointToSpawnTransform.Get());
  elder->OnUltimateFire(Info());
  VFX* stomp = Arrived(elder, "vfxStomp");
  ASSERT_NE(stomp, nullptr);
  EXPECT_TRUE(Stopped(staff)) << "the staff fades as the stomp lands";
  EXPECT_FALSE(Stopped(stomp));
  Done();

  UnitEffectController* berserker = Caster("AshwroughtBezerker_EffectController");
  berserker->OnUltimateFire(Info());
  VFX* first = Arrived(berserker, "vfxDeadButNoDefeated");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node()->parent(), berserker->modelTransform.Get());
  // Empty the idle queue so that the next request waits for a new instance.
  std::vector<VFX*> held;
  while (testing::CountsOf(T(46)).idle > 0) VfxPool::Instance()->Take(T(46), [&held](VFX* v) { held.push_back(v); });
  // Counted with the held instances and the first effect out, so an equal count at the end means
  // the late one has gone back.
  const std::size_t out = OutOfPool();
  berserker->OnUltimateFire(Info());
  // The death falls between the request and the arrival, so the controller has to turn the
  // instance away when it is delivered.
  berserker->OnUnitDeath();
  auto* particles = dynamic_cast<VFX_ParticleSystem*>(first);
  ASSERT_NE(particles->endParticleSystem, nullptr) << "the template carries the closing burst";
  EXPECT_TRUE(Stopped(first));
  EXPECT_TRUE(particles->endParticleSystem->isPlaying());
  // Until a new one is made, the total is the held instances plus the first effect. With 3 held
  // that is 4, so a total of 5 shows that the late instance exists; three more frames let it be
  // delivered and returned.
  harness.StepUntil([&] { return testing::CountsOf(T(46)).total > int(held.size()) + 1; }, 300);
  harness.StepFrames(3);
  EXPECT_EQ(berserker->Remembered("vfxDeadButNoDefeated"), first) << "the late instance went back unplayed";
  EXPECT_EQ(OutOfPool(), out);
  for (VFX* v : held) v->ReturnToPool();
  Done();
}

// --- thrown

TEST_F(UnitUltimateTest, BountyHeadsAreDrawnFromTheFiveHeadsAndLandOnTheBoardTarget) {
  // A fixed seed makes the forty draws the same on every run, so whether all five heads turn up
  // does not depend on luck.
  engine::Random::InitState(1234);
  BoardUnit* target = UnitAt("Target", {2, 0, 4});
  UnitEffectController* c = Caster("Sorrowmaw_EffectController");
  std::map<T, int> drawn;
  for (int throwIndex = 0; throwIndex < 40; ++throwIndex) {
    // The hit of the previous throw may still be remembered, and it must not be taken for this
    // throw's hit.
    VFX* hitBefore = c->Remembered("vfxHit");
    c->OnUltimateFire(Info({target}));
    VFX* shoot = Arrived(c, "vfxShoot");
    ASSERT_NE(shoot, nullptr);
    EXPECT_TRUE(engine::Vector3::Approximately(shoot->node()->position(), c->firePoint.Get()->position(), 1e-4f));
    VFX* head = nullptr;
    // The head is drawn at random, so it is read through its own accessor and its type tells which
    // of the five it is.
    harness.StepUntil([&] { return (head = c->vfxSpawnedHead()) != nullptr; }, 300);
    ASSERT_NE(head, nullptr);
    ++drawn[head->type];
    const VfxRef flying(head);
    // Last seen a frame before it was cleared: one frame's step (of 30) short of its landing point.
    engine::Vector3 last = head->node()->localPosition();
    ASSERT_TRUE(harness.StepUntil(
        [&] {
          // The position is read just while the head is still in this play. Once it is cleared the
          // instance is the pool's again and its position no longer tells where the flight ended.
          if (flying) last = head->node()->localPosition();
          return !flying;
        },
        120))
        << "cleared when it lands";
    // The landing point is half a unit above the target's tile (2, 0, 4). The tolerance of 0.15
    // covers the last step, which is not seen because the head is cleared as it lands.
    EXPECT_LT((last - engine::Vector3{2, 0.5f, 4}).magnitude(), 0.15f) << last.x << ", " << last.y << ", " << last.z;
    VFX* hit = Arrived(c, "vfxHit", hitBefore);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(engine::Vector3::Approximately(hit->node()->localPosition(), kBoardTarget, 1e-4f));
    EXPECT_EQ(hit->node()->parent(), board->effectHolder);
  }
  std::set<T> kinds;
  for (const auto& [type, n] : drawn) kinds.insert(type);
  // Comparing whole sets fails both when a head is never drawn and when a type outside the five
  // appears.
  EXPECT_EQ(kinds, (std::set<T>{T(39), T(40), T(41), T(42), T(43)}));
  Done();
}

TEST_F(UnitUltimateTest, AHeadGatheredBackInFlightIsNotMovedOnForItsNextUser) {
  BoardUnit* target = UnitAt("Target", {2, 0, 4});
  UnitEffectController* c = Caster("Sorrowmaw_EffectController");
  c->OnUltimateFire(Info({target}));
  VFX* head = nullptr;
  harness.StepUntil([&] { return (head = c->vfxSpawnedHead()) != nullptr; }, 300);
  ASSERT_NE(head, nullptr);
  // Five frames into a flight of 30, so the pool takes the head back while its motion is still
  // running.
  harness.StepFrames(5);
  bool retrieved = false;
  VfxPool::Instance()->RetrieveAll([&retrieved] { retrieved = true; });
  // Retrieval reports through a callback that may come frames later, so the idle position is read
  // after it and not before.
  ASSERT_TRUE(harness.StepUntil([&] { return retrieved; }, 300));
  const engine::Vector3 idle = head->node()->localPosition();
  // Longer than the 25 frames left of the flight. A motion still attached to the instance would
  // shift it away from its idle position in that time.
  harness.StepFrames(40);
  EXPECT_TRUE(engine::Vector3::Approximately(head->node()->localPosition(), idle, 1e-5f));
  EXPECT_EQ(c->Remembered("vfxHit"), nullptr) << "a throw cut short shows no hit";
  Done();
}

// A flight time of zero must not end in a division that gives infinity or NaN; the orb is expected
// at its aim straight away, with its impact burst playing.
TEST_F(UnitUltimateTest, TheWarpGlobesOrbReachesItsAimOnTheFirstStepWithAZeroTimePerTile) {
  BoardUnit* target = UnitAt("Target", {1, 0, 5});
  UnitEffectController* c = Caster("ZapwrightAcolyte_EffectController");
  const std::size_t out = OutOfPool();
  c->OnUltimateFire(Info());
  harness.StepFrames(3);
  EXPECT_EQ(OutOfPool(), out) << "without targets nothing leaves the pool";
  auto info = Info({target});
  // Zero time makes the whole flight zero seconds long, whatever the distance to the target.
  info->ProjectileTimeInSeconds = 0;
  c->OnUltimateFire(info);
  VFX* globe = Arrived(c, "vfxWarpGlobe");
  ASSERT_NE(globe, nullptr);
  EXPECT_EQ(globe->node()->parent(), c->arrowSpawnObj.Get());
  VFX* orb = Arrived(c, "vfxProjectile");
  ASSERT_NE(orb, nullptr);
  harness.StepFrames(3);
  const engine::Vector3 p = orb->node()->localPosition();
  // Checked on its own so that a non-finite position is reported as such and not just as a missed
  // aim.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_TRUE(
      engine::Vector3::Approximately(p, target->node()->localPosition() + target->GetProjectileTargetOffset(), 1e-3f));
  auto* particles = dynamic_cast<VFX_ParticleSystem*>(orb);
  ASSERT_NE(particles->endParticleSystem, nullptr);
  EXPECT_TRUE(particles->endParticleSystem->isPlaying()) << "the impact burst";
  Done();
}

// --- the root-bind laser

class RootBindLaserTest : public UnitUltimateTest {
 protected:
  void SetUp() override {
    UnitUltimateTest::SetUp();
    start = UnitAt("Start", {0, 0, 4});
    end = UnitAt("End", {3, 0, 5});
    hunter = Caster("VelmoorHunter_EffectController");
    // The first two targets are the ends of the line, in this order. The third is there to show
    // that further targets don't change it.
    hunter->OnUltimateFire(Info({start, end, UnitAt("Third", {5, 0, 5})}));
    harness.StepUntil([&] { return hunter->showLazer(); }, 300);
  }
  // Tiling of the line's main texture, read anew from the material on each call so that two calls
  // can be compared across a frame.
  engine::Vector2 MainScale() { return hunter->Laser()->material()->GetTextureScale("_MainTex"); }

  BoardUnit* start = nullptr;
  BoardUnit* end = nullptr;
  UnitEffectController* hunter = nullptr;
};

TEST_F(RootBindLaserTest, TheLineRunsBetweenTheFirstTwoTargetsAndItsTilingLagsOneFrame) {
  ASSERT_TRUE(hunter->showLazer());
  engine::LineRenderer* line = hunter->Laser();
  ASSERT_NE(line, nullptr) << "the template's line";
  // The line is laid by the per-frame update, so one frame has to pass before its points can be
  // read.
  harness.StepFrame();
  EXPECT_TRUE(line->enabled());
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(
      engine::Vector3::Approximately(line->GetPosition(0), start->node()->position() + engine::Vector3{0, 0.3f, 0}));
  EXPECT_TRUE(
      engine::Vector3::Approximately(line->GetPosition(1), end->node()->position() + engine::Vector3{0, 0.3f, 0}));
  auto* vine = dynamic_cast<VFX_ParticleSystem*>(hunter->Remembered("vfxSnarlvine"));
  ASSERT_TRUE(vine && vine->endParticleSystem && vine->loopParticleSystem);
  const engine::Vector3 a = start->node()->position();
  // The closing system stands under the start unit at a fixed height of 0.2, below the line's 0.3.
  EXPECT_TRUE(engine::Vector3::Approximately(vine->endParticleSystem->node()->position(), {a.x, 0.2f, a.z}));

  // Move the end unit: the scale follows its distance to the hunter one frame later.
  hunter->MainTextureLength = 2;
  end->node()->SetLocalPosition({1, 0, 5});
  const float before = MainScale().x;
  harness.StepFrame();
  const float d = (end->node()->position() - hunter->node()->position()).magnitude();
  // The first frame after the move still shows the old tiling, because the distance it uses was
  // measured a frame earlier. The new value appears in the second frame, so both steps are needed.
  EXPECT_FLOAT_EQ(MainScale().x, before) << "the scale of the frame before";
  harness.StepFrame();
  EXPECT_NEAR(MainScale().x, 2 * d, 1e-4f);
  EXPECT_TRUE(
      engine::Vector3::Approximately(line->GetPosition(1), end->node()->position() + engine::Vector3{0, 0.3f, 0}));
  Done();
}

TEST_F(RootBindLaserTest, TheEndUnitsDeathTurnsTheLineOffOnTheNextFrame) {
  engine::LineRenderer* line = hunter->Laser();
  ASSERT_NE(line, nullptr);
  harness.StepFrame();
  ASSERT_TRUE(line->enabled());
  VFX* vine = hunter->Remembered("vfxSnarlvine");
  // Sets the flag on the unit's data without calling a hook on the hunter, so the hunter has to
  // notice the death in its own frame update.
  end->UnitData()->IsDead = true;
  harness.StepFrame();
  EXPECT_FALSE(hunter->showLazer());
  EXPECT_FALSE(line->enabled());
  EXPECT_TRUE(Stopped(vine)) << "fades out";
  Done();
}

// Once the pool has taken the vine back, the hunter must stop writing to its line, even though
// both target units still exist and go on changing.
TEST_F(RootBindLaserTest, ARetrievalWhileLiveLeavesTheReturnedInstanceUntouched) {
  engine::LineRenderer* line = hunter->Laser();
  ASSERT_NE(line, nullptr);
  harness.StepFrame();
  VFX* vine = hunter->Remembered("vfxSnarlvine");
  bool retrieved = false;
  VfxPool::Instance()->RetrieveAll([&retrieved] { retrieved = true; });
  ASSERT_TRUE(harness.StepUntil([&] { return retrieved; }, 300));
  ASSERT_FALSE(vine->isOutOfPool());
  // State of the returned line before the end unit moves and dies. Either change would alter the
  // line or stop the vine if the hunter still updated it.
  const std::vector<engine::Vector3> points = line->positions();
  const bool enabled = line->enabled();
  end->node()->SetLocalPosition({5, 0, 2});
  end->UnitData()->IsDead = true;
  harness.StepFrames(3);
  EXPECT_EQ(line->positions(), points);
  EXPECT_EQ(line->enabled(), enabled);
  EXPECT_FALSE(Stopped(vine));
  // The laser counts as over for the hunter too, though it never stopped the vine itself.
  EXPECT_FALSE(hunter->showLazer());
  Done();
}

// Tries one target and then none. Both casts must return without taking an instance, as a line
// needs two ends.
TEST_F(UnitUltimateTest, TheLaserNeedsTwoTargets) {
  BoardUnit* only = UnitAt("Only", {2, 0, 4});
  UnitEffectController* c = Caster("VelmoorHunter_EffectController");
  const std::size_t out = OutOfPool();
  c->OnUltimateFire(Info({only}));
  c->OnUltimateFire(Info());
  harness.StepFrames(5);
  EXPECT_EQ(OutOfPool(), out);
  EXPECT_FALSE(c->showLazer());
  Done();
}

// --- the chain lightning

TEST_F(UnitUltimateTest, ChainWavesStrikeAtTheirHitTimesWithBoltsBetweenConsecutiveTargets) {
  BoardUnit* a = UnitAt("A", {0, 0, 4});
  BoardUnit* b = UnitAt("B", {2, 0, 4});
  BoardUnit* d = UnitAt("C", {4, 0, 4});
  BoardUnit* e = UnitAt("E", {4, 0, 1});
  UnitEffectController* c = Caster("Aegant_EffectController");
  // Built without targets because the entries need different hit times. TickTime is the start of
  // the clock: a hit at 5600 is due 600 ms after the cast and one at 6000 a full second after it.
  auto info = Info();
  info->TickTime = 5000;
  // Equal hit times make one wave, so A, B and C strike together and E follows alone. Within a
  // wave the bolts run from each target to the next in list order.
  for (auto [unit, hit] : std::vector<std::pair<BoardUnit*, int>>{{a, 5600}, {b, 5600}, {d, 5600}, {e, 6000}})
    info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(unit, unit->node()->name(), hit));
  c->OnUltimateStart(info);
  VFX* maelstrom = Arrived(c, "vfxMaelstrom");
  ASSERT_NE(maelstrom, nullptr);
  EXPECT_EQ(maelstrom->node()->parent(), c->modelTransform.Get());

  // Counts the hit effects parented to this unit, so a second hit on the same target would show as
  // 2.
  auto hitsOn = [](BoardUnit* u) {
    int n = 0;
    for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects())
      if (type == T(68) && v.Get() && v.Get()->node()->parent() == u->node()) ++n;
    return n;
  };
  auto bolts = [] {
    std::vector<VFX*> out;
    for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects())
      if (type == T(67) && v.Get()) out.push_back(v.Get());
    return out;
  };
  // About 36 frames to the first wave, minus 4. The frames spent waiting for the maelstrom count
  // towards the same 0.6 s.
  harness.StepFrames(int(0.6f / kFrame) - 4);
  EXPECT_EQ(hitsOn(a), 0) << "not before its hit time";
  harness.StepUntil([&] { return hitsOn(a) && hitsOn(b) && hitsOn(d); }, 300);
  EXPECT_EQ(hitsOn(a) + hitsOn(b) + hitsOn(d), 3);
  EXPECT_EQ(hitsOn(e), 0) << "the second wave is later";
  // The bolts are waited for separately, since they need not arrive in the same frame as the hits.
  harness.StepUntil([&] { return bolts().size() >= 2; }, 300);
  std::vector<VFX*> flying = bolts();
  ASSERT_EQ(flying.size(), 2u) << "A to B and B to C; none leaves C";
  std::set<float> starts;
  for (VFX* bolt : flying) {
    EXPECT_EQ(bolt->node()->parent(), board->effectHolder);
    EXPECT_TRUE(bolt->isFlying());
    starts.insert(bolt->node()->localPosition().x);
  }
  // The second wave is due 0.4 s after the first, so a limit of 0.6 s is enough.
  harness.StepUntil([&] { return hitsOn(e) == 1; }, int(0.6f / kFrame));
  EXPECT_EQ(hitsOn(e), 1);
  harness.StepFrames(3);
  // The first wave's two bolts are still out, and E has no next target in its wave, so the count
  // must not rise to three.
  EXPECT_EQ(bolts().size(), 2u) << "a wave of one sends no bolt";
  Done();
}

TEST_F(UnitUltimateTest, ACasterDeadBeforeItsWaveStrikesNothing) {
  BoardUnit* a = UnitAt("A", {0, 0, 4});
  BoardUnit* b = UnitAt("B", {2, 0, 4});
  UnitEffectController* c = Caster("Aegant_EffectController");
  auto info = Info({a, b}, 5600);
  info->TickTime = 5000;
  c->OnUltimateStart(info);
  VFX* maelstrom = Arrived(c, "vfxMaelstrom");
  ASSERT_NE(maelstrom, nullptr);
  // About 0.17 s after the maelstrom arrives, ahead of the wave due at 0.6 s; the 60 frames after
  // the death reach past it.
  harness.StepFrames(10);
  c->OnUnitDeath();
  EXPECT_TRUE(Stopped(maelstrom));
  harness.StepFrames(int(1.0f / kFrame));
  // Looks through everything out of the pool, so a stray hit or bolt is found on whichever unit it
  // appears.
  for (const auto& [type, v] : VfxPool::Instance()->OutOfPoolObjects())
    EXPECT_TRUE(type != T(67) && type != T(68)) << "no hit, no bolt";
  Done();
}

// Every class equipped from the catalogue has every node its shot and steps use.
TEST_F(UnitUltimateTest, EquippingSetsEveryNodeAClassUses) {
  // Walks the type numbers from 0 to 79 and skips those without a controller class, so a class
  // added for a type in this range is tested without a change here.
  for (Unit::UnitType type = Unit::UnitType(0); int(type) < 80; type = Unit::UnitType(int(type) + 1)) {
    const Cat::ControllerClass* kind = Cat::ForUnitType(type);
    if (!kind) continue;
    SCOPED_TRACE(kind->name);
    engine::Node* root = engine::Node::Create("Model", board->node());
    UnitController* model = root->AddComponent<UnitController>();
    // The model starts bare, with none of the spawn nodes the Caster helper would make, so the
    // nodes found below must come from Equip itself.
    auto* c = dynamic_cast<UnitEffectController*>(Cat::Equip(*model, type));
    ASSERT_NE(c, nullptr);
    for (Cat::SpawnNode which : Cat::NodesUsed(*kind)) {
      engine::Node* n = c->SpawnNode(which).Get();
      ASSERT_NE(n, nullptr) << Cat::SpawnNodeName(which);
      // Nodes under the model's root move with the model and are destroyed with it.
      EXPECT_TRUE(n->IsChildOf(root));
    }
    if (kind->ultimate.timeline == Cat::Timeline::AURA) {
      EXPECT_NE(c->vfxSanguirAura.Get(), nullptr);
    }
    engine::Destroy(root);
  }
}

}  // namespace
}  // namespace Skarnvald
