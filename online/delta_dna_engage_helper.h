#pragma once
// Engagement requests of the deltaDNA analytics, which the client reaches only through
// the game's REST API ("delta-dna/request-engagement"). Each decision point counts its
// requests for the run ("dp_count" 1, 2, 3, ...). Silent calls; nothing reaches the player.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/data/json.h"
#include "game/model/json_value.h"

namespace Skarnvald {

class DeltaDNAEngageHelper {
 public:
  struct DecisionPoints {
    static constexpr const char* APP_START = "appStart";
    static constexpr const char* MAIN_MENU = "mainMenu";
    static constexpr const char* SHOP_OPEN = "shopOpen";
    static constexpr const char* MATCH_END = "matchEnd";
    static constexpr const char* MATCH_WON = "matchWon";
    static constexpr const char* MATCH_LOST = "matchLost";
    static constexpr const char* TUTORIAL_END = "tutorialEnd";
    static constexpr const char* LEVEL_UP = "levelUp";
    static constexpr const char* RANK_UP = "rankUp";
    static constexpr const char* ACHIEVEMENT = "achievement";
    static constexpr const char* BATTLE_PASS = "battlePass";
    static constexpr const char* APP_RATING = "appRating";
  };

  static constexpr const char* API_REQUEST_ENGAGEMENT = "delta-dna/request-engagement";

  using Completed = std::function<void(const engine::Json& engagement)>;

  static void Engage(const std::string& decisionPoint, Completed onCompleted);
  static void Engage(const std::string& decisionPoint, const std::optional<JsonObject>& parameters,
                     Completed onCompleted);
  static void CheckEngagement(const std::string& decisionPoint, const engine::Json& engagement);
  static void PopAppRating() {}
  static void CheckDaysAndOpen(std::int64_t, std::int32_t) {}

  static std::map<std::string, std::int32_t>& engageCounts();
};

}  // namespace Skarnvald
