#pragma once
// The alliance a unit, faction or captain fights for.
#include <string_view>

namespace Skarnvald {

class Alliance {
 public:
  enum class Type { NONE = 0, ORDER = 1, CHAOS = 2, DEATH = 3, DESTRUCTION = 4 };

  // The server's texts, compared exactly ("order", "chaos", "death", "destruction");
  // anything else is NONE.
  static Type GetTypeFromString(std::string_view text);
  // The server's text of a type; "" for NONE and undeclared values.
  static std::string_view GetString(Type type);
  // The declared name ("ORDER"); "" for undeclared values.
  static std::string_view GetName(Type type);
};

}  // namespace Skarnvald
