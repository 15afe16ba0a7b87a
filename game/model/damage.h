#pragma once
// The kinds of damage a hit can deal.
#include <string_view>

namespace Skarnvald {

class Damage {
 public:
  enum class Type {
    NONE = 0,
    NORMAL = 1,
    RANGED = 2,
    PIERCING = 3,
    LIGHTNING = 4,
    FIRE = 5,
    ICE = 6,
    ACID = 7,
    MAGICAL = 8,
    TOXIC = 9,
    DRAIN = 10,
  };

  // Exact (case-sensitive) match of the server's text; "magic" is accepted beside
  // "magical". NONE otherwise.
  static Type GetTypeFromString(std::string_view text);
  // The server's text ("magical" for MAGICAL); "" for NONE and undeclared values.
  static std::string_view GetString(Type type);
  // The declared name ("MAGICAL"); "" when undeclared.
  static std::string_view GetName(Type type);
};

}  // namespace Skarnvald
