/*
 * Tests the damage list on a landscape page: adding up and ordering, bar widths, clearing,
 * toggling and dropped records. The fixture takes the log from the page and calls Setup, which
 * makes it visible, so each test starts with a shown, empty list. LogUnit builds the units, Order
 * reads the battle ids in list order, and Width measures a bar.
 */
#include "battle_ui/battle_log/battle_ui_battle_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_ui/battle_log/battle_log_object.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using DT = Damage::Type;

// Every unit gets the same TypeID, so only the BattleID can keep their rows apart.
std::shared_ptr<Unit> LogUnit(const std::string& battleID, int level = 1) {
  auto u = std::make_shared<Unit>();
  u->BattleID = battleID;
  u->Name = "Unit " + battleID;
  u->TypeID = 9;
  u->SetLevel(level);
  return u;
}

// Reads the resulting size rather than sizeDelta, so the anchor arithmetic in SetWidth is tested
// as well. The bar must exist, as nothing here checks for null.
float Width(const engine::Weak<engine::Image>& bar) {
  return bar.Get()->node()->GetComponent<engine::RectTransform>()->size().x;
}

class BattleLogTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this one has to stop by
    // itself.
    if (HasFatalFailure()) return;
    BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    log = page->battleLogController.Get();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->node()->activeSelf()) << "hidden until the first fight";
    log->Setup(page);
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> ids;
    for (BattleLogObject* row : log->Rows()) ids.push_back(row->battleID);
    return ids;
  }
  BattleUI_BattleLog* log = nullptr;
};

// The totals run a 30; then b 20; then b2 25, which passes b; then b 40, which passes both; then a
// 40, which draws level with b but stays behind it.
TEST_F(BattleLogTest, RecordsAddUpPerBattleIDAndTheRowsFollowTheirTotals) {
  auto a = LogUnit("a", 2), b = LogUnit("b"), b2 = LogUnit("b2");
  struct Step {
    std::shared_ptr<Unit> unit;
    DT type;
    int amount;
    std::vector<std::string> order;
  };
  const Step steps[] = {
      {a, DT::NORMAL, 30, {"a"}},
      {b, DT::FIRE, 20, {"a", "b"}},
      {b2, DT::PIERCING, 25, {"a", "b2", "b"}},  // same type as b, its own row
      {b, DT::ICE, 20, {"b", "a", "b2"}},
      {a, DT::DRAIN, 10, {"b", "a", "b2"}},  // equal totals keep their order
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    log->UpdateData(BattleUI_BattleLog::Data{steps[i].unit, steps[i].type, steps[i].amount});
    EXPECT_EQ(Order(), steps[i].order);
    const std::vector<BattleLogObject*> rows = log->Rows();
    // SortAndRescale orders both the list and the nodes, and the two must agree after every
    // record.
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k]->node()->GetSiblingIndex(), int(k));
    // The top row's bars together fill its bar area (all its damage is normal or magic
    // until the drain hit).
    BattleLogObject* top = rows.front();
    if (i < 4) {
      EXPECT_NEAR(Width(top->normalDamage) + Width(top->magicalDamage), top->BarAreaWidth(), 0.01f);
    }
  }
  // Row a is second although it also has 40, because b was ahead before the tie.
  BattleLogObject* rowA = log->Rows()[1];
  EXPECT_EQ(rowA->totalDamageDealt, 40);
  EXPECT_EQ(rowA->normalDamageDealt, 30);
  EXPECT_EQ(rowA->magicDamageDealt, 0) << "a drain hit is in the total only";
  EXPECT_EQ(rowA->damageAmountLabel.Get()->text(), "40");
  EXPECT_EQ(rowA->unitNameLabel.Get()->text().empty(), false);
  EXPECT_TRUE(rowA->starArray[1].Get()->activeSelf());
  EXPECT_FALSE(rowA->starArray[0].Get()->activeSelf());
  BattleLogObject* rowB = log->Rows()[0];
  EXPECT_EQ(rowB->magicDamageDealt, 40);
  // The scale comes from the leader's 40, so a's 30 normal points fill three quarters of the bar
  // area. Its 10 drain points show in no bar.
  EXPECT_NEAR(Width(rowA->normalDamage), rowB->BarAreaWidth() * 30 / 40, 0.01f);
}

// Dividing the bar area by a top total of 0 would give infinity, and infinity times 0 damage is
// NaN. The modifier must therefore be 0, which gives both bars a width of 0.
TEST_F(BattleLogTest, NoDamageGivesEmptyBarsNeverNaN) {
  log->UpdateData(BattleUI_BattleLog::Data{LogUnit("z"), DT::NORMAL, 0});
  log->UpdateData(BattleUI_BattleLog::Data{LogUnit("y"), DT::FIRE, 0});
  ASSERT_EQ(log->Rows().size(), 2u);
  for (BattleLogObject* row : log->Rows()) {
    SCOPED_TRACE(row->battleID);
    EXPECT_EQ(row->scaleAmountModifier, 0);
    EXPECT_TRUE(std::isfinite(Width(row->normalDamage)));
    EXPECT_EQ(Width(row->normalDamage), 0);
    EXPECT_EQ(Width(row->magicalDamage), 0);
  }
  // An empty list has nothing to scale.
  log->Clear();
  EXPECT_TRUE(log->Rows().empty());
  EXPECT_TRUE(log->instantiatedLogObjects.empty());
}

TEST_F(BattleLogTest, ClearingWhileTheRowsAreReleasedEmptiesTheListWithThem) {
  auto a = LogUnit("a");
  log->UpdateData(BattleUI_BattleLog::Data{a, DT::NORMAL, 50});
  log->UpdateData(BattleUI_BattleLog::Data{LogUnit("b"), DT::NORMAL, 10});
  // Taken before the clear, to prove later that the first row was really destroyed.
  engine::Weak<BattleLogObject> old(log->Rows()[0]);
  log->Clear();
  EXPECT_TRUE(log->instantiatedLogObjects.empty()) << "the list goes with its rows";
  // The next record, before the destroyed rows are gone, starts a fresh row.
  log->UpdateData(BattleUI_BattleLog::Data{a, DT::NORMAL, 7});
  log->Clear();
  log->UpdateData(BattleUI_BattleLog::Data{a, DT::NORMAL, 5});
  // Everything above happens without a step in between, so destroyed and fresh rows exist side by
  // side until the engine runs here.
  harness.StepSeconds(0.3);
  EXPECT_FALSE(old.IsAlive());
  ASSERT_EQ(log->instantiatedLogObjects.size(), 1u);
  BattleLogObject* row = log->instantiatedLogObjects[0].Get();
  ASSERT_NE(row, nullptr) << "no entry outlives its row";
  // The total is 5, not 12 or 62: neither the 7 nor the 50 from the cleared rows carries over.
  EXPECT_EQ(row->totalDamageDealt, 5);
  // Counting children finds leftover nodes that the list itself would not reveal.
  EXPECT_EQ(log->listHolder.Get()->childCount(), 1) << "only the live row is under the holder";
}

TEST_F(BattleLogTest, ToggleFlipsTheLogAndARecordWithoutUnitIsDropped) {
  EXPECT_TRUE(log->node()->activeSelf());
  log->Toggle();
  EXPECT_FALSE(log->node()->activeSelf());
  log->Toggle();
  EXPECT_TRUE(log->node()->activeSelf());
  // The null unit is rejected before a row is instantiated, so the list stays empty.
  log->UpdateData(BattleUI_BattleLog::Data{nullptr, DT::NORMAL, 5});
  EXPECT_TRUE(log->Rows().empty());
}

}  // namespace
}  // namespace Skarnvald
