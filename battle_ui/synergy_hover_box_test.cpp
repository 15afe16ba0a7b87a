/*
 * Checks which side the synergy box takes and which parts it fills, first through the bare edge
 * arithmetic, then on a box shown by the hover box manager. The fixture loads the UI content and
 * catalogue, ShowAt shows the first synergy and moves the box sideways, and stepping frames lets
 * the box's edge tests run before the results are read. Successive showings act on one box, so the
 * flip state one step leaves is where the next begins.
 */
#include "battle_ui/synergy_hover_box.h"

#include <gtest/gtest.h>

#include "app/configs/synergy_config.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/testdata/synergy_hover_box_fixture.h"
#include "engine/core/device_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

using ST = Synergy::SynergyType;

TEST(Synergy_HoverBoxEdges, TheCorrectionBringsTheCornersOnTheScreenAndTheLastOutsideWins) {
  struct Case {
    const char* what;
    engine::UiRect rect;
    engine::Vector2 correction;
  };
  // For the 1000 by 800 screen used below, the last corner tested is (max.x, min.y). In the tall
  // case 830 asks for -30 but -20 then asks for +20, which stands; in the wide case -50 asks for
  // +50 but 1100 then asks for -100.
  const Case cases[] = {
      {"inside", {{100, 100}, {400, 300}}, {0, 0}},
      {"off the right", {{900, 100}, {1200, 300}}, {-200, 0}},
      {"off the left", {{-50, 100}, {250, 300}}, {50, 0}},
      // The bottom-right corner comes last: its correction stands.
      {"off the top and bottom", {{100, -20}, {400, 830}}, {0, 20}},
      {"wider than the screen", {{-50, 100}, {1100, 300}}, {-100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vector2 got = Synergy_HoverBox::EdgeCorrection(c.rect, 1000, 800);
    EXPECT_FLOAT_EQ(got.x, c.correction.x);
    EXPECT_FLOAT_EQ(got.y, c.correction.y);
  }
}

class SynergyHoverBoxTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    testing::BattleUITest::SetUp();
    boxes = testing::WithSynergyBoxes();
    ASSERT_NE(boxes, nullptr);
  }
  // Needs the catalogue read by the base set-up. The count of 4 equals the second Halvaren
  // threshold. The position is set after Show, on the shown box itself, and callers must check for
  // null.
  Synergy_HoverBox* ShowAt(float x) {
    Synergy_HoverBox::Synergy_HoverBoxData data;
    data.synergy = std::make_shared<Synergy>((*army->LastSynergies())[0]);
    data.currentVal = 4;
    boxes->Show(HoverBoxConfig::Type::SYNERGY, data);
    Synergy_HoverBox* box = testing::ShownSynergyBox(*boxes);
    if (box) box->node()->GetComponent<engine::RectTransform>()->anchoredPosition.x = x;
    return box;
  }
  static float X(const engine::Weak<engine::RectTransform>& part) { return part.Get()->anchoredPosition.x; }

  HoverBoxManager* boxes = nullptr;
};

TEST_F(SynergyHoverBoxTest, ABoxLeavingOnTheRightFlipsLeftAndBackWhenItWouldLeaveOnTheLeft) {
  const float width = float(engine::DeviceInfo::ScreenWidth());
  Synergy_HoverBox* box = ShowAt(0);
  ASSERT_NE(box, nullptr);
  harness.StepFrames(10);  // both tests, at once and after 0.1 s
  EXPECT_FALSE(box->isLeftFlipped);
  // Without a flip the frame keeps the 0 it was built with; UNFLIPPED_X is written only when the
  // box comes back from the left side.
  EXPECT_EQ(X(box->frameholder), 0);

  // Pushed past the right edge: the next showing flips frame and content to the left.
  const engine::UiRect at = engine::PointerRouter::ScreenRect(*box->node());
  // Puts the centre 0.6 of a box width past the edge, so the whole box is outside: with width
  // 1000, centre 300 and size 200 the shift is 820 and the box spans 1020 to 1220. The rectangle
  // was measured at x = 0, so the shift serves directly as the position.
  ShowAt(width - at.center().x + 0.6f * at.size().x);
  ASSERT_GT(engine::PointerRouter::ScreenRect(*box->node()).max.x, width);
  harness.StepFrames(10);
  EXPECT_TRUE(box->isLeftFlipped);
  EXPECT_EQ(X(box->frameholder), Synergy_HoverBox::FLIPPED_X);
  EXPECT_EQ(X(box->contentHolder), Synergy_HoverBox::FLIPPED_X);
  harness.StepFrames(10);  // still off the right: stays flipped
  EXPECT_TRUE(box->isLeftFlipped);

  // Past the left edge: back to the right side.
  ShowAt(-at.center().x - 0.6f * at.size().x);
  ASSERT_LT(engine::PointerRouter::ScreenRect(*box->node()).min.x, 0);
  harness.StepFrames(10);
  EXPECT_FALSE(box->isLeftFlipped);
  EXPECT_EQ(X(box->frameholder), Synergy_HoverBox::UNFLIPPED_X);
  EXPECT_EQ(X(box->contentHolder), Synergy_HoverBox::UNFLIPPED_X);
}

// The window's pixels are not the canvas's units: a window smaller than the canvas must
// not flip a box that fits, nor keep one that leaves the canvas.
TEST_F(SynergyHoverBoxTest, TheEdgesAreTheCanvasesWhateverTheWindowSize) {
  Synergy_HoverBox* box = ShowAt(0);
  ASSERT_NE(box, nullptr);
  harness.StepFrames(2);
  const engine::Node* canvasNode = box->node();
  // Walks to the root without stopping, so the outermost canvas wins over nested ones.
  for (const engine::Node* n = box->node(); n; n = n->parent())
    if (n->GetComponent<engine::Canvas>()) canvasNode = n;
  const float canvasWidth = engine::PointerRouter::ScreenRect(*canvasNode).size().x;
  ASSERT_GT(canvasWidth, 0);
  const int screenW = engine::DeviceInfo::ScreenWidth(), screenH = engine::DeviceInfo::ScreenHeight();
  const float dpi = engine::DeviceInfo::ScreenDpi();
  // Measured in window pixels, the small size would flip a box that fits, and the large one would
  // miss a box beyond the canvas edge.
  for (const auto& [w, h] : {std::pair{320, 240}, std::pair{7680, 4320}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::DeviceInfo::SetScreen(w, h, 96);
    // Inside the canvas, right of its middle: no flip.
    ShowAt(0);
    harness.StepFrames(10);
    const engine::UiRect at = engine::PointerRouter::ScreenRect(*box->node());
    EXPECT_TRUE(engine::PointerRouter::ScreenRect(*box->node()).max.x <= canvasWidth);
    EXPECT_FALSE(box->isLeftFlipped);
    // Past the canvas's right edge: flipped.
    ShowAt(canvasWidth - at.center().x + 0.6f * at.size().x);
    harness.StepFrames(10);
    EXPECT_TRUE(box->isLeftFlipped);
    // Also leaves the box unflipped for the next window size, whose first check expects that.
    ShowAt(-at.center().x - 0.6f * at.size().x);
    harness.StepFrames(10);
    EXPECT_FALSE(box->isLeftFlipped);
  }
  // The screen values are process-wide, so later tests need them put back.
  engine::DeviceInfo::SetScreen(screenW, screenH, dpi);
}

TEST_F(SynergyHoverBoxTest, TheHeaderTakesTheWidthOfItsTitle) {
  Synergy_HoverBox* box = ShowAt(0);
  ASSERT_NE(box, nullptr);
  engine::Label* header = box->headerMain.Get();
  EXPECT_EQ(header->text(), SynergyConfig::GetSynergyTitle(ST::FACTION_HALVAREN));
  // Rules out an empty title, whose near-zero width would let the next comparison pass without
  // proving anything.
  EXPECT_GT(header->preferredWidth(), 10);
  EXPECT_FLOAT_EQ(header->node()->GetComponent<engine::RectTransform>()->sizeDelta.x, header->preferredWidth());
  EXPECT_FLOAT_EQ(header->node()->GetComponent<engine::RectTransform>()->sizeDelta.y, 30);
}

// A clone whose references still pointed at the template's parts would write its title there;
// comparing both headers shows which one was filled.
TEST_F(SynergyHoverBoxTest, TheShownBoxFillsItsOwnPartsNotItsTemplates) {
  Synergy_HoverBox* box = ShowAt(0);
  ASSERT_NE(box, nullptr);
  engine::Node* shownHeader = box->node()->Find("Content/Header");
  ASSERT_NE(shownHeader, nullptr);
  EXPECT_EQ(box->headerMain.Get(), shownHeader->GetComponent<engine::Label>());
  EXPECT_EQ(shownHeader->GetComponent<engine::Label>()->text(), SynergyConfig::GetSynergyTitle(ST::FACTION_HALVAREN));
  EXPECT_EQ(box->frameholder.Get()->node()->parent(), box->node());
  EXPECT_EQ(box->contentHolder.Get()->node()->parent(), box->node());
  // The template stays as it was made.
  engine::Node* templ = boxes->config->GetHoverBoxFromType(HoverBoxConfig::Type::SYNERGY);
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->Find("Content/Header")->GetComponent<engine::Label>()->text(), "");
}

}  // namespace
}  // namespace Skarnvald
