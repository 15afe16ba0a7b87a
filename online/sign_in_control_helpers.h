#pragma once
// Small pieces the sign-in controls share.
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace Skarnvald::VelkorGames::Authentication {

// `text` without its trailing white space.
inline std::string TrimEnd(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r' ||
                     text[end - 1] == '\f' || text[end - 1] == '\v'))
    --end;
  return std::string(text.substr(0, end));
}

// The control's button: the one set in the layout, else the first one among the
// node's children (the node itself included). Its click action becomes `onClick`
// alone, whatever the layout put there.
template <typename Fn>
engine::Button* HookButton(engine::Weak<engine::Button>& button, engine::Node* node, Fn onClick) {
  if (!button.Get() && node) button = engine::Weak<engine::Button>(node->GetComponentInChildren<engine::Button>(true));
  engine::Button* b = button.Get();
  if (b) b->onClick = std::move(onClick);
  return b;
}

}  // namespace Skarnvald::VelkorGames::Authentication
