#pragma once
// The thirteen factions units and captains belong to.
#include <string_view>

#include "game/model/alliance.h"

namespace Skarnvald {

class Faction {
 public:
  enum class Type {
    NONE = 0,
    GRAVHORN = 1,
    MORVESSA = 2,
    CINDERVOLKS = 3,
    MARAVESH_UNDERSAL = 4,
    BRASSHOLTS = 5,
    DRAGGOTH = 6,
    VRASMOTH = 7,
    ZOLCARI = 8,
    KREVVIN = 9,
    VESSALINE = 10,
    HALVAREN_ETERNALS = 11,
    FERROWYN = 12,
    ULVEXIS = 13,
  };

  // Exact (case-sensitive) match of the server's text; NONE otherwise.
  static Type GetTypeFromString(std::string_view text);
  // Every faction is order or chaos; NONE outside 1-13.
  static Alliance::Type GetAlliance(Type faction);
  // The server's text ("gravhorn"); "" for NONE and undeclared values.
  static std::string_view GetString(Type type);
  // The declared name ("GRAVHORN"), shown as text on the unit sheet; "" when undeclared.
  static std::string_view GetName(Type type);
};

}  // namespace Skarnvald
