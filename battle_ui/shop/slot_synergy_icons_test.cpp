// The synergy icons of shop and bench slots, in both battle page layouts: one pooled icon
// per synergy of the slot's unit (classes in order, then the faction) laid out in a row,
// and every icon back in the UI pool when the slot changes, empties or goes.
#include "battle_ui/shop/slot_synergy_icons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_query.h"

namespace Skarnvald {
namespace {

using Type = Synergy::SynergyType;
using PoolType = UIPoolObjectsConfig::UIPoolObjectType;

// One kind of slot: how to show a unit in slot 0 and empty it again, and its icons.
struct SlotKind {
  const char* name;
  GameFormatType format;
  bool shop;
};
void PrintTo(const SlotKind& k, std::ostream* os) { *os << k.name; }

class SlotSynergyIconsTest : public testing::BattleUITest, public ::testing::WithParamInterface<SlotKind> {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    page = MakePage(GetParam().format);
    ASSERT_NE(page, nullptr);
    if (GetParam().shop) {
      page->shopController.Get()->Init(page);
      page->shopController.Get()->Show(true);
      for (int i = 0; i < 60; ++i) harness.StepFrame();
    } else {
      page->benchController.Get()->Init(page);
    }
  }
  std::shared_ptr<Skarnvald::Unit> Make(const std::string& id, Type faction, std::vector<Type> classes) {
    auto u = testing::MakeUnit(9, faction, std::move(classes));
    u->BattleID = id;
    u->Cost = 1;
    return u;
  }
  void Show(const std::shared_ptr<Skarnvald::Unit>& u) {
    if (GetParam().shop) {
      ShopData d;
      d.HasUnits = true;
      if (u) d.Units.push_back(u);
      d.BoardUnits.assign(d.Units.size(), nullptr);
      page->shopController.Get()->OnShopUpdateData(d);
    } else {
      std::vector<std::shared_ptr<Skarnvald::Unit>> units;
      if (u) units.push_back(u);
      BenchData d(units);
      d.BoardUnits.assign(units.size(), nullptr);
      page->benchController.Get()->UpdateBench(d);
    }
    harness.StepFrames(2);
  }
  std::vector<PageElement_Synergy*> Icons() const {
    std::vector<PageElement_Synergy*> out;
    const auto& icons = GetParam().shop ? page->shopController.Get()->unitHolders[0].Get()->traitObjects()
                                        : page->benchController.Get()->Slot(0)->synergyObjects();
    for (const auto& icon : icons) out.push_back(icon.Get());
    return out;
  }
  engine::Node* Holder() const {
    return GetParam().shop ? page->shopController.Get()->unitHolders[0].Get()->traitHolder.Get()
                           : page->benchController.Get()->Slot(0)->synergyHolder.Get();
  }
  // Idle icons in the pool that are still alive (a dead one could not be handed out again).
  static std::size_t Idle() {
    std::size_t n = 0;
    for (const auto& icon : GUIManager::Pool()->GetPool(PoolType::SYNERGY)) n += icon.Get() != nullptr;
    return n;
  }

  BattleUI_Page* page = nullptr;
};

TEST_P(SlotSynergyIconsTest, ShowsOneIconPerSynergyOfTheUnitInARowAndReturnsThemToThePool) {
  ASSERT_NE(GUIManager::Pool(), nullptr);
  struct Step {
    const char* what;
    Type faction;
    std::vector<Type> classes;
    std::vector<Type> icons;
  };
  const std::vector<Step> steps = {
      {"class then faction",
       Type::FACTION_HALVAREN,
       {Type::CLASS_FIGHTER},
       {Type::CLASS_FIGHTER, Type::FACTION_HALVAREN}},
      {"a faction only", Type::FACTION_HALVAREN, {}, {Type::FACTION_HALVAREN}},
      {"nothing", Type::NONE, {}, {}},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Show(Make("u" + std::to_string(n++), step.faction, step.classes));
    const std::vector<PageElement_Synergy*> icons = Icons();
    ASSERT_EQ(icons.size(), step.icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      ASSERT_NE(icons[i], nullptr);
      ASSERT_NE(icons[i]->thisElementsSynergy, nullptr);
      EXPECT_EQ(icons[i]->thisElementsSynergy->Type, step.icons[i]);
      EXPECT_EQ(icons[i]->node()->parent(), Holder());
      EXPECT_TRUE(engine::UiQuery::IsVisible(*icons[i]->node()));
    }
    // In a row, left to right, inside the slot.
    const engine::UiRect slot = engine::PointerRouter::ScreenRect(*Holder()->parent());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      const engine::UiRect r = engine::PointerRouter::ScreenRect(*icons[i]->node());
      EXPECT_TRUE(slot.Contains(r.center()));
      if (i > 0) {
        EXPECT_GE(r.min.x, engine::PointerRouter::ScreenRect(*icons[i - 1]->node()).max.x - 0.5f);
      }
    }
  }
  // An offer that comes while the shop is closed is laid out when it opens.
  if (GetParam().shop) {
    BattleUI_Shop* shop = page->shopController.Get();
    shop->Show(false);
    harness.StepFrames(60);
    ASSERT_FALSE(shop->node()->activeInHierarchy());
    Show(Make("while closed", Type::FACTION_HALVAREN, {Type::CLASS_FIGHTER}));
    shop->Show(true);
    harness.StepFrames(60);
    const std::vector<PageElement_Synergy*> icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_GE(engine::PointerRouter::ScreenRect(*icons[1]->node()).min.x,
              engine::PointerRouter::ScreenRect(*icons[0]->node()).max.x - 0.5f)
        << "side by side, not on top of each other";
  }
  Show(Make("two", Type::FACTION_HALVAREN, {Type::CLASS_FIGHTER}));
  ASSERT_EQ(Icons().size(), 2u);
  const std::size_t idleWhileShown = Idle();
  Show(nullptr);
  EXPECT_TRUE(Icons().empty()) << "an emptied slot shows no icons";
  EXPECT_EQ(Idle(), idleWhileShown + 2) << "both icons back in the pool";

  // A page that goes takes its slots' icons along or gives them back; none is left
  // dangling, and the pool still hands out live icons.
  Show(Make("three", Type::FACTION_HALVAREN, {Type::CLASS_FIGHTER}));
  std::vector<engine::Weak<PageElement_Synergy>> shown;
  for (PageElement_Synergy* icon : Icons()) shown.emplace_back(icon);
  engine::Destroy(page->node());
  harness.StepFrames(2);
  for (const auto& icon : shown)
    if (PageElement_Synergy* e = icon.Get()) {
      EXPECT_FALSE(e->node()->activeSelf());
      EXPECT_EQ(e->node()->parent(), GUIManager::Pool()->poolHolder.Get());
    }
  engine::Node* holder = engine::Node::Create("Holder");
  auto* again = GUIManager::Pool()->GetAndParentObject<PageElement_Synergy>(PoolType::SYNERGY, holder);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsDestroying());
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotSynergyIconsTest,
                         ::testing::Values(SlotKind{"shop_landscape", GameFormatType::LANDSCAPE, true},
                                           SlotKind{"shop_portrait", GameFormatType::PORTRAIT, true},
                                           SlotKind{"bench_landscape", GameFormatType::LANDSCAPE, false},
                                           SlotKind{"bench_portrait", GameFormatType::PORTRAIT, false}),
                         [](const ::testing::TestParamInfo<SlotKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
