#pragma once
// The signed-in player's profile as the connect call returns it.
#include <cstdint>
#include <string>

#include "engine/data/json.h"
#include "game/model/rank.h"

namespace Skarnvald {

class User {
 public:
  std::string ID;
  std::string Name;
  std::string Language;
  std::string LocalizationLanguage;
  std::string facebookID;
  std::string firebaseID;
  std::int64_t UserCreated = 0;
  std::string UserCreatedDate;
  Skarnvald::Rank Rank;
  int AchievementScore = 0;

  // Keys absent or null keep their defaults.
  static User UserFromToken(const engine::Json& token);
};

}  // namespace Skarnvald
