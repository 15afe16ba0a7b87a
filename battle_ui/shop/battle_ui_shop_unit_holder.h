#pragma once
// One slot of the shop: the unit on offer (its picture, name, price and synergies), a
// button that buys it, and the grey look when the player cannot afford it. The slot
// holds the unit's record and, when the battlefield has one, its board unit (reached
// through a checked handle: the scene may go first). Main loop only.
#include <functional>
#include <memory>
#include <vector>

#include "battle/i_board_unit.h"
#include "battle_ui/shop/slot_entries.h"
#include "battle_ui/shop/slot_synergy_icons.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/unit.h"

namespace engine {
class HorizontalLayoutGroup;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CoinPriceIcon;
class BattleUI_Page;
class BattleUI_Shop;
class BoardUnit;
class ButtonClickBehaviour;
class PageElement_Synergy;
class UnitSlotPicture;

class BattleUI_ShopUnitHolder : public engine::Cloneable<BattleUI_ShopUnitHolder> {
 public:
  static constexpr engine::Color GREY{0.5f, 0.5f, 0.5f, 1};

  // Set at each update: buys the unit.
  std::function<void(const std::shared_ptr<Unit>&)> OnClick;

  // Settings of the template.
  engine::Weak<ButtonClickBehaviour> button;
  engine::Weak<engine::Label> labelName;
  engine::Weak<BattleUI_CoinPriceIcon> priceTag;
  engine::Weak<engine::Node> contentHolder;
  engine::Weak<engine::Node> traitHolder;
  engine::Weak<engine::HorizontalLayoutGroup> synergyLayoutGroup;
  engine::Weak<UnitSlotPicture> picture;

  // The unit's synergy icons, from the UI pool: classes in order, then the faction.
  const std::vector<engine::Weak<PageElement_Synergy>>& traitObjects() const { return traits_.Icons(); }

  int Index = 0;

  void Init(BattleUI_Page* parentPage, BattleUI_Shop* shop, int shopIndex);
  void ClickBehaviour();
  void Setup(const SlotEntry& entry);
  void Clear();
  void CheckUnitCost();
  void SetupUpgradeEffect();
  void SetupSynergies(const Unit& unit);
  void AddSynergy(Synergy::SynergyType type);
  // Every icon back to the pool.
  void ClearSynergyObjects();
  bool IsOccupied() const { return static_cast<bool>(unit_); }
  const std::shared_ptr<Unit>& CurrentUnit() const { return unit_; }
  // The battlefield object shown, or null (none in the scene, or the scene is gone).
  BoardUnit* CurrentBoardUnit() const;

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  void LayOutSynergies();
  SlotSynergyIcons traits_;
  engine::Weak<BattleUI_Page> mainPage_;
  engine::Weak<BattleUI_Shop> shop_;
  std::shared_ptr<Unit> unit_;
  engine::Weak<BoardUnit> boardUnit_;
};

}  // namespace Skarnvald
