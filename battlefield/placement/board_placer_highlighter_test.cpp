/*
 * Tests the highlighter on a small node tree built by hand: its starting state, the line's shape,
 * and what each style shows and sends to its owner. The owner is a recorder, so the calls can be
 * compared in order. The line tests step a frame before they look, because the stretch happens in
 * LateUpdate and not in ShowLine.
 */
#include "battlefield/placement/board_placer_highlighter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

using Style = BoardPlacerHighlighter::VisualStyle;

// Keeps every style it is sent, repeats included, so a test can check how often the owner was
// asked as well as for what.
struct RecordingOwner : BoardPlacerHighlighter::Owner {
  void BenchVisualsController(Style style) override { styles.push_back(style); }
  std::vector<Style> styles;
};

class PlacerHighlighterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Node* root = engine::Node::Create("Placer Highlight");
    // The root stays inactive until the fields are filled, because Awake takes the line material
    // from the renderer and hides both marks; run earlier, it would find null pointers.
    root->SetActive(false);
    tile = engine::Node::Create("Tile Mark", root);
    tile->AddComponent<engine::MeshRenderer>();
    line = engine::Node::Create("Line", root);
    auto* lineMesh = engine::Node::Create("Line Mesh", line)->AddComponent<engine::MeshRenderer>();
    lineMesh->SetSharedMaterial(std::make_shared<engine::Material>(engine::shaders::kUnlitColor, "Line"));
    highlighter = root->AddComponent<BoardPlacerHighlighter>();
    highlighter->tileHighlight = tile;
    highlighter->tileRenderer = tile->GetComponent<engine::MeshRenderer>();
    highlighter->lineRenderer = lineMesh;
    highlighter->placerLineObject = line;
    root->SetActive(true);
    // Init can follow Awake, which does not use the owner.
    highlighter->Init(&owner);
    target = engine::Node::Create("Placer Holder");
  }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::HeadlessHarness harness;
  RecordingOwner owner;
  engine::Node* tile = nullptr;
  engine::Node* line = nullptr;
  engine::Node* target = nullptr;
  BoardPlacerHighlighter* highlighter = nullptr;
};

TEST_F(PlacerHighlighterTest, StartsWithTheMarkOffAndTheLineHidden) {
  EXPECT_FALSE(tile->activeSelf());
  EXPECT_FALSE(line->activeSelf());
  EXPECT_EQ(highlighter->currentStyle(), Style::NONE);
  EXPECT_NE(highlighter->CurrentLineMaterial(), nullptr);
}

TEST_F(PlacerHighlighterTest, TheLineStretchesFromItsStartToTheTargetAndHidesWhenShort) {
  struct Case {
    float length;
    bool shown;
    // A length of 0.05 is under the 0.1 limit, so the line is hidden, yet its scale is still
    // written: y is max(1, 0.025) = 1. Length 4 gives max(1, 2) = 2.
    float yScale;
  } cases[] = {{0.05f, false, 1}, {1, true, 1}, {4, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    target->SetPosition({2, 0, 1 + c.length});
    highlighter->ShowLine({2, 0, 1}, target);
    // The frame runs LateUpdate, which shapes the line.
    harness.StepFrame();
    EXPECT_EQ(line->activeSelf(), c.shown);
    EXPECT_NEAR(line->localScale().y, c.yScale, 1e-4);
    EXPECT_NEAR(line->localScale().z, c.length, 1e-4);
    EXPECT_TRUE(engine::Vector3::Approximately(line->position(), {2, 0, 1}));
    EXPECT_NEAR(highlighter->CurrentLineMaterial()->GetFloat(BoardPlacerHighlighter::LINE_MATERIAL_PROP_Y_TILING),
                c.length, 1e-4);
  }
  // Pointing at the target: the line's forward axis runs to it.
  target->SetPosition({5, 0, 5});
  harness.StepFrame();
  // From (2, 0, 1) to (5, 0, 5) the length is 5. The local point one unit forward is scaled by
  // that length, so it lands on the target only when rotation and scale are both right. ShowLine
  // was not called again, which shows that the line follows a moved target.
  EXPECT_TRUE(engine::Vector3::Approximately(line->TransformPoint({0, 0, 1}), {5, 0, 5}, 1e-3f));
  highlighter->HideLine();
  harness.StepFrame();
  EXPECT_FALSE(line->activeSelf());
  EXPECT_FALSE(highlighter->updatePlacerLine());
}

TEST_F(PlacerHighlighterTest, StylesSwitchTheMarkAndAskTheBenchForItsHighlight) {
  highlighter->ShowLine({0, 0, 0}, target);
  highlighter->SetVisualStyle(Style::HIGHLIGHT_SELECTED_UNIT_ON_BOARD);
  EXPECT_TRUE(tile->activeSelf());
  EXPECT_FALSE(line->activeSelf());
  // The board selection style has just hidden the line, so it is shown again to see whether the
  // drag style keeps it.
  highlighter->ShowLine({0, 0, 0}, target);
  highlighter->SetVisualStyle(Style::DRAG_MOVE_TO_BOARD);
  EXPECT_FALSE(tile->activeSelf());
  EXPECT_TRUE(highlighter->updatePlacerLine()) << "drag styles leave the line";
  owner.styles.clear();
  // A bench style asks on every call; other styles only when they change.
  highlighter->SetVisualStyle(Style::DRAG_MOVE_TO_BENCH);
  highlighter->SetVisualStyle(Style::DRAG_MOVE_TO_BENCH);
  highlighter->SetVisualStyle(Style::DRAG_NO_PLACEMENT);
  highlighter->SetVisualStyle(Style::DRAG_NO_PLACEMENT);
  // The change to the bench style asks twice and its repeat once; the change to DRAG_NO_PLACEMENT
  // asks once and its repeat not at all: 2 + 1 + 1 + 0 = 4 entries.
  EXPECT_EQ(owner.styles, (std::vector<Style>{Style::DRAG_MOVE_TO_BENCH, Style::DRAG_MOVE_TO_BENCH,
                                              Style::DRAG_MOVE_TO_BENCH, Style::DRAG_NO_PLACEMENT}));
  // Covers the whole enum, 0 to 7, so a wrongly sorted style shows up by its number.
  for (int s = 0; s <= 7; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(BoardPlacerHighlighter::IsBenchStyle(Style(s)), s == 2 || s == 6 || s == 7);
  }
}

}  // namespace
}  // namespace Skarnvald
