/*
 * Checks the buff strip on a built page. The test calls Setup itself, compares the entries with
 * the table of names, then moves the pointer onto one entry and off again to see the info box
 * appear and vanish.
 */
#include "battle_ui/battle_log/battle_ui_global_buffs_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "battle_ui/battle_log/battle_ui_global_buff_object.h"
#include "battle_ui/battle_log/battle_ui_info_box_global_buff.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"

namespace Skarnvald {
namespace {

using GlobalBuffsTest = testing::BattleUITest;

TEST_F(GlobalBuffsTest, TheGlobalBuffStripMakesFiveNamedEntriesThatShowTheInfoBoxWhilePointedAt) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  auto* strip = page->node()->FindDeep("Global Buffs")->GetComponent<BattleUI_GlobalBuffsController>();
  auto* box = page->node()->FindDeep("Info Box")->GetComponent<BattleUI_InfoBoxGlobalBuff>();
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(strip->entries.empty()) << "no flow fills it";
  strip->Setup(box);
  harness.StepFrame();
  ASSERT_EQ(strip->entries.size(), std::size_t(BattleUI_GlobalBuffsController::ENTRY_COUNT));
  for (const auto& e : strip->entries) {
    const std::string& name = e.Get()->buffName;
    SCOPED_TRACE(name);
    // The name is drawn at random, so the test asks only whether it is in the table.
    EXPECT_NE(std::find(std::begin(BattleUI_GlobalBuffObject::BUFF_NAMES),
                        std::end(BattleUI_GlobalBuffObject::BUFF_NAMES), name),
              std::end(BattleUI_GlobalBuffObject::BUFF_NAMES));
    EXPECT_EQ(e.Get()->nameLabel.Get()->text(), name);
  }
  BattleUI_GlobalBuffObject* second = strip->entries[1].Get();
  engine::PointerInput::Hover(engine::PointerInput::CenterOf(*second->node()));
  EXPECT_TRUE(box->node()->activeSelf());
  // Names are drawn independently and two entries may share one, so the header is compared with
  // the hovered entry's own name.
  EXPECT_EQ(box->headerLabel.Get()->text(), second->buffName);
  // Moves the pointer off the entry, which triggers OnPointerExit and hides the box.
  engine::PointerInput::Hover({5, 5});
  EXPECT_FALSE(box->node()->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
