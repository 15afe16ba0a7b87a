/*
 * Stores page arguments of mixed types in one map and converts them when they are read. Text and
 * number reads go through TextForm, and numbers then through ParseOr, so an int stored as 5 and
 * the string "5" read alike. GetBool and GetObject skip the text step and look at the stored value
 * itself.
 */
#include "game/helpers/page_options.h"

#include <charconv>

namespace Skarnvald {

namespace {

// Each cast matches the exact stored type, without conversion; a type not listed gives empty text.
// Doubles get six decimals, so a stored 2.0 becomes "2.000000" and GetInt returns its default.
std::string TextForm(const std::any& v) {
  if (!v.has_value()) return {};
  if (auto* s = std::any_cast<std::string>(&v)) return *s;
  if (auto* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
  if (auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
  if (auto* l = std::any_cast<long>(&v)) return std::to_string(*l);
  if (auto* ll = std::any_cast<long long>(&v)) return std::to_string(*ll);
  if (auto* d = std::any_cast<double>(&v)) return std::to_string(*d);
  if (auto* f = std::any_cast<float>(&v)) return std::to_string(*f);
  if (std::any_cast<std::nullptr_t>(&v)) return {};
  return {};
}

template <typename T>
T ParseOr(const std::string& text, T def) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a leading minus but no plus, so "+5" needs this step.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The pointer test rejects trailing characters such as "12a"; the error code catches overflow,
  // such as 2147483648 read as 32 bits.
  if (ec != std::errc() || ptr != last || first == last) return def;
  return value;
}

}  // namespace

PageOptions& PageOptions::Add(std::string key, std::any value) {
  values_.insert_or_assign(std::move(key), std::move(value));
  return *this;
}

std::string PageOptions::GetString(std::string_view key, std::string def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : TextForm(it->second);
}

std::int32_t PageOptions::GetInt(std::string_view key, std::int32_t def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : ParseOr<std::int32_t>(TextForm(it->second), def);
}

std::int64_t PageOptions::GetLong(std::string_view key, std::int64_t def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : ParseOr<std::int64_t>(TextForm(it->second), def);
}

bool PageOptions::GetBool(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  auto* b = std::any_cast<bool>(&it->second);
  return b && *b;
}

std::any PageOptions::GetObject(std::string_view key, std::any def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

}  // namespace Skarnvald
