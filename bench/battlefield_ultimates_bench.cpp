// The unit ultimates on the client's effect templates, headless (no GL submission).
//   BM_AllKindsFireInOneFrame  every one of the 53 controller classes casts (round start,
//                              ultimate start and fire, a ranged shot) in one frame, from
//                              warm pools: the hand-outs, placements and plays it costs
//   BM_LaserFrame/0, /8        one frame with no or 8 live root-bind lasers: the difference
//                              is what the lasers' per-frame update adds
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/unit_controller.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/testing/headless_harness.h"
#include "game/model/spell_effect_info.h"
#include "game/model/unit.h"

namespace {

using namespace Skarnvald;
using Cat = UnitEffectCatalogue;

// Relies on the layout Caster builds: the controller sits on the model node, whose parent is the
// unit's node.
BoardUnit* AsCaster(UnitEffectController* c) { return c->node()->parent()->GetComponent<BoardUnit>(); }

// A world with the content, the effect pool and one board, on which benchmarks place casters and
// targets. The constructor returns early on any failure and leaves ok false, so check ok before
// placing anything.
class Stage {
 public:
  Stage() {
    engine::RegisterScene3dComponents();
    BattlefieldComponents::RegisterComponentTypes();
    std::string error;
    auto& store = engine::ContentStore::Of(harness.world());
    if (!store.AddCatalogue(std::filesystem::path(SKV_BENCH_SOURCE_DIR) / "content/catalogue.json", &error)) return;
    VfxPool::GetOrCreate("VFX Pool");
    EffectManager* effects = EffectManager::GetOrCreate("Effect Manager");
    bool done = false;
    // The routine advances only as the world steps, so the wait below is what lets it finish.
    effects->StartRoutine(effects->Init([&done] { done = true; }));
    if (!harness.StepUntil([&done] { return done; }, 600)) return;
    board = engine::Node::Create("Board")->AddComponent<BattleBoard>();
    board->effectHolder = engine::Node::Create("Effect Holder", board->node());
    board->IsBoardShownInFocus = true;
    ok = true;
  }

  // Inside this class the method's name hides the model type, which is why the data object is
  // created with its namespace spelled out.
  BoardUnit* Unit(engine::Vector3 tile) {
    engine::Node* n = engine::Node::Create("Unit", board->node());
    n->SetLocalPosition(tile);
    auto* unit = n->AddComponent<BoardUnit>();
    auto data = std::make_shared<Skarnvald::Unit>();
    data->ModelScale = 1;
    unit->UpdateUnitData(data);
    return unit;
  }
  // Builds a unit node, a model node under it with both controllers, and the spawn nodes under the
  // model. AsCaster depends on this nesting.
  UnitEffectController* Caster(const Cat::ControllerClass& kind, engine::Vector3 tile) {
    BoardUnit* unit = Unit(tile);
    auto* model = engine::Node::Create("Model", unit->node())->AddComponent<UnitController>();
    auto* c = model->node()->AddComponent<UnitEffectController>();
    c->controllerClass = std::string(kind.name);
    // Only the nodes this class uses are made. SpawnNode returns a reference, so the assignment
    // stores the new node in the controller.
    for (Cat::SpawnNode which : Cat::NodesUsed(kind)) {
      engine::Node* at = engine::Node::Create(std::string(Cat::SpawnNodeName(which)), model->node());
      at->SetLocalPosition({0.2f, 0.9f, 0.3f});
      c->SpawnNode(which) = at;
    }
    if (kind.ultimate.timeline == Cat::Timeline::AURA) c->EquipAura();
    c->SetBattleBoard(board);
    return c;
  }
  // The board targets are the same for every caster, while the unit targets come from the caller.
  // The info holds plain pointers to the units, so they must live as long as it is used.
  std::shared_ptr<SpellEffectInfo> Info(BoardUnit* caster, const std::vector<BoardUnit*>& targets) {
    auto info = std::make_shared<SpellEffectInfo>();
    info->CasterBoardUnit = caster;
    info->BoardTarget = {2, 0, 4};
    info->BoardTargets = {{1, 0, 4}, {3, 0, 4}};
    info->ProjectileTimeInSeconds = 0.2f;
    for (BoardUnit* t : targets) info->Targets.push_back(std::make_shared<SpellEffectInfo::Target>(t, "t", 0));
    return info;
  }
  // The pool reports completion through a callback, so the world is stepped until that arrives, up
  // to the limit.
  void RetrieveAll() {
    bool done = false;
    VfxPool::Instance()->RetrieveAll([&done] { done = true; });
    harness.StepUntil([&done] { return done; }, 2000);
  }

  engine::HeadlessHarness harness;
  BattleBoard* board = nullptr;
  bool ok = false;
};

void BM_AllKindsFireInOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok) {
    state.SkipWithError("the effects did not start");
    return;
  }
  // All casters share these three targets, so the number of target units does not grow with the
  // number of classes.
  std::vector<BoardUnit*> targets = {stage.Unit({0, 0, 5}), stage.Unit({2, 0, 5}), stage.Unit({4, 0, 5})};
  // One info is built per caster and reused for each cast, which keeps its construction out of the
  // timing.
  struct Cast {
    UnitEffectController* controller;
    std::shared_ptr<SpellEffectInfo> info;
  };
  std::vector<Cast> casts;
  float x = 0;
  for (const Cat::ControllerClass& kind : Cat::Classes()) {
    UnitEffectController* c = stage.Caster(kind, {x, 0, 0});
    casts.push_back({c, stage.Info(AsCaster(c), targets)});
    // Casters stand a tenth apart in one row: the first at x 0, the eleventh at about 1.
    x += 0.1f;
  }
  // Runs one caster's whole sequence before the next caster's, with no world step between, so all
  // the hand-outs fall in the same frame.
  auto fireAll = [&casts] {
    for (const Cast& cast : casts) {
      cast.controller->OnPassiveStart();
      cast.controller->OnUltimateStart(cast.info);
      cast.controller->OnUltimateFire(cast.info);
      cast.controller->OnProjectileFire(cast.info);
    }
  };
  // Warm: every type once made, everything back, the timed steps run out.
  for (int i = 0; i < 2; ++i) {
    fireAll();
    // 1.5 s outlasts the 0.2 s projectile time, so shots from this pass have run their course
    // before the pool takes everything back.
    stage.harness.StepSeconds(1.5);
    stage.RetrieveAll();
  }
  std::size_t handedOut = 0;
  for (auto _ : state) {
    fireAll();
    // Clean-up needs many world steps and would swamp the cost of firing, so it stays outside the
    // timing.
    state.PauseTiming();
    // Must be read before RetrieveAll, which empties this list. The counter shows the value of the
    // last iteration.
    handedOut = VfxPool::Instance()->OutOfPoolObjects().size();
    for (const Cast& cast : casts) cast.controller->OnUnitDeath();
    stage.RetrieveAll();
    state.ResumeTiming();
  }
  state.counters["classes"] = double(casts.size());
  state.counters["handed_out"] = double(handedOut);
}
// The library's automatic count weighs only timed work; a fixed count also bounds the paused
// clean-up that follows each iteration.
BENCHMARK(BM_AllKindsFireInOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The run with argument 0 is the baseline: same stage, no casters. Subtract it from the other run
// to get the cost of the lasers.
void BM_LaserFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok) {
    state.SkipWithError("the effects did not start");
    return;
  }
  const Cat::ControllerClass* hunter = Cat::Find("VelmoorHunter_EffectController");
  std::vector<UnitEffectController*> hunters;
  for (int i = 0; i < int(state.range(0)); ++i) {
    UnitEffectController* c = stage.Caster(*hunter, {float(i % 6), 0, 0});
    // Each hunter's two targets stand in its own column at depths 4 and 5. Columns repeat after
    // six, so hunters 6 and 7 share columns 0 and 1.
    c->OnUltimateFire(stage.Info(AsCaster(c), {stage.Unit({float(i % 6), 0, 4}), stage.Unit({float(i % 6), 0, 5})}));
    hunters.push_back(c);
  }
  // With no hunters the loop body never runs and the condition holds at once. Otherwise every
  // laser must show before timing starts, or early frames would be too cheap.
  if (!stage.harness.StepUntil(
          [&] {
            for (UnitEffectController* c : hunters)
              if (!c->showLazer()) return false;
            return true;
          },
          600)) {
    state.SkipWithError("the lasers did not all arrive");
    return;
  }
  for (auto _ : state) stage.harness.StepFrame();
  // Counted again after the timing: a figure below the argument means lasers ended during the run
  // and the measured difference is too small.
  int live = 0;
  for (UnitEffectController* c : hunters) live += c->showLazer() ? 1 : 0;
  state.counters["live_lasers"] = live;
}
// The library picks the number of frames so that at least a second is timed, since one frame is
// too short to measure alone.
BENCHMARK(BM_LaserFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
