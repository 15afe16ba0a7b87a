/*
 * Gathers the registration of the shop and bench components into one call, while each class keeps
 * its own field list.
 */
#include "battle_ui/shop/shop_component_types.h"

#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/shop/unit_slot_picture.h"

namespace Skarnvald {

// Must run before any template naming these types is built. A new shop or bench component needs
// its line here too.
void RegisterShopAndBenchComponentTypes() {
  BattleUI_CoinPriceIcon::RegisterComponentType();
  UnitSlotPicture::RegisterComponentType();
  BattleUI_ShopUnitHolder::RegisterComponentType();
  BattleUI_Shop::RegisterComponentType();
  BattleUI_ShopButton::RegisterComponentType();
  BattleUI_BenchUnitHolder::RegisterComponentType();
  BattleUI_Bench::RegisterComponentType();
  BattleUI_BoardUnitCounter::RegisterComponentType();
}

}  // namespace Skarnvald
