#pragma once
// The REST server's paths below the base address. How each is sent, what goes with it
// and what is read from its reply belongs to its caller.
namespace Skarnvald {

struct APIPaths {
  static constexpr const char* AUTH_GENERATE_TOKEN = "auth/generate-token";  // POST
  static constexpr const char* AUTH_CONNECT = "auth/connect";                // GET, once
  static constexpr const char* AUTH_CREATE_USER = "auth/create-user";        // POST "name" (+ provider)
  static constexpr const char* AUTH_GET_USER_FROM_EXTERNAL_LOGIN = "auth/get-user-from-external-login";
  static constexpr const char* USER_CONNECT_TO_EXTERNAL_LOGIN = "user/connect-user-to-external-login";
  static constexpr const char* SETTINGS_SET_NAME = "settings/set-name";  // POST "name"
  static constexpr const char* USER_GET_STATUS = "user/get-status";      // POST
  static constexpr const char* USER_RESUME = "user/resume";              // POST "ignore", "type"
  static constexpr const char* USER_GET_CAPTAINS = "user/get-captains";  // POST version fields, "platform"
  static constexpr const char* USER_REPORT_ERROR = "user/report-error";  // POST "description", "report"
  static constexpr const char* ACHIEVEMENT_GET_ACHIEVEMENTS = "achievement/get-achievements";
  static constexpr const char* FEATURED_SET_ACHIEVEMENT = "featured/set-achievement";  // POST "achievement", "slot"
  static constexpr const char* PUBLIC_GET_UNITS = "public/get-units";                  // POST version fields
  static constexpr const char* PUBLIC_LOG_ERROR = "public/log-error";                  // POST, silent
  static constexpr const char* PUBLIC_GET_FACEBOOK_USER = "public/get-facebook-user";  // POST "facebook_token", once
  static constexpr const char* PUBLIC_SEND_DELTA_EVENT = "public/send-delta-event";    // JSON by PUT, silent
  static constexpr const char* DELTA_DNA_REQUEST_ENGAGEMENT = "delta-dna/request-engagement";  // POST, silent
  static constexpr const char* MATCH_WHICH_LOBBY = "match/which-lobby";                        // POST "version_major"
  static constexpr const char* TUTORIAL_RUN_BATTLE = "tutorial/run-battle";            // POST "units1", "units2", ids
  static constexpr const char* TEST_RUN_MATCHUP = "test/run-matchup";                  // as tutorial/run-battle
  static constexpr const char* TUTORIAL_FINISH_TUTORIAL = "tutorial/finish-tutorial";  // POST, silent
};

}  // namespace Skarnvald
