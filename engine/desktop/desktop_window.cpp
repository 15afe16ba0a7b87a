/*
 * Connects an SDL window and its OpenGL context to a world. Open builds the window, context and
 * renderer in that order; Attach registers two hooks, one that drains SDL's queue into HandleEvent
 * and one that draws and swaps. Mouse moves, clicks and finger events first pass through
 * PointerAt, which keeps their canvas position in lastPointer_ for the UI calls that follow.
 * UpdateScreen stores the drawable size that the coordinate conversions, frames and screenshots
 * share.
 */
#include "engine/desktop/desktop_window.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/device_info.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/ui_render_pass.h"
#include "engine/input/input_devices.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"

namespace engine {

namespace {

// A wheel delta of 1 is one notch, so half a notch, 0.5, reaches the actions as 60.
constexpr float kScrollUnitsPerNotch = 120.0f;

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

void FeedButton(const std::string& path, bool pressed) {
  if (auto* d = InputDevices::Current()) d->FeedButton(path, pressed);
}

void FeedValue(const std::string& path, Vector2 v) {
  if (auto* d = InputDevices::Current()) d->FeedValue(path, v);
}

// Returns null for a key without a control path, and HandleEvent() then feeds nothing. Keys that
// share a path act as one control: both Enter keys feed enter, and the Back key acts as Escape.
const char* KeyPath(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "<Keyboard>/escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "<Keyboard>/enter";
    case SDLK_UP: return "<Keyboard>/upArrow";
    case SDLK_DOWN: return "<Keyboard>/downArrow";
    case SDLK_LEFT: return "<Keyboard>/leftArrow";
    case SDLK_RIGHT: return "<Keyboard>/rightArrow";
    case SDLK_1: return "<Keyboard>/1";
    case SDLK_2: return "<Keyboard>/2";
    case SDLK_3: return "<Keyboard>/3";
    case SDLK_F1: return "<Keyboard>/f1";
    case SDLK_F3: return "<Keyboard>/f3";
    case SDLK_F4: return "<Keyboard>/f4";
    default: return nullptr;
  }
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
  // Comes first because the hooks call into this object and need its window and renderer.
  Detach();
  uiPass_.reset();
  renderer_.reset();  // GL objects go while the context lives
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool DesktopWindow::DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

bool DesktopWindow::Open(const Options& o, std::string* error) {
  // Frees what was created so far and clears both pointers, so isOpen() is false and the
  // destructor has nothing left to free. It does not stop the video subsystem; the paths that had
  // started it do so themselves.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video did not start: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::string("no window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is built before fail() runs, since the SDL calls in there could replace SDL's
    // last error.
    std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    fail(why);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info("Window: no vsync here; frames are paced by the loop");
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  Log::Info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  renderer_ = std::make_unique<GlRenderer>(o.spriteRoot);
  uiPass_ = std::make_shared<UiRenderPass>();
  renderer_->AddPass(uiPass_);
  renderer_->clearColor = {0, 0, 0, 1};
  // Typed characters arrive as SDL_TEXTINPUT events, which SDL sends only while text input is
  // started.
  SDL_StartTextInput();
  UpdateScreen();
  return true;
}

void DesktopWindow::Attach(World& world) {
  // Lets go of the previous world first, so the window never has hooks in two worlds.
  Detach();
  world_ = &world;
  inputHook_ = world.AddInputHook([this] { PumpEvents(); });
  renderHook_ = world.AddRenderHook([this] { Draw(); });
  // Outside links open through the system while the window runs this world.
  Links::Of(world).Provide<IUrlHandler>(this);
  Links::Of(world).Provide<IClipboard>(this);
  UpdateScreen();
}

void DesktopWindow::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("Could not copy to the clipboard: ") + SDL_GetError());
}

std::string DesktopWindow::GetText() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void DesktopWindow::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Could not open " + url + ": " + SDL_GetError());
}

void DesktopWindow::Detach() {
  if (!world_) return;
  // The hooks go first so that neither runs again, and world_ is cleared last because the links
  // are withdrawn through it. The world must still be alive here.
  inputHook_.Reset();
  renderHook_.Reset();
  Links::Of(*world_).Withdraw<IUrlHandler>(this);
  Links::Of(*world_).Withdraw<IClipboard>(this);
  world_ = nullptr;
}

void DesktopWindow::UpdateScreen() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // A negative index is not passed to the DPI query; either failure falls back to 96.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 96;
  DeviceInfo::SetScreen(width_, height_, dpi);
}

void DesktopWindow::SetVsync(bool vsync) {
  if (!window_ || !context_) return;
  // The swap interval applies to the current context, so this window's context is made current
  // first.
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void DesktopWindow::Resize(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
  UpdateScreen();
}

// Drawable pixels per canvas unit, from the first canvas in top-first order that has a width: 2560
// pixels over a canvas 1280 wide give 2. With no such canvas, one unit is one pixel.
float DesktopWindow::PixelsPerUnit() const {
  const auto canvases = PointerRouter::CanvasesTopFirst();
  for (Canvas* c : canvases)
    if (c->size.x > 0) return static_cast<float>(width_) / c->size.x;
  return 1;
}

// Scales to drawable pixels, flips y because canvas units count from the bottom, then divides by
// the pixels per unit. With a 1280x720 window, a 2560x1440 drawable and a canvas 1280 wide, (100,
// 50) becomes (200, 100) in pixels and ends as (100, (1440 - 100) / 2), which is (100, 670).
Vector2 DesktopWindow::WindowToCanvas(float x, float y) const {
  // SDL reports window coordinates; the drawable may be larger (high density).
  int ww = width_, wh = height_;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  const float kx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1;
  const float ky = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1;
  const float ppu = PixelsPerUnit();
  return {x * kx / ppu, (static_cast<float>(height_) - y * ky) / ppu};
}

// Undoes WindowToCanvas(), so the two must change together. In the example there, y 670 gives 1440
// - 670 * 2 = 100 pixels from the top, and times 0.5 that is 50 again.
Vector2 DesktopWindow::CanvasToWindow(Vector2 canvas) const {
  int ww = width_, wh = height_;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  const float ppu = PixelsPerUnit();
  const float kx = width_ > 0 ? static_cast<float>(ww) / static_cast<float>(width_) : 1;
  const float ky = height_ > 0 ? static_cast<float>(wh) / static_cast<float>(height_) : 1;
  return {canvas.x * ppu * kx, (static_cast<float>(height_) - canvas.y * ppu) * ky};
}

void DesktopWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Must run before a press or move is passed on, since the handlers take the position from
// lastPointer_. It expects window coordinates; id 0 is the mouse, another id a finger.
void DesktopWindow::PointerAt(float x, float y, int pointerId) {
  lastPointer_ = WindowToCanvas(x, y);
  // The "Point" control reads screen pixels, origin at the bottom left.
  FeedValue(pointerId == 0 ? "<Mouse>/position" : "<Touchscreen>/touch*/position",
            {lastPointer_.x * PixelsPerUnit(), lastPointer_.y * PixelsPerUnit()});
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (onCloseRequested) onCloseRequested();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (onCloseRequested) onCloseRequested();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateScreen();
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
      PointerAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
      // With the button held a move is a drag of the pressed pointer; otherwise it only hovers.
      if (PointerInput::IsPressed(0))
        PointerInput::MoveTo(lastPointer_, 0);
      else
        PointerInput::Hover(lastPointer_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      PointerAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0);
      // A release is passed to the UI only if the UI knows of a press, while the button control is
      // fed either way.
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down)
          PointerInput::Press(lastPointer_, 0);
        else if (PointerInput::IsPressed(0))
          PointerInput::Release(0);
        FeedButton("<Mouse>/leftButton", down);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        FeedButton("<Mouse>/rightButton", down);
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        FeedButton("<Mouse>/middleButton", down);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      const Vector2 delta{e.wheel.preciseX, e.wheel.preciseY};
      PointerInput::Scroll(lastPointer_, delta);
      // Action maps read the wheel as desktop input systems report it: 120 a notch.
      FeedValue("<Mouse>/scroll", delta * kScrollUnitsPerNotch);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = width_, wh = height_;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      // Adding 1 keeps pointer 0 for the mouse. A finger id of 18 leaves 2 after the modulo and
      // becomes pointer 3.
      const int id = 1 + static_cast<int>(e.tfinger.fingerId % 16);
      // SDL gives finger positions as fractions of the window, so 0.5 across a 1280 wide window is
      // 640, in the units PointerAt() expects.
      PointerAt(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), id);
      if (e.type == SDL_FINGERDOWN) {
        PointerInput::Press(lastPointer_, id);
        FeedButton("<Touchscreen>/touch*/press", true);
      } else if (e.type == SDL_FINGERMOTION) {
        PointerInput::MoveTo(lastPointer_, id);
      } else {
        if (PointerInput::IsPressed(id)) PointerInput::Release(id);
        FeedButton("<Touchscreen>/touch*/press", false);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode key = e.key.keysym.sym;
      // Ctrl+V ends here even when the clipboard is empty. Held down, it pastes again at each key
      // repeat.
      if (down && (e.key.keysym.mod & KMOD_CTRL) && key == SDLK_v) {
        if (const std::string text = Clipboard::GetText(); !text.empty()) PointerInput::TypeText(text);
        break;
      }
      // Backspace has no repeat check, so holding it keeps sending it. Return is sent once per
      // press and also feeds the enter control below.
      if (down && key == SDLK_BACKSPACE) PointerInput::PressKey(TextInputHandler::Key::Backspace);
      if (down && !e.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
        PointerInput::PressKey(TextInputHandler::Key::Return);
      if (e.key.repeat) break;  // held keys are one press for the actions
      if (const char* path = KeyPath(key)) FeedButton(path, down);
      break;
    }
    case SDL_TEXTINPUT: PointerInput::TypeText(e.text.text); break;
    default: break;
  }
}

void DesktopWindow::Draw() {
  if (!window_ || !renderer_) return;
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  RenderFrame f;
  f.width = width_;
  f.height = height_;
  f.frameCount = world_ ? world_->frameCount() : 0;
  renderer_->Render(f);
  // Taken after drawing and before the swap, because the swap leaves the back buffer's content
  // undefined. Clearing the path means a request is tried once.
  if (!screenshot_.empty()) {
    WriteScreenshot(screenshot_);
    screenshot_.clear();
  }
  SDL_GL_SwapWindow(window_);
}

// Draws nothing itself; it passes the current drawable size to the renderer and returns false
// while there is none.
bool DesktopWindow::WriteScreenshot(const std::filesystem::path& file) {
  if (!renderer_) return false;
  return renderer_->WriteScreenshot(file, width_, height_);
}

}  // namespace engine
