#pragma once
// The system clipboard (lobby codes are copied to it, input fields paste from it). The
// desktop backend provides the system's as the IClipboard link (engine/core/links.h);
// without one the text is kept by the world, so a copy and a paste of one run still meet.
//
// Main thread only.
#include <string>

namespace engine {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
};

struct Clipboard {
  static void SetText(const std::string& text);
  // "" when the clipboard holds no text (or there is no world).
  static std::string GetText();
};

}  // namespace engine
