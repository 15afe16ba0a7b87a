#pragma once
// Achievement art configuration. For now it holds the mapping from the server's
// achievement ids to achievement kinds; the art and categories come with the
// achievements pages.
#include <string_view>

#include "battle/types/achievement_type.h"

namespace Skarnvald {

class AchievementConfig {
 public:
  // Exact, case-sensitive match of the server's id; anything else is NONE.
  static AchievementType GetTypeFromString(std::string_view text);
};

}  // namespace Skarnvald
