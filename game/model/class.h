#pragma once
// The unit classes. A unit has one or two.
#include <string_view>

namespace Skarnvald {

class Class {
 public:
  enum class Type {
    NONE = 0,
    ASSASSIN = 1,
    BERZERKER = 2,
    DEATH_WARDEN = 3,
    FIGHTER = 4,
    GENERAL = 5,
    GUARD = 6,
    HUNTER = 7,
    PRIEST = 8,
    SHAMAN = 9,
    SWARM = 10,
    DRUMBELLOW = 11,
    WARLOCK = 12,
    WIZARD = 13,
  };

  // Exact (case-sensitive) match of the server's text ("death_warden"); NONE otherwise.
  static Type GetTypeFromString(std::string_view text);
  // The server's text; "" for NONE and undeclared values.
  static std::string_view GetString(Type type);
  // The declared name ("DEATH_WARDEN"); "" when undeclared.
  static std::string_view GetName(Type type);
};

}  // namespace Skarnvald
