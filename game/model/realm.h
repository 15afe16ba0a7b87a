#pragma once
// The battlefield setting of a match, from the "realm" of the "enter" message.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"

namespace Skarnvald {

class Realm {
 public:
  enum class RealmType { NONE = 0, OSTREL = 1 };

  std::string TypeID;  // the realm name as sent; empty when none was sent
  RealmType Type = RealmType::NONE;

  Realm Clone() const { return *this; }

  // Exact comparison; NONE for anything but "ostrel".
  static RealmType GetRealmTypeFromID(std::string_view text);

  static Realm RealmFromToken(const engine::Json& token);
  // Elements that are null, empty or not objects are skipped.
  static std::vector<Realm> RealmsFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
