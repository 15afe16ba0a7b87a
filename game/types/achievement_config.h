#pragma once
// Achievement art configuration: the sprites of the achievement tiles (frame border and
// bar by tier, background by category, an icon per kind), the category (tab number) of
// each kind and the mapping from the server's achievement ids to achievement kinds.
//
// A plain value the achievement service owns; the sprites are content names and default
// to the placeholder art under content/sprites/achievements. Main loop only.
#include <map>
#include <string>
#include <string_view>

#include "game/types/achievement_type.h"

namespace Skarnvald {

class AchievementConfig {
 public:
  // Tab numbers of the achievements page; 0 is the overview and also "no tab".
  static constexpr int TAB_NONE = 0;
  static constexpr int TAB_MATCH = 1;
  static constexpr int TAB_ARMY = 2;
  static constexpr int TAB_PROFILE = 3;
  static constexpr int TAB_HIDDEN = 4;

  std::string frameBorderGold = "achievements/frame_gold";
  std::string frameBorderSilver = "achievements/frame_silver";
  std::string frameBorderCopper = "achievements/frame_copper";
  std::string frameBorderHidden = "achievements/frame_hidden";
  std::string frameBarGold = "achievements/bar_gold";
  std::string frameBarSilver = "achievements/bar_silver";
  std::string frameBarCopper = "achievements/bar_copper";
  std::string frameBarHidden = "achievements/bar_hidden";
  std::string backgroundMatch = "achievements/background_match";
  std::string backgroundArmy = "achievements/background_army";
  std::string backgroundProfile = "achievements/background_profile";
  std::string backgroundHidden = "achievements/background_hidden";
  // Icon sprites by field name ("iconBigSpender"); every field any kind names starts
  // with its placeholder sprite.
  std::map<std::string, std::string, std::less<>> icons;

  AchievementConfig();

  static int GetCatagoryFromType(AchievementType type);
  // Empty for a kind outside the four groups.
  std::string GetBackgroundFromType(AchievementType type) const;
  // By the achievement's tier level: 0 gold, 1 silver, anything else copper. (The data
  // model lies above this library, hence the template over the record.)
  template <typename AchievementRecord>
  const std::string& GetBorderFromType(const AchievementRecord& achievement) const {
    return BorderForTier(achievement.TierLevel);
  }
  template <typename AchievementRecord>
  const std::string& GetBarFromType(const AchievementRecord& achievement) const {
    return BarForTier(achievement.TierLevel);
  }
  const std::string& BorderForTier(int tierLevel) const;
  const std::string& BarForTier(int tierLevel) const;
  // Empty when the kind has no icon or its field holds no sprite.
  std::string GetIconFromType(AchievementType type) const;
  // The icon field a kind uses ("iconHunter" for both hunter kinds); empty for none.
  static std::string IconFieldName(AchievementType type);
  // The placeholder sprite of an icon field: "iconBigSpender" -> "achievements/icon_big_spender".
  static std::string PlaceholderIconSprite(std::string_view field);

  // Exact, case-sensitive match of the server's id; anything else is NONE.
  static AchievementType GetTypeFromString(std::string_view text);
};

}  // namespace Skarnvald
