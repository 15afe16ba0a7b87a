/*
 * Connects the board units' static events to a pool of bars. A request ends in AssignUnitStatusBar
 * and a release in ReleaseUnitStatusBar, and the two keep both sides of the link, the unit's
 * pointer and the bar's binding, in step. The pool holds only idle bars, while a second list
 * remembers each bar made, so that OnDestroy can also reach those on loan.
 */
#include "battle_ui/status/battle_ui_unit_status_bar_controller.h"

#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/content_template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Skarnvald {

void BattleUI_UnitStatusBarController::Init() {
  // The events stand for one handler each: the latest module set up is the one.
  BoardUnit::OnRequestStatusBar.Clear();
  BoardUnit::OnReleaseStatusBar.Clear();
  // The events are static and can outlive this module, so the handlers hold it weakly and do
  // nothing once it is gone.
  engine::Weak<BattleUI_UnitStatusBarController> self(this);
  requestHandler_ = BoardUnit::OnRequestStatusBar.Add([self](BoardUnit* unit) {
    if (auto* c = self.Get()) c->AssignUnitStatusBar(unit);
  });
  releaseHandler_ = BoardUnit::OnReleaseStatusBar.Add([self](BoardUnit* unit) {
    if (auto* c = self.Get()) c->ReleaseUnitStatusBar(unit);
  });
}

BattleUI_UnitStatusBar* BattleUI_UnitStatusBarController::CreateBar() {
  if (!unitStatusBarTemplate) {
    engine::Log::Error("BattleUI_UnitStatusBarController | no bar template: set unitStatusBarTemplate in the page");
    return nullptr;
  }
  std::string error;
  engine::Node* n = unitStatusBarTemplate.get()->Instantiate(node(), &error);
  BattleUI_UnitStatusBar* bar = n ? n->GetComponent<BattleUI_UnitStatusBar>() : nullptr;
  if (!bar) {
    engine::Log::Error("BattleUI_UnitStatusBarController | the bar template gives no BattleUI_UnitStatusBar " + error);
    // A node without the bar component is of no use here and would otherwise stay under this one.
    if (n) engine::Destroy(n);
    return nullptr;
  }
  allBars_.emplace_back(bar);
  return bar;
}

void BattleUI_UnitStatusBarController::AssignUnitStatusBar(BoardUnit* unit) {
  if (!unit) return;
  BattleUI_UnitStatusBar* bar = nullptr;
  // Pool entries are weak, so a bar destroyed while idle comes out as null; it is dropped and the
  // next one is tried.
  while (!bar && !unitStatusBarPool_.empty()) {
    bar = unitStatusBarPool_.front().Get();
    unitStatusBarPool_.pop_front();
  }
  if (!bar) bar = CreateBar();
  if (!bar) return;
  unit->BattleStatusBar = bar;
  // Set up before it is activated, so a bar from the pool does not appear with its last unit's
  // values or place.
  bar->Setup(unit);
  bar->node()->SetActive(true);
}

void BattleUI_UnitStatusBarController::ReleaseUnitStatusBar(BoardUnit* unit) {
  // A second release of the same unit stops here, which keeps a bar from entering the pool twice.
  if (!unit || !unit->BattleStatusBar) return;
  if (auto* bar = dynamic_cast<BattleUI_UnitStatusBar*>(unit->BattleStatusBar)) {
    bar->Unbind();
    bar->node()->SetActive(false);
    unitStatusBarPool_.emplace_back(bar);
  }
  // Cleared for other kinds of status bar too, though those do not go into this pool.
  unit->BattleStatusBar = nullptr;
}

std::vector<BattleUI_UnitStatusBar*> BattleUI_UnitStatusBarController::AllBars() const {
  std::vector<BattleUI_UnitStatusBar*> out;
  for (const auto& b : allBars_)
    if (BattleUI_UnitStatusBar* bar = b.Get()) out.push_back(bar);
  return out;
}

std::vector<BattleUI_UnitStatusBar*> BattleUI_UnitStatusBarController::ActiveBars() const {
  std::vector<BattleUI_UnitStatusBar*> out;
  // Goes by the node's own flag, which lending sets and releasing clears, so a hidden page does
  // not change the answer.
  for (BattleUI_UnitStatusBar* bar : AllBars())
    if (bar->node()->activeSelf()) out.push_back(bar);
  return out;
}

void BattleUI_UnitStatusBarController::OnDestroy() {
  BattleUIModule::OnDestroy();
  // The handlers go first, so no request or release arrives while the bars are being detached.
  requestHandler_.Reset();
  releaseHandler_.Reset();
  for (BattleUI_UnitStatusBar* bar : AllBars()) {
    // Read before Unbind, which forgets the unit. The pointer is cleared only where it still names
    // this bar.
    BoardUnit* unit = bar->currentBoardUnit();
    if (unit && unit->BattleStatusBar == bar) unit->BattleStatusBar = nullptr;
    bar->Unbind();
  }
}

void BattleUI_UnitStatusBarController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_UnitStatusBarController>("BattleUI_UnitStatusBarController")
      .Field("unitStatusBarTemplate", &BattleUI_UnitStatusBarController::unitStatusBarTemplate);
}

}  // namespace Skarnvald
