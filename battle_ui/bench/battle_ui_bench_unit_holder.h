#pragma once
// One slot of the bench: the unit standing there (its picture, level stars and
// synergies), its platform highlight and a sell button. The slot holds the unit's record
// and, when the battlefield has one, its board unit through a checked handle. Clearing a
// slot does not move or hide its former unit. Main loop only.
#include <memory>
#include <vector>

#include "battle_ui/shop/slot_entries.h"
#include "battle_ui/shop/slot_synergy_icons.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/unit.h"

namespace engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_Bench;
class BattleUI_Page;
class BoardUnit;
class ButtonClickBehaviour;
class PageElement_Synergy;
class PageElement_FocusEffect;
class UnitSlotPicture;

class BattleUI_BenchUnitHolder : public engine::Cloneable<BattleUI_BenchUnitHolder> {
 public:
  // Settings of the template.
  engine::Weak<engine::Node> starHolder;
  std::vector<engine::Weak<engine::Node>> starArray;  // element i: level i + 1
  engine::Weak<engine::Node> synergyHolder;
  engine::Weak<engine::HorizontalLayoutGroup> synergyLayoutGroup;
  engine::Weak<UnitSlotPicture> picture;
  engine::Weak<ButtonClickBehaviour> sellButton;
  engine::Weak<PageElement_FocusEffect> focusEffect;  // the tutorial's highlight

  int Index = 0;
  BattleUI_Bench* Bench() const { return bench_.Get(); }

  void Init(BattleUI_Page* parentPage, BattleUI_Bench* bench, int benchIndex);
  void Setup(const SlotEntry& entry);
  void Clear();
  bool IsOccupied() const { return static_cast<bool>(unit_); }
  const std::shared_ptr<Unit>& CurrentUnit() const { return unit_; }
  // The battlefield object shown, or null (none in the scene, or the scene is gone).
  BoardUnit* CurrentBoardUnit() const;
  void ToggleLevelIndicator(bool toggle);
  void AddSynergy(Synergy::SynergyType type);
  // Every icon back to the pool.
  void ClearSynergyObjects();
  // The unit's synergy icons, from the UI pool: classes in order, then the faction.
  const std::vector<engine::Weak<PageElement_Synergy>>& synergyObjects() const { return synergies_.Icons(); }
  // The platform highlight: cancels the running fade, then fades to `alpha` over
  // `seconds` (0: at once).
  void SetPlatformAlpha(engine::CanvasGroup* platform, float alpha, float seconds);
  engine::TweenId tweenAlphaID = 0;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LayOutSynergies();
  SlotSynergyIcons synergies_;
  engine::Weak<BattleUI_Bench> bench_;
  std::shared_ptr<Unit> unit_;
  engine::Weak<BoardUnit> boardUnit_;
};

}  // namespace Skarnvald
