#pragma once
// The tables behind the enumerations of the game data model: each declared value with
// its name and the text the server uses for it (a value may have a second accepted text).
#include <span>
#include <string_view>

namespace Skarnvald::detail {

template <typename E>
struct TypeText {
  E value;
  std::string_view name;  // the declared name
  std::string_view text;  // the server's text
  std::string_view alternative = {};
};

// Exact comparison; `fallback` for anything not in the table (the empty text included).
template <typename E>
constexpr E TypeFromText(std::span<const TypeText<E>> table, std::string_view text, E fallback) {
  if (text.empty()) return fallback;
  // Hot in report reading: the length and first letter rule out most entries before
  // any full compare.
  auto same = [&](std::string_view candidate) {
    return candidate.size() == text.size() && candidate[0] == text[0] && candidate == text;
  };
  for (const auto& entry : table) {
    if (same(entry.text) || (!entry.alternative.empty() && same(entry.alternative))) return entry.value;
  }
  return fallback;
}

template <typename E>
constexpr std::string_view TextOfType(std::span<const TypeText<E>> table, E value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.text;
  }
  return {};
}

template <typename E>
constexpr std::string_view NameOfType(std::span<const TypeText<E>> table, E value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

}  // namespace Skarnvald::detail
