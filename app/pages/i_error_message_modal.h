#pragma once
// What the debug overlay asks of the error dialog: show this text.
#include <string>

namespace Skarnvald {

class IErrorMessageModal {
 public:
  virtual ~IErrorMessageModal() = default;
  virtual void Setup(const std::string& text) = 0;
};

}  // namespace Skarnvald
