#pragma once
// The session store: who is signed in and what the session has learnt. Memory only,
// except the selected captain and the tutorial flag, which live in the preferences.
// A static holder; nothing creates instances of it. Main loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/model/captain.h"
#include "game/model/post_match_data.h"
#include "game/model/rank.h"
#include "game/model/user.h"
#include "online/i_lobby_captain_sink.h"

namespace Skarnvald {

class DataManager {
 public:
  DataManager() = delete;

  // The signed-in player; an empty user until the first connect.
  static Skarnvald::User& User();
  static void User(Skarnvald::User user);
  static const std::string& UserID();
  static Skarnvald::Rank& UserRank();
  static void UserRank(const Skarnvald::Rank& rank);

  static std::int64_t Credits();
  static void Credits(std::int64_t credits);

  // Creation time of the user in seconds since the epoch.
  static std::int64_t CreatedDate();
  static void CreatedDate(std::int64_t seconds);
  // The connect's write: only the first connect of the run sets it.
  static void SetCreatedDateOnConnect(std::int64_t seconds);

  static const std::string& Language();
  static void Language(std::string language);

  // The server-issued token of the session. Setting it registers it with the log's
  // redactor so it never shows in a log line.
  static const std::string& APIToken();
  static void APIToken(std::string token);

  static bool BuildWithForcedToken();
  static void BuildWithForcedToken(bool forced);

  // The standings of the last finished match; null before the first.
  static std::shared_ptr<PostMatchData> LatestPostMatchData();
  static void LatestPostMatchData(std::shared_ptr<PostMatchData> data);

  static constexpr const char* PREFS_SELECTED_CAPTAIN_ID = "SelectedCaptainID";
  static constexpr const char* PREFS_TUTORIAL_COMPLETED = "TutorialCompleted";
  static constexpr const char* DEFAULT_CAPTAIN_ID = "lord_vaelorin_on_skarreth";

  // The selected captain's text id, from the preferences on first read (the starter
  // captain when none was stored).
  static const std::string& SelectedCaptainID();
  // Stores a changed id; tells the current lobby either way. An empty id is refused.
  static void SelectedCaptainID(const std::string& id);
  static Captain::CaptainType SelectedCaptainType();
  // Selects the catalogue captain of `type`; nothing when the catalogue lacks it.
  static void SetSelectedCaptain(Captain::CaptainType type);

  static bool TutorialIsCompleted();
  // Leaves tutorial mode and stores the flag; callers only ever mark it completed.
  static void TutorialIsCompleted(bool completed);

  // Filled by the game manager: leaves tutorial mode.

  struct Facebook {
    static const std::string& ID();
    static void ID(std::string id);
    static const std::string& Token();  // access token, memory only
    static void Token(std::string token);
    static bool IsConnected() { return !ID().empty(); }
    static bool IsLoggedIn() { return !Token().empty(); }
  };

  struct Firebase {
    static const std::string& Token();
    static void Token(std::string token);
    static const std::string& ID();
    static void ID(std::string id);  // logs "SET FIREBASE ID"
  };

  // Forgets the whole session and the cached captain id; the hooks and the
  // preferences stay (tests; nothing in the game clears it).
  static void Reset();
};

}  // namespace Skarnvald
