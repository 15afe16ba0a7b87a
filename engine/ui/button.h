#pragma once
// Pointer clicks on UI nodes. A click handler is any component implementing
// PointerClickHandler; the router (PointerRouter) finds the topmost one under the pointer
// and asks it. Button is the plain one: an action, and whether it takes clicks now.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // False (with the reason) when the handler refuses clicks at the moment.
  virtual bool AcceptsClick(std::string* whyNot) const {
    (void)whyNot;
    return true;
  }
  virtual void OnPointerClick() = 0;
};

class Button : public Cloneable<Button>, public PointerClickHandler {
 public:
  bool interactable = true;
  // The single click action; assignment replaces the previous one.
  std::function<void()> onClick;

  bool AcceptsClick(std::string* whyNot) const override;
  void OnPointerClick() override;
  int clickCount() const { return clicks_; }

 private:
  int clicks_ = 0;
};

}  // namespace engine
