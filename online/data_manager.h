#pragma once
// The session store: who is signed in and what the session has learnt. Memory only,
// except the selected captain and the tutorial flag, which live in the preferences.
// A static holder; nothing creates instances of it. Main loop only.
#include <cstdint>
#include <string>

#include "battle/rank.h"
#include "battle/user.h"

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

  // Forgets the whole session (tests; nothing in the game clears it).
  static void Reset();
};

}  // namespace Skarnvald
