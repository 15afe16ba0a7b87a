// Drawing and input through a real window on Mesa (SDL's offscreen driver when there is
// no display). Skipped only when no GL context can be made at all.
#include "engine/desktop/desktop_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/ui_render_pass.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_devices.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Pixel {
  int r, g, b;
};

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DesktopWindow::DisplayAvailable()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto cache = std::filesystem::temp_directory_path() / "skv_desktop_test_cache";
    std::filesystem::create_directories(cache);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    DesktopWindow::Options o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.vsync = false;
    o.spriteRoot = std::filesystem::path(std::getenv("SKV_SOURCE_DIR") ? std::getenv("SKV_SOURCE_DIR") : ".") /
                   "content" / "sprites";
    std::string error;
    if (!window_.Open(o, &error)) GTEST_SKIP() << "no GL context: " << error;
    window_.Attach(h_.world());
    canvas_ = Canvas::CreateRoot("Canvas");
    auto* scaler = canvas_->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1;
    scaler->Apply();
  }
  void TearDown() override {
    window_.Detach();
    DeviceInfo::ResetForTests();
  }

  Node* Panel(const char* name, Vector2 pos, Vector2 size, Color color, Node* parent = nullptr) {
    Node* n = Canvas::CreateRectNode(name, parent ? parent : canvas_, size);
    n->GetComponent<RectTransform>()->anchoredPosition = pos;
    n->AddComponent<Image>()->SetColor(color);
    return n;
  }
  // Draws a frame and reads it back (rows top first).
  void Draw() {
    h_.StepFrame();
    pixels_ = window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight());
  }
  // Canvas units (origin bottom left) to the drawn pixel there.
  Pixel At(Vector2 canvas) const {
    const Vector2 w = window_.CanvasToWindow(canvas);
    const int x = std::clamp(static_cast<int>(w.x), 0, window_.drawableWidth() - 1);
    const int y = std::clamp(static_cast<int>(w.y), 0, window_.drawableHeight() - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.drawableWidth()) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Pixel p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  }
  // Pixels in the canvas rectangle brighter than `level` on every channel.
  int BrightPixels(Vector2 min, Vector2 max, int level = 160) const {
    const Vector2 a = window_.CanvasToWindow(min), b = window_.CanvasToWindow(max);
    int n = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        if (x < 0 || y < 0 || x >= window_.drawableWidth() || y >= window_.drawableHeight()) continue;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.drawableWidth()) +
                               static_cast<std::size_t>(x)) *
                              4;
        if (pixels_[i] > level && pixels_[i + 1] > level && pixels_[i + 2] > level) ++n;
      }
    return n;
  }
  void Click(Vector2 canvas) {
    const Vector2 w = window_.CanvasToWindow(canvas);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    window_.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    window_.HandleEvent(e);
  }

  HeadlessHarness h_;
  DesktopWindow window_;
  Node* canvas_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(DesktopWindowTest, PanelsLabelsAndFadedGroupsDrawWhereTheyAre) {
  EXPECT_NEAR(canvas_->GetComponent<Canvas>()->size.x, 1920, 0.5);
  Panel("Background", {0, 0}, {1920, 1080}, {0.1f, 0.1f, 0.15f, 1});
  Panel("Red", {-600, 0}, {300, 300}, {0.9f, 0.1f, 0.1f, 1});
  Node* text = Canvas::CreateRectNode("Text", canvas_, {600, 100});
  text->GetComponent<RectTransform>()->anchoredPosition = {300, 200};
  text->AddComponent<Label>()->SetText("Connecting");
  text->GetComponent<Label>()->SetFontSize(60);
  Node* faded = Panel("Faded", {300, -300}, {300, 200}, {0.1f, 0.9f, 0.1f, 1});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0);
  Draw();
  const Vector2 mid{960, 540};
  EXPECT_TRUE(Near(At(mid + Vector2{-600, 0}), 230, 26, 26));
  EXPECT_TRUE(Near(At(mid + Vector2{300, -300}), 26, 26, 38)) << "a group at alpha 0 draws nothing";
  EXPECT_GT(BrightPixels(mid + Vector2{0, 150}, mid + Vector2{600, 250}), 200) << "the label's text is drawn";
  EXPECT_EQ(BrightPixels(mid + Vector2{0, 300}, mid + Vector2{600, 400}), 0) << "nothing beside it";
  // The drawn width is the headless one.
  int left = 10000, right = -1;
  for (float x = 960; x < 1920; x += 1)
    if (BrightPixels({x, 700}, {x + 1, 790}, 120) > 0) {
      left = std::min(left, static_cast<int>(x));
      right = std::max(right, static_cast<int>(x));
    }
  const float headless = text->GetComponent<Label>()->preferredWidth();
  EXPECT_NEAR(static_cast<float>(right - left), headless, headless * 0.06f + 6);
}

TEST_F(DesktopWindowTest, ClicksReachTheButtonWhereItIsDrawnAndEscapeIsOneBack) {
  int pressedA = 0, pressedB = 0;
  Node* a = Panel("A", {-400, 0}, {300, 150}, {0.2f, 0.4f, 0.8f, 1});
  a->AddComponent<Button>()->onClick = [&] { ++pressedA; };
  Node* b = Panel("B", {400, 0}, {300, 150}, {0.2f, 0.4f, 0.8f, 1});
  b->AddComponent<Button>()->onClick = [&] { ++pressedB; };
  b->GetComponent<RectTransform>()->anchoredPosition = {400, -700};  // slid off the screen
  Draw();
  Click({960 - 400, 540});
  Click({960 + 400, 540});  // where B was
  EXPECT_EQ(pressedA, 1);
  EXPECT_EQ(pressedB, 0);
  // Scaled to half about its pivot, A no longer covers a point near its old edge.
  a->SetLocalScale({0.5f, 0.5f, 1});
  Click({960 - 400 + 120, 540});
  EXPECT_EQ(pressedA, 1);
  Click({960 - 400 + 60, 540});
  EXPECT_EQ(pressedA, 2);

  InputActionMap map("UI");
  int backs = 0;
  map.AddAction("Back", InputActionType::PassThrough, "Button", "Press")
      .AddBinding({"", "<Keyboard>/escape", "", false, false})
      .performed
      .Add([&](const InputAction::CallbackContext& c) {
        if (c.control && c.control->isPressed) ++backs;
      })
      .Detach();
  map.Enable();
  InputDevices::Current()->Register(&map);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  window_.HandleEvent(e);
  e.key.repeat = 1;
  window_.HandleEvent(e);  // held down: no second press
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  window_.HandleEvent(e);
  EXPECT_EQ(backs, 1);
  InputDevices::Current()->Unregister(&map);
}

TEST_F(DesktopWindowTest, RenderTexturePixelsShowInARawImageAndOneSpriteIsOneDrawCall) {
  auto rt = std::make_shared<RenderTexture>(4, 4, 0);
  std::vector<std::uint8_t> px(4 * 4 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;
  ASSERT_TRUE(rt->SetPixels(px.data(), px.size()));
  Node* n = Canvas::CreateRectNode("Video", canvas_, {400, 400});
  n->AddComponent<RawImage>()->SetTexture(rt);
  Draw();
  EXPECT_TRUE(Near(At({960, 540}), 255, 0, 0));
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 0, px[i + 2] = 255;
  rt->SetPixels(px.data(), px.size());
  Draw();
  EXPECT_TRUE(Near(At({960, 540}), 0, 0, 255)) << "a new version is uploaded";

  n->SetActive(false);
  for (int i = 0; i < 100; ++i)
    Panel("Tile", {float(i % 10) * 100 - 500, float(i / 10) * 80 - 400}, {90, 70}, {1, 1, 1, 1});
  Draw();
  EXPECT_EQ(window_.uiPass().batch().drawCalls(), 1);
}

TEST_F(DesktopWindowTest, CopiesGoToTheSystemClipboardAndPastesComeFromIt) {
  Clipboard::SetText("LOBBY-51");
  char* system = SDL_GetClipboardText();
  ASSERT_NE(system, nullptr);
  EXPECT_STREQ(system, "LOBBY-51");
  SDL_free(system);
  SDL_SetClipboardText("from the desktop");
  EXPECT_EQ(Clipboard::GetText(), "from the desktop");
}

}  // namespace
}  // namespace engine
