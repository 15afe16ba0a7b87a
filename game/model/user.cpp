/*
 * Reads a user record field by field into a default User, so a missing or null field keeps its
 * default.
 */
#include "game/model/user.h"

namespace Skarnvald {

User User::UserFromToken(const engine::Json& token) {
  User u;
  // Anything but an object yields a default user, not an error, so the caller cannot tell the two
  // apart by the return alone.
  if (!token.IsObject()) return u;
  if (auto v = token["id"]; v.NotNull()) u.ID = v.GetString();
  if (auto v = token["name"]; v.NotNull()) u.Name = v.GetString();
  if (auto v = token["language"]; v.NotNull()) u.Language = v.GetString();
  if (auto v = token["language_unity"]; v.NotNull()) u.LocalizationLanguage = v.GetString();
  if (auto v = token["facebook_id"]; v.NotNull()) u.facebookID = v.GetString();
  if (auto v = token["firebase_id"]; v.NotNull()) u.firebaseID = v.GetString();
  if (auto v = token["created"]; v.NotNull()) u.UserCreated = v.GetInt64();
  if (auto v = token["created_date"]; v.NotNull()) u.UserCreatedDate = v.GetString();
  // The nested value goes whole to the rank's own reader.
  if (auto v = token["rank"]; v.NotNull()) u.Rank = Skarnvald::Rank::RankFromToken(v);
  if (auto v = token["achievement_score"]; v.NotNull()) u.AchievementScore = v.GetInt();
  return u;
}

}  // namespace Skarnvald
