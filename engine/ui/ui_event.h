#pragma once
// The multicast event of a UI component. A copy (a component cloned from a template)
// starts without listeners: handlers belong to the instance that added them.
#include "engine/core/event.h"

namespace engine {

template <typename... Args>
class UiEvent : public Event<Args...> {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) : Event<Args...>() {}
  UiEvent& operator=(const UiEvent&) = delete;
};

}  // namespace engine
