// The UI pass keeps each canvas's vertices while nothing it shows changes: a still frame
// walks and sends nothing, and every kind of change after one is drawn.
#include "engine/desktop/ui_render_pass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/desktop/testdata/window_fixture.h"
#include "engine/media/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Middle of the 1920 x 1080 canvas. Probes are given in canvas units with y upwards, so a widget
// anchored at the centre with anchoredPosition {-700, -300} is probed at (260, 240).
constexpr Vector2 kMid{960, 540};
const Color kBack{0.1f, 0.1f, 0.15f, 1};
const Color kRed{0.9f, 0.1f, 0.1f, 1};
const Color kGreen{0.1f, 0.9f, 0.1f, 1};
const Color kBlue{0.1f, 0.1f, 0.9f, 1};
const Color kYellow{0.9f, 0.9f, 0.1f, 1};

// One flat colour over 2 x 2 RGBA pixels, so a probe anywhere inside the raw image reads the same
// value. Each call makes a new texture, which lets a case swap the texture itself and not just its
// pixels.
RenderTexturePtr Plain(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto rt = std::make_shared<RenderTexture>(2, 2, 0);
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
  rt->SetPixels(px.data(), px.size());
  return rt;
}

// Build fills the pointers below, which are null until then, so a test calls it before anything
// else. Creation order matters: siblings made later are drawn on top, and the cases rely on that.
class UiRenderPassTest : public testing::WindowFixture {
 public:
  // A dark background; a small green panel under a red target in the middle; an empty
  // rectangle over them; a label above; a raw image and a second, lower canvas aside.
  void Build() {
    // Opaque and as large as the canvas, so wherever a widget is gone the probe reads kBack. It
    // also hides the lower canvas until that one is sorted above.
    Panel("Background", {0, 0}, {1920, 1080}, kBack);
    other = Panel("Other", {0, 0}, {100, 100}, kGreen);
    // Covers x 810 to 1110 and y 390 to 690. The usual probe at kMid.x + 100 = 1060 is inside it
    // but clear of the green panel, which ends at 1010.
    target = Panel("Target", {0, 0}, {300, 300}, kRed);
    image = target->GetComponent<Image>();
    // Filled from the start, so the fill cases need only change the amount or method, and the Type
    // case can switch away from it.
    image->SetType(Image::Type::Filled);
    group = target->AddComponent<CanvasGroup>();
    rect = target->GetComponent<RectTransform>();
    // A child of Target centred at (860, 640), used to see whether moves and fades of the parent
    // reach its subtree.
    Panel("Inner", {-100, 100}, {40, 40}, kYellow, target);
    // Has no graphic, so it shows nothing until ComponentAdded gives it an image. As a later
    // sibling of Target it then covers the red middle.
    empty = Canvas::CreateRectNode("Empty", canvas_, {60, 60});
    Node* text = Canvas::CreateRectNode("Text", canvas_, {1000, 120});
    text->GetComponent<RectTransform>()->anchoredPosition = {0, 350};
    label = text->AddComponent<Label>();
    label->SetFontSize(30);
    Node* video = Canvas::CreateRectNode("Video", canvas_, {200, 200});
    video->GetComponent<RectTransform>()->anchoredPosition = {-700, -300};
    raw = video->AddComponent<RawImage>();
    raw->SetTexture(Plain(255, 0, 0));
    holder = Canvas::CreateRectNode("Holder", canvas_, {10, 10});
    // Inactive, so whatever is moved under it must vanish without being deactivated itself.
    holder->SetActive(false);
    Node* lower = Canvas::CreateRoot("Lower", {1920, 1080});
    lower->GetComponent<Canvas>()->sortingOrder = -1;
    lowerCanvas = lower->GetComponent<Canvas>();
    Node* cover = Canvas::CreateRectNode("Cover", lower, {200, 200});
    cover->GetComponent<RectTransform>()->anchoredPosition = {600, 0};
    cover->AddComponent<Image>()->SetColor(kBlue);
  }
  // The label's centre is at y = 540 + 350 = 890, and this strip reaches 40 units to either side
  // of it. The x range picks which part of the line must hold text.
  int BrightInLabel(float x0, float x1) const { return BrightPixels({x0, 850}, {x1, 930}, 150); }

  Node* other = nullptr;
  Node* target = nullptr;
  Node* empty = nullptr;
  Node* holder = nullptr;
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
  Label* label = nullptr;
  RawImage* raw = nullptr;
  Canvas* lowerCanvas = nullptr;
};

struct ChangeCase {
  std::string name;
  // Runs after a frame in which nothing was rebuilt, so only what it alters can cause a redraw. It
  // may draw frames of its own to set up a second still state.
  std::function<void(UiRenderPassTest&)> change;
  // What the frame after the change shows (pixels read by the fixture).
  std::function<bool(UiRenderPassTest&)> drawn;
  int frames = 1;  // a destroy lands at the end of the frame
};

// Colour channels become bytes: 0.9 * 255 rounds to 230, 0.1 * 255 to 26 and 0.15 * 255 to 38.
bool IsRed(UiRenderPassTest& t, Vector2 p) { return t.Near(t.At(p), 230, 26, 26); }
bool IsBack(UiRenderPassTest& t, Vector2 p) { return t.Near(t.At(p), 26, 26, 38); }

std::vector<ChangeCase> Cases() {
  // At x = 1210, 100 units beyond Target's right edge, so it turns red only when Target moves or
  // grows that way. The checks that use it capture by value because they outlive this function.
  const Vector2 right{kMid.x + 250, kMid.y};
  return {
      {"Colour", [](UiRenderPassTest& t) { t.image->SetColor(kBlue); },
       [](UiRenderPassTest& t) { return t.Near(t.At(kMid), 26, 26, 230); }},
      {"Position",
       [](UiRenderPassTest& t) {
         // Target now spans x 1110 to 1410. Probing the old place too catches vertices left behind
         // there.
         t.rect->anchoredPosition = {300, 0};
       },
       [=](UiRenderPassTest& t) {
         return IsRed(t, right) && !IsRed(t, {kMid.x - 100, kMid.y});
       }},
      {"ChildMovesWithItsParent",
       [](UiRenderPassTest& t) {
         t.rect->anchoredPosition = {300, 0};
       },
       [](UiRenderPassTest& t) {
         // The child's own rectangle was not touched. Its centre must go from (860, 640) to (1160,
         // 640) purely because its parent moved.
         return t.Near(t.At({kMid.x + 200, kMid.y + 100}), 230, 230, 26) && IsBack(t, {kMid.x - 100, kMid.y + 100});
       }},
      {"PositionX", [](UiRenderPassTest& t) { t.rect->anchoredPosition.x += 300; },
       [=](UiRenderPassTest& t) { return IsRed(t, right); }},
      {"Size",
       [](UiRenderPassTest& t) {
         // The width grows around the centre pivot, so Target spans 960 - 350 = 610 to 1310 and
         // takes in x = 1210.
         t.rect->sizeDelta = {700, 300};
       },
       [=](UiRenderPassTest& t) { return IsRed(t, right); }},
      {"Anchors",
       [](UiRenderPassTest& t) {
         // The anchor lands at 0.6 * 1920 = 1152, so Target spans 1002 to 1302. The probe at 1252
         // is inside and the one at 860 is outside.
         t.rect->anchorMin = {0.6f, 0.5f};
         t.rect->anchorMax = {0.6f, 0.5f};
       },
       [](UiRenderPassTest& t) {
         return IsRed(t, {1152 + 100, kMid.y}) && !IsRed(t, {kMid.x - 100, kMid.y});
       }},
      {"Pivot",
       [](UiRenderPassTest& t) {
         // Puts the left edge on the anchor: Target spans 960 to 1260 instead of 810 to 1110.
         t.rect->pivot = {0, 0.5f};
       },
       [=](UiRenderPassTest& t) {
         return IsRed(t, right) && !IsRed(t, {kMid.x - 100, kMid.y});
       }},
      {"Scale",
       [](UiRenderPassTest& t) {
         // Half scale leaves 75 units either side of the middle, so x = 1020 stays red and x =
         // 1080 does not.
         t.target->SetLocalScale({0.5f, 0.5f, 1});
       },
       [](UiRenderPassTest& t) {
         return !IsRed(t, {kMid.x + 120, kMid.y}) && IsRed(t, {kMid.x + 60, kMid.y});
       }},
      {"Hidden", [](UiRenderPassTest& t) { t.target->SetActive(false); },
       [](UiRenderPassTest& t) {
         return !IsRed(t, {kMid.x + 100, kMid.y});
       }},
      {"GraphicDisabled", [](UiRenderPassTest& t) { t.image->SetEnabled(false); },
       [](UiRenderPassTest& t) {
         return IsBack(t, {kMid.x + 100, kMid.y});
       }},
      {"GroupAlpha", [](UiRenderPassTest& t) { t.group->SetAlpha(0); },
       [](UiRenderPassTest& t) {
         return IsBack(t, {kMid.x + 100, kMid.y}) && IsBack(t, {kMid.x - 100, kMid.y + 100});
       }},
      {"GroupDisabled",
       [](UiRenderPassTest& t) {
         // A disabled group must not fade anything, so Target stays red although the group's alpha
         // is 0.
         t.group->SetAlpha(0);
         t.group->SetEnabled(false);
       },
       [](UiRenderPassTest& t) {
         return IsRed(t, {kMid.x + 100, kMid.y});
       }},
      {"FillAmount", [](UiRenderPassTest& t) { t.image->SetFillAmount(0.5f); },
       [](UiRenderPassTest& t) {
         // The default fill runs from the left, so half of it covers x 810 to 960.
         return IsRed(t, {kMid.x - 100, kMid.y}) && IsBack(t, {kMid.x + 100, kMid.y});
       }},
      {"FillMethod",
       [](UiRenderPassTest& t) {
         // Half filled horizontally, x = 1060 would be empty. Red there in the lower half shows
         // that the fill now runs upwards from the bottom.
         t.image->SetFillAmount(0.5f);
         t.image->SetFillMethod(Image::FillMethod::Vertical);
       },
       [](UiRenderPassTest& t) {
         return IsRed(t, {kMid.x + 100, kMid.y - 100}) && IsBack(t, {kMid.x + 100, kMid.y + 100});
       }},
      {"Type",
       [](UiRenderPassTest& t) {
         // A simple image ignores the fill amount, so the right half is red again even at 0.5.
         t.image->SetFillAmount(0.5f);
         t.image->SetType(Image::Type::Simple);
       },
       [](UiRenderPassTest& t) {
         return IsRed(t, {kMid.x + 100, kMid.y});
       }},
      {"Removed", [](UiRenderPassTest& t) { Destroy(t.target); },
       [](UiRenderPassTest& t) {
         // Checked by pixels alone, since the destroyed node must not be touched once the frame
         // has ended.
         return IsBack(t, {kMid.x + 100, kMid.y});
       },
       2},
      {"ComponentRemoved", [](UiRenderPassTest& t) { Destroy(t.image); },
       [](UiRenderPassTest& t) {
         // Only the image goes; the node and its child stay, so the background shows at a point
         // the child does not cover.
         return IsBack(t, {kMid.x + 100, kMid.y});
       },
       2},
      {"MovedUnderAHiddenNode", [](UiRenderPassTest& t) { t.target->SetParent(t.holder, false); },
       [](UiRenderPassTest& t) {
         return !IsRed(t, {kMid.x + 100, kMid.y});
       }},
      {"Reordered", [](UiRenderPassTest& t) { t.other->SetAsLastSibling(); },
       [](UiRenderPassTest& t) {
         // The green panel is 100 units wide, so it covers the middle while Target still shows
         // around it.
         return t.Near(t.At(kMid), 26, 230, 26) && IsRed(t, {kMid.x + 100, kMid.y});
       }},
      {"WidgetAdded",
       [](UiRenderPassTest& t) {
         t.Panel("New", {0, 0}, {50, 50}, kGreen);
       },
       [](UiRenderPassTest& t) { return t.Near(t.At(kMid), 26, 230, 26); }},
      {"ComponentAdded", [](UiRenderPassTest& t) { t.empty->AddComponent<Image>()->SetColor(kGreen); },
       [](UiRenderPassTest& t) { return t.Near(t.At(kMid), 26, 230, 26); }},
      {"Text", [](UiRenderPassTest& t) { t.label->SetText("Hello there"); },
       [](UiRenderPassTest& t) { return t.BrightInLabel(kMid.x - 200, kMid.x + 200) > 50; }},
      {"FontSize",
       [](UiRenderPassTest& t) {
         t.label->SetText("Hello");
         // Draws the small text first, so that the size is the only difference left for the next
         // frame and the probed strip is known to be empty.
         t.Draw();
         EXPECT_EQ(t.BrightInLabel(kMid.x + 70, kMid.x + 130), 0);
         t.label->SetFontSize(90);
       },
       [](UiRenderPassTest& t) { return t.BrightInLabel(kMid.x + 70, kMid.x + 130) > 5; }},
      {"Alignment",
       [](UiRenderPassTest& t) {
         t.label->SetText("Hello");
         t.Draw();
         EXPECT_EQ(t.BrightInLabel(kMid.x - 500, kMid.x - 420), 0);
         // A plain field with no setter to stamp a change, so the pass has to notice it by
         // comparing. The label is 1000 units wide, which puts left-aligned text at x = 460, where
         // the strip starts.
         t.label->horizontalAlignment = Label::HorizontalAlignment::Left;
       },
       [](UiRenderPassTest& t) { return t.BrightInLabel(kMid.x - 500, kMid.x - 420) > 5; }},
      {"RawTexture", [](UiRenderPassTest& t) { t.raw->SetTexture(Plain(0, 0, 255)); },
       [](UiRenderPassTest& t) {
         return t.Near(t.At({260, 240}), 0, 0, 255);
       }},
      {"RawUvRect",
       [](UiRenderPassTest& t) {
         t.raw->SetUvRect({0, 0, 0.5f, 1});
         t.raw->SetColor({1, 1, 1, 0.5f});
       },
       [](UiRenderPassTest& t) {
         // Half-transparent red over kBack: 0.5 * 255 + 0.5 * 26 is about 140, and the other
         // channels are half of 26 and of 38.
         return t.Near(t.At({260, 240}), 140, 13, 19, 16);
       }},
      {"SortingOrder", [](UiRenderPassTest& t) { t.lowerCanvas->sortingOrder = 1; },
       [](UiRenderPassTest& t) {
         return t.Near(t.At({kMid.x + 600, kMid.y}), 26, 26, 230);
       }},
      {"CanvasSize",
       // The scaler sizes the canvas again every frame: half the reference, twice the size.
       [](UiRenderPassTest& t) {
         t.canvas_->GetComponent<CanvasScaler>()->referenceResolution = {960, 540};
       },
       // Read in the new canvas units: its middle is at (480, 270).
       [](UiRenderPassTest& t) {
         // Target spans 330 to 630 around the new middle, so x = 600 is inside.
         return IsRed(t, {600, 270});
       }},
  };
}

class EveryChange : public UiRenderPassTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChange, IsDrawnAfterAStillFrame) {
  Build();
  Draw();
  // These stop the test before the change if the starting picture is wrong, since a later check
  // could then pass for the wrong reason.
  ASSERT_TRUE(IsRed(*this, {kMid.x + 100, kMid.y}));
  ASSERT_TRUE(Near(At({260, 240}), 255, 0, 0));
  ASSERT_TRUE(Near(At({kMid.x + 600, kMid.y}), 26, 26, 38)) << "the lower canvas is covered";
  Draw();
  const UiRenderPass& pass = window_.uiPass();
  EXPECT_EQ(pass.rebuiltCanvases(), 0) << "a still frame";
  EXPECT_EQ(pass.rebuiltNodes(), 0);
  EXPECT_EQ(pass.batch().uploadedVertices(), 0u);
  GetParam().change(*this);
  // The counters describe only the latest draw, so this must end on the frame that first shows the
  // change. One draw more would be a still frame with nothing uploaded, and the check below would
  // fail.
  for (int i = 0; i < GetParam().frames; ++i) Draw();
  EXPECT_GT(pass.batch().uploadedVertices(), 0u) << "what changed went to GL";
  EXPECT_TRUE(GetParam().drawn(*this)) << "the change shows";
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(UiRenderPass, EveryChange, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) { return i.param.name; });

TEST_F(UiRenderPassTest, AStillFrameWalksAndSendsNothingAndOneChangeRedoesOnlyItsCanvas) {
  Build();
  // A band of tiles above the middle, clear of the target and the raw image.
  for (int i = 0; i < 200; ++i) Panel("Tile", {float(i % 20) * 90 - 900, float(i / 20) * 30 + 220}, {80, 25}, kBlue);
  Draw();
  const UiRenderPass& pass = window_.uiPass();
  EXPECT_EQ(pass.rebuiltCanvases(), 2);
  const std::size_t vertices = pass.batch().vertexCount();
  // Nothing was kept before the first frame, so every vertex has to be sent.
  EXPECT_EQ(pass.batch().uploadedVertices(), vertices);
  const int calls = pass.batch().drawCalls();
  for (int i = 0; i < 3; ++i) {
    // The same values written again (as layouts and tweens do) are no change.
    rect->anchoredPosition = rect->anchoredPosition;
    image->SetColor(kRed);
    group->SetAlpha(1);
    Draw();
    EXPECT_EQ(pass.rebuiltCanvases(), 0);
    EXPECT_EQ(pass.rebuiltNodes(), 0);
    EXPECT_EQ(pass.batch().uploadedVertices(), 0u);
    EXPECT_EQ(pass.batch().vertexCount(), vertices);
    EXPECT_EQ(pass.batch().drawCalls(), calls);
  }
  EXPECT_TRUE(IsRed(*this, {kMid.x + 100, kMid.y})) << "kept vertices still draw";
  // This image lies under the opaque background, so the counters and not a probe show that it was
  // redrawn.
  lowerCanvas->node()->GetComponentInChildren<Image>()->SetColor(kGreen);
  Draw();
  EXPECT_EQ(pass.rebuiltCanvases(), 1) << "only the lower canvas";
  // The root of the lower canvas and the cover below it.
  EXPECT_EQ(pass.rebuiltNodes(), 2);
  EXPECT_LT(pass.batch().uploadedVertices(), vertices);
  // In the big canvas, only the changed widget and the root above it are walked again;
  // the rest is copied as it was drawn.
  image->SetColor(kGreen);
  Draw();
  EXPECT_EQ(pass.rebuiltCanvases(), 1);
  EXPECT_EQ(pass.rebuiltNodes(), 2);
  // A new colour changes vertex contents but not their number, so a different count would mean
  // that a copied part was lost or doubled.
  EXPECT_EQ(pass.batch().vertexCount(), vertices);
  EXPECT_TRUE(Near(At({kMid.x + 100, kMid.y}), 26, 230, 26));
  EXPECT_TRUE(Near(At({kMid.x - 100, kMid.y + 100}), 230, 230, 26)) << "its child, copied";
  EXPECT_TRUE(Near(At({kMid.x - 900, kMid.y + 220}), 26, 26, 230)) << "a tile, copied";
  EXPECT_TRUE(Near(At({260, 240}), 255, 0, 0)) << "the raw image between them, with its own texture";
}

TEST_F(UiRenderPassTest, AFadeByTweensEndsWithNothingDrawnAndAFadeInWithTheWholePanel) {
  Build();
  Draw();
  // OutQuint flattens out towards its end, so the last steps change alpha very little. The pass
  // must still redraw for them, or a faint panel would stay on screen.
  const TweenId out = Tweens::Alpha(group, 0, 0.5f).SetEase(Ease::OutQuint).SetDelay(0.3f).id();
  // The limit of 120 frames makes a tween that never ends fail the check below instead of hanging
  // the test.
  for (int i = 0; i < 120 && Tweens::IsRunning(out); ++i) Draw();
  ASSERT_FALSE(Tweens::IsRunning(out));
  Draw();
  EXPECT_TRUE(IsBack(*this, {kMid.x + 100, kMid.y})) << "no faint leftover of the faded panel";
  EXPECT_TRUE(IsBack(*this, {kMid.x - 100, kMid.y + 100}));
  // Starts from a frame where the panel and its child are both invisible, so neither can be
  // brought back from that frame's vertices.
  const TweenId in = Tweens::Alpha(group, 1, 0.4f).id();
  for (int i = 0; i < 120 && Tweens::IsRunning(in); ++i) Draw();
  Draw();
  EXPECT_TRUE(IsRed(*this, {kMid.x + 100, kMid.y}));
  EXPECT_TRUE(Near(At({kMid.x - 100, kMid.y + 100}), 230, 230, 26));
}

}  // namespace
}  // namespace engine
