#pragma once
// The battle page's module that lends status bars to board units. Once a match is set up
// (Init) it is the handler of the board units' class-wide request and release events:
// a request takes the oldest idle bar of the pool, or makes one from the template under
// this node; a release deactivates the bar and puts it at the back of the pool. Bars are
// never destroyed while the module lives; when it goes, no unit keeps a bar of it.
// Main loop only.
#include <deque>
#include <vector>

#include "battle_ui/battle_ui_module.h"
#include "engine/content/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Skarnvald {

class BattleUI_UnitStatusBar;
class BoardUnit;

class BattleUI_UnitStatusBarController : public engine::Cloneable<BattleUI_UnitStatusBarController, BattleUIModule> {
 public:
  // Setting of the template.
  engine::TemplateRef unitStatusBarTemplate;

  // Takes over the board units' request and release events from whoever held them.
  void Init();
  void AssignUnitStatusBar(BoardUnit* unit);
  void ReleaseUnitStatusBar(BoardUnit* unit);

  // --- state for tests
  const std::deque<engine::Weak<BattleUI_UnitStatusBar>>& unitStatusBarPool() const { return unitStatusBarPool_; }
  // Every bar made so far (lent or idle).
  std::vector<BattleUI_UnitStatusBar*> AllBars() const;
  std::vector<BattleUI_UnitStatusBar*> ActiveBars() const;

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  BattleUI_UnitStatusBar* CreateBar();

  std::deque<engine::Weak<BattleUI_UnitStatusBar>> unitStatusBarPool_;
  std::vector<engine::Weak<BattleUI_UnitStatusBar>> allBars_;
  engine::Subscription requestHandler_, releaseHandler_;
};

}  // namespace Skarnvald
