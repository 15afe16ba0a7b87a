#pragma once
// The desktop backend's window: an SDL2 window with an OpenGL 3.3 core context (vsync,
// resizable), attached to a world. In the world's input phase it pumps SDL's events:
//   - size changes set DeviceInfo's screen (canvas scalers and the app frame's screen
//     checks follow in the same frame);
//   - the mouse and touch drive PointerInput (window pixels -> canvas units of the
//     topmost canvas) and feed "<Mouse>/..." / "<Touchscreen>/..." controls to the
//     registered action maps (InputDevices), keys feed "<Keyboard>/escape", "/enter", ...;
//   - typed text goes to the focused input field, Ctrl+V pastes the system clipboard;
//   - the window's close button calls onCloseRequested (the client routes it through
//     the app frame's quit path) and never ends the process itself.
// In the render phase it draws every render pass and swaps; a screenshot asked for with
// RequestScreenshot is written after the next drawn frame.
//
// Lifetime: Open once, then Attach to a world; the window detaches from the world when
// either is destroyed (destroy the window before the world, or Detach). Main loop only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/clipboard.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/url_opener.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderer;
class UiRenderPass;
class World;

class DesktopWindow final : public IUrlHandler, public IClipboard {
 public:
  struct Options {
    std::string title = "Skarnvald";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // tests: draw without showing
    bool vsync = true;
    std::filesystem::path spriteRoot;  // content/sprites
  };

  DesktopWindow();
  ~DesktopWindow() override;
  // Outside links, through the system (provided as the world's IUrlHandler link while attached).
  void OpenURL(const std::string& url) override;
  // The system clipboard (provided as the world's IClipboard link while attached).
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Whether a display looks usable: DISPLAY or WAYLAND_DISPLAY set, or SDL_VIDEODRIVER given.
  static bool DisplayAvailable();
  // False with `error` when SDL or GL could not start (no display, no GL 3.3).
  bool Open(const Options& options, std::string* error = nullptr);
  bool isOpen() const { return window_ != nullptr; }

  void Attach(World& world);
  void Detach();

  // Handles SDL's pending events (the input hook does this every frame).
  void PumpEvents();
  // Draws one frame and swaps (the render hook does this every frame).
  void Draw();
  // Handles one event as if SDL had queued it (tests inject clicks and keys).
  void HandleEvent(const SDL_Event& event);

  // Waits for the display's refresh at each swap, or not (a loading phase that draws
  // frames as fast as they come); no effect before Open.
  void SetVsync(bool vsync);

  void Resize(int width, int height);
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  // Window pixels (origin top left, as SDL reports them) to canvas units.
  Vector2 WindowToCanvas(float x, float y) const;
  // Canvas units of the topmost canvas to window pixels (origin top left).
  Vector2 CanvasToWindow(Vector2 canvas) const;

  void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
  bool WriteScreenshot(const std::filesystem::path& file);

  GlRenderer& renderer() { return *renderer_; }
  UiRenderPass& uiPass() { return *uiPass_; }

  std::function<void()> onCloseRequested;

 private:
  void UpdateScreen();
  void PointerAt(float x, float y, int pointerId);
  float PixelsPerUnit() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<UiRenderPass> uiPass_;
  World* world_ = nullptr;
  Subscription inputHook_, renderHook_;
  int width_ = 0, height_ = 0;
  Vector2 lastPointer_;
  std::filesystem::path screenshot_;
};

}  // namespace engine
