#pragma once
// Small helpers shared by every subsystem: tests on JSON tokens and REST replies, the
// enumeration step, list copies, text search and vector projections. (The label set-up
// of the same family lives in its own header.)
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_table.h"
#include "engine/core/math.h"
#include "engine/data/json.h"

namespace Skarnvald::ExtensionMethods {

// Present and not the JSON null (an empty string, 0 and false count as present).
inline bool NotNull(const engine::Json& token) { return token.NotNull(); }

// A REST reply with "data" and without a (non-null) "error".
inline bool DataNotNullOrError(const engine::Json& reply) { return NotNull(reply["data"]) && !NotNull(reply["error"]); }

inline bool HasError(const engine::Json& reply) { return NotNull(reply["error"]); }

inline engine::Json GetDataToken(const engine::Json& reply) { return reply["data"]; }

// A copy of each element, through the element's own Clone() when it has one.
template <typename T>
std::vector<T> Clone(const std::vector<T>& list) {
  std::vector<T> out;
  out.reserve(list.size());
  for (const T& item : list) {
    if constexpr (requires {
                    { item.Clone() } -> std::convertible_to<T>;
                  }) {
      out.push_back(item.Clone());
    } else {
      out.push_back(item);
    }
  }
  return out;
}

// The next declared value in ascending numeric order; after the largest the smallest.
template <engine::NamedEnum E>
E Next(E value) {
  return engine::EnumNext(value);
}

enum class StringComparison { Ordinal = 0, OrdinalIgnoreCase = 1 };

// `toCheck` occurs in `source` (the empty text occurs everywhere). Ignoring case uses
// Unicode case rules.
bool Contains(std::string_view source, std::string_view toCheck, StringComparison comparison);

inline engine::Vector2 ToXY(const engine::Vector3& v) { return {v.x, v.y}; }
// The ground-plane position.
inline engine::Vector2 ToXZ(const engine::Vector3& v) { return {v.x, v.z}; }

}  // namespace Skarnvald::ExtensionMethods
