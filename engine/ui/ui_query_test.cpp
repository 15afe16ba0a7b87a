/*
 * Checks how canvas groups combine along a node's ancestors, and how rect sizes, name lookup,
 * visibility and cloning behave on a small tree. The first test is a table run on a fresh
 * four-node tree per row; the second takes one tree through a sequence of changes, so its later
 * expectations depend on the state left by earlier steps.
 */
#include "engine/ui/ui_query.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The outer group sits on Panel and the inner one on Row, while the queries run on Leaf, which has
// no group of its own. Results therefore come purely from the upward walk.
TEST(CanvasGroups, SettingsMultiplyDownTheTree) {
  struct Case {
    const char* name;
    float outerAlpha, innerAlpha;
    bool outerInteractable, innerBlocks, innerIgnoresParents, outerEnabled;
    float alpha;
    bool interactable, blocks;
  };
  // With both alphas at 0.5 the leaf gets 0.25. When the inner group ignores its parents the leaf
  // gets 0.8 rather than 0.4, and the outer group's false interactable flag is not reached either.
  const std::vector<Case> cases = {
      {"defaults", 1, 1, true, true, false, true, 1, true, true},
      {"alphas multiply", 0.5f, 0.5f, true, true, false, true, 0.25f, true, true},
      {"outer not interactable", 1, 1, false, true, false, true, 1, false, true},
      {"inner lets rays through", 1, 1, true, false, false, true, 1, true, false},
      {"inner ignores its parents", 0.5f, 0.8f, false, true, true, true, 0.8f, true, true},
      {"disabled outer group counts for nothing", 0.1f, 1, false, true, false, false, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHarness h;
    Node* root = Canvas::CreateRoot("Canvas");
    Node* panel = Canvas::CreateRectNode("Panel", root);
    Node* row = Canvas::CreateRectNode("Row", panel);
    Node* leaf = Canvas::CreateRectNode("Leaf", row);
    auto* outer = panel->AddComponent<CanvasGroup>();
    auto* inner = row->AddComponent<CanvasGroup>();
    outer->SetAlpha(c.outerAlpha);
    outer->SetInteractable(c.outerInteractable);
    outer->SetEnabled(c.outerEnabled);
    inner->SetAlpha(c.innerAlpha);
    inner->SetBlocksRaycasts(c.innerBlocks);
    inner->SetIgnoreParentGroups(c.innerIgnoresParents);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), c.alpha);
    EXPECT_EQ(CanvasGroup::EffectiveInteractable(*leaf), c.interactable);
    EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(*leaf), c.blocks);
    // Every row has an alpha above zero and active nodes, so visibility holds and the two flags
    // alone decide the answer.
    EXPECT_EQ(UiQuery::IsInteractable(*leaf), c.interactable && c.blocks);
  }
}

TEST(UiWidgets, VisibilityFindingAndFields) {
  HeadlessHarness h;
  Node* root = Canvas::CreateRoot("Canvas", {1000, 500});
  Node* panel = Canvas::CreateRectNode("Panel", root, {0, 0});
  auto* pr = panel->GetComponent<RectTransform>();
  pr->anchorMin = {0, 0};
  // The anchors span half the canvas width and its full height: 1000 * 0.5 - 20 = 480 and 500 * 1
  // + 0 = 500.
  pr->anchorMax = {0.5f, 1};
  pr->sizeDelta = {-20, 0};
  Node* title = Canvas::CreateRectNode("Title", panel, {10, 20});
  auto* label = title->AddComponent<Label>();
  label->SetText("Hello");
  auto* img = Canvas::CreateRectNode("Bar", panel)->AddComponent<Image>();
  img->SetFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-1);
  EXPECT_EQ(img->fillAmount(), 0.0f);

  EXPECT_EQ(root->GetComponent<RectTransform>()->size(), Vector2(1000, 500));
  EXPECT_EQ(pr->size(), Vector2(480, 500));
  // The title keeps exactly its sizeDelta although its parent is 480x500, so this also pins that
  // default anchors span nothing.
  EXPECT_EQ(title->GetComponent<RectTransform>()->size(), Vector2(10, 20));

  EXPECT_EQ(UiQuery::Find<Label>(*root, "Title"), label);
  EXPECT_EQ(UiQuery::Find(*root, "Canvas"), root);
  EXPECT_EQ(UiQuery::Find(*root, "Nope"), nullptr);

  EXPECT_TRUE(label->IsVisible());
  // The group is on the parent, so this shows that fading reaches the label through inheritance.
  // It is set back to 1 below so that the next check isolates the label's own colour alpha.
  panel->AddComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(UiQuery::IsVisible(*title));
  panel->GetComponent<CanvasGroup>()->SetAlpha(1);
  label->SetColor(Color::white().WithAlpha(0));
  EXPECT_FALSE(label->IsVisible());
  label->SetColor(Color::white());
  panel->SetActive(false);
  EXPECT_FALSE(label->IsVisible());
  EXPECT_EQ(UiQuery::Find<Label>(*root, "Title"), label);  // still found while hidden

  // The panel is inactive when cloned, so the copy is activated explicitly. The lookup starts at
  // the copy because the original title has the same name under the shared root.
  Node* copy = Node::Instantiate(*panel, root);
  copy->SetActive(true);
  auto* copied = UiQuery::Find<Label>(*copy, "Title");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), "Hello");
  // Anchors and sizeDelta came along with the clone, and the size is worked out again from the
  // same root, giving the same 480x500.
  EXPECT_EQ(copy->GetComponent<RectTransform>()->size(), Vector2(480, 500));
}

}  // namespace
}  // namespace engine
