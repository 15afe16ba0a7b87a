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
#include "engine/desktop/testdata/window_fixture.h"
#include "engine/desktop/ui_render_pass.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_devices.h"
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

// Inherits the window, the headless world and the 1920x1080 canvas from WindowFixture unchanged,
// so a test body runs only after the window has opened.
class DesktopWindowTest : public testing::WindowFixture {};

// Panels are placed relative to the canvas centre, while At and BrightPixels count from its bottom
// left corner, so each sample point is mid plus the panel's own position.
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
  // Colour channels become bytes by times 255: 0.9 gives about 230 and 0.1 about 26. Near allows
  // 12 either way for rounding.
  EXPECT_TRUE(Near(At(mid + Vector2{-600, 0}), 230, 26, 26));
  // The values are the background's, 0.1, 0.1 and 0.15 times 255, so the hidden panel must leave
  // what was drawn under it untouched.
  EXPECT_TRUE(Near(At(mid + Vector2{300, -300}), 26, 26, 38)) << "a group at alpha 0 draws nothing";
  EXPECT_GT(BrightPixels(mid + Vector2{0, 150}, mid + Vector2{600, 250}), 200) << "the label's text is drawn";
  EXPECT_EQ(BrightPixels(mid + Vector2{0, 300}, mid + Vector2{600, 400}), 0) << "nothing beside it";
  // The drawn width is the headless one.
  int left = 10000, right = -1;
  // Scans the label's band one canvas unit at a time. The window is a third of the canvas size, so
  // about one strip in three holds a pixel column; the others count 0. The lower level of 120 also
  // catches the softer edges of the letters.
  for (float x = 960; x < 1920; x += 1)
    if (BrightPixels({x, 700}, {x + 1, 790}, 120) > 0) {
      left = std::min(left, static_cast<int>(x));
      right = std::max(right, static_cast<int>(x));
    }
  const float headless = text->GetComponent<Label>()->preferredWidth();
  // The slack is 6 percent of the width plus 6 units, which is two window pixels at this scale.
  EXPECT_NEAR(static_cast<float>(right - left), headless, headless * 0.06f + 6);
}

TEST_F(DesktopWindowTest, ClicksReachTheButtonWhereItIsDrawnAndEscapeIsOneBack) {
  int pressedA = 0, pressedB = 0;
  Node* a = Panel("A", {-400, 0}, {300, 150}, {0.2f, 0.4f, 0.8f, 1});
  a->AddComponent<Button>()->onClick = [&] { ++pressedA; };
  Node* b = Panel("B", {400, 0}, {300, 150}, {0.2f, 0.4f, 0.8f, 1});
  b->AddComponent<Button>()->onClick = [&] { ++pressedB; };
  // B's centre ends at y = 540 - 700 = -160 and its top edge at -85, wholly below the canvas.
  b->GetComponent<RectTransform>()->anchoredPosition = {400, -700};  // slid off the screen
  Draw();
  Click({960 - 400, 540});
  Click({960 + 400, 540});  // where B was
  EXPECT_EQ(pressedA, 1);
  EXPECT_EQ(pressedB, 0);
  // Scaled to half about its pivot, A no longer covers a point near its old edge.
  a->SetLocalScale({0.5f, 0.5f, 1});
  // At half scale A reaches 75 units from its centre instead of 150, so 120 misses and the later
  // click at 60 hits.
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
        // Counting only while the control is pressed keeps a callback for the key's release out of
        // the total.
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
  // The map was registered by address and is a local, as is the counter its callback writes to, so
  // it must be unregistered before the test returns.
  InputDevices::Current()->Unregister(&map);
}

TEST_F(DesktopWindowTest, RenderTexturePixelsShowInARawImageAndOneSpriteIsOneDrawCall) {
  auto rt = std::make_shared<RenderTexture>(4, 4, 0);
  std::vector<std::uint8_t> px(4 * 4 * 4);
  // Sets only red and alpha of each four-byte pixel; the vector starts at zero, so the picture is
  // opaque red.
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;
  ASSERT_TRUE(rt->SetPixels(px.data(), px.size()));
  Node* n = Canvas::CreateRectNode("Video", canvas_, {400, 400});
  n->AddComponent<RawImage>()->SetTexture(rt);
  Draw();
  EXPECT_TRUE(Near(At({960, 540}), 255, 0, 0));
  // Alpha keeps its 255 from the first fill; only red is cleared and blue set.
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 0, px[i + 2] = 255;
  rt->SetPixels(px.data(), px.size());
  Draw();
  EXPECT_TRUE(Near(At({960, 540}), 0, 0, 255)) << "a new version is uploaded";

  // The raw image draws from its own texture, so it is hidden to leave only tiles that can share
  // one batch. They form a 10 by 10 grid, 100 by 80 units apart.
  n->SetActive(false);
  for (int i = 0; i < 100; ++i)
    Panel("Tile", {float(i % 10) * 100 - 500, float(i / 10) * 80 - 400}, {90, 70}, {1, 1, 1, 1});
  Draw();
  EXPECT_EQ(window_.uiPass().batch().drawCalls(), 1);
}

TEST_F(DesktopWindowTest, CopiesGoToTheSystemClipboardAndPastesComeFromIt) {
  // Both directions are checked against SDL's own clipboard calls, so text kept only inside
  // Clipboard would not pass.
  Clipboard::SetText("LOBBY-51");
  char* system = SDL_GetClipboardText();
  ASSERT_NE(system, nullptr);
  EXPECT_STREQ(system, "LOBBY-51");
  // SDL hands over a copy that the caller must release with SDL_free.
  SDL_free(system);
  SDL_SetClipboardText("from the desktop");
  EXPECT_EQ(Clipboard::GetText(), "from the desktop");
}

}  // namespace
}  // namespace engine
