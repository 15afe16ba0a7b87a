#pragma once
// Small tests the readers of the game data model share.
#include "engine/data/json.h"

namespace Skarnvald {

struct JsonToken {
  // A non-empty object or array: plural readers read such elements and skip nulls,
  // empty objects and plain values.
  static bool HasValues(const engine::Json& token) { return (token.IsObject() || token.IsArray()) && token.size() > 0; }
};

}  // namespace Skarnvald
