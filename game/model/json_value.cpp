/*
 * Implements an ordered JSON object as a plain vector of members, and a value whose readers fall
 * back to a default when the kind does not fit. Lookups scan from the front, so their cost grows
 * with the member count. Writing goes through operator[], which creates what is missing.
 */
#include "game/model/json_value.h"

#include <cmath>

namespace Skarnvald {

JsonObject::JsonObject(std::initializer_list<Member> members) {
  for (const auto& m : members) Set(m.first, m.second);
}

JsonValue& JsonObject::operator[](std::string_view key) {
  for (auto& m : members_) {
    if (m.first == key) return m.second;
  }
  // Appending may move the members, so references and pointers obtained earlier from this object
  // can become invalid.
  members_.emplace_back(std::string(key), JsonValue());
  return members_.back().second;
}

void JsonObject::Set(std::string_view key, JsonValue value) { (*this)[key] = std::move(value); }

const JsonValue* JsonObject::Find(std::string_view key) const {
  for (const auto& m : members_) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

bool JsonObject::Remove(std::string_view key) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (it->first == key) {
      members_.erase(it);
      return true;
    }
  }
  return false;
}

// Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}.
bool operator==(const JsonObject& a, const JsonObject& b) { return a.members_ == b.members_; }

bool JsonValue::AsBool(bool def) const {
  auto* b = Get<bool>();
  return b ? *b : def;
}

std::int64_t JsonValue::AsInt64(std::int64_t def) const {
  if (auto* i = Get<std::int64_t>()) return *i;
  if (auto* d = Get<double>()) {
    // Casting NaN, an infinity or a double outside the 64-bit range is undefined, so these give
    // the default; 2.9 gives 2 and -2.9 gives -2.
    if (std::isfinite(*d) && *d > -9.2e18 && *d < 9.2e18) return static_cast<std::int64_t>(*d);
  }
  return def;
}

double JsonValue::AsDouble(double def) const {
  if (auto* d = Get<double>()) return *d;
  if (auto* i = Get<std::int64_t>()) return static_cast<double>(*i);
  return def;
}

std::string JsonValue::AsString(std::string def) const {
  auto* s = Get<std::string>();
  return s ? *s : def;
}

JsonValue& JsonValue::operator[](std::string_view key) {
  if (IsNull()) value_ = JsonObject();
  if (auto* o = Get<JsonObject>()) return (*o)[key];
  static thread_local JsonValue sink;  // indexing a non-object: writes go nowhere
  // Clears what an earlier write left behind, so each such access starts from null.
  sink = JsonValue();
  return sink;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  auto* o = Get<JsonObject>();
  return o ? o->Find(key) : nullptr;
}

void JsonValue::Add(JsonValue value) {
  if (IsNull()) value_ = Array();
  if (auto* a = Get<Array>()) a->push_back(std::move(value));
}

}  // namespace Skarnvald
