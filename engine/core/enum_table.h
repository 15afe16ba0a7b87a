#pragma once
// Names and declared values of enumerations, which C++ cannot list by itself.
// An enumeration opts in with a table beside it, in its own namespace:
//
//   enum class PageState { EMPTY = 0, LOADING = 1 };
//   inline constexpr engine::EnumEntry<PageState> kPageStateEntries[] = {
//       SKV_ENUM_ENTRY(PageState, EMPTY), SKV_ENUM_ENTRY(PageState, LOADING)};
//   constexpr std::span<const engine::EnumEntry<PageState>> EnumEntries(PageState) {
//     return kPageStateEntries;
//   }
//
// The table is found by argument-dependent lookup of EnumEntries(E).
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumEntry {
  std::string_view name;
  E value;
};

#define SKV_ENUM_ENTRY(Enum, Name) \
  ::engine::EnumEntry<Enum> { #Name, Enum::Name }

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntriesOf() {
  return EnumEntries(E{});
}

template <typename E>
constexpr std::int64_t EnumNumber(E value) {
  return static_cast<std::int64_t>(value);
}

// The value declared under exactly this name (case matters).
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumEntriesOf<E>()) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// The declared value with this number.
template <NamedEnum E>
constexpr std::optional<E> EnumFromNumber(std::int64_t number) {
  for (const auto& entry : EnumEntriesOf<E>()) {
    if (EnumNumber(entry.value) == number) return entry.value;
  }
  return std::nullopt;
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  return EnumFromNumber<E>(EnumNumber(value)).has_value();
}

// The declared name, or "" for a number the enumeration does not declare.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& entry : EnumEntriesOf<E>()) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// A declared name, or a decimal number (optional sign) of a declared value.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (auto byName = EnumFromName<E>(text)) return byName;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  std::int64_t number = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return EnumFromNumber<E>(number);
}

// The next declared value in ascending numeric order; after the largest the smallest.
// A number that is not declared gives the smallest.
template <NamedEnum E>
constexpr E EnumNext(E value) {
  auto entries = EnumEntriesOf<E>();
  if (entries.empty()) return value;
  const std::int64_t current = EnumNumber(value);
  bool declared = false;
  std::optional<E> smallest, next;
  for (const auto& entry : entries) {
    std::int64_t n = EnumNumber(entry.value);
    if (n == current) declared = true;
    if (!smallest || n < EnumNumber(*smallest)) smallest = entry.value;
    if (n > current && (!next || n < EnumNumber(*next))) next = entry.value;
  }
  if (!declared || !next) return *smallest;
  return *next;
}

}  // namespace engine
