/*
 * Holds the session's user, tokens and counters in one static Session that the static getters and
 * setters share. The selected captain and the tutorial flag also live in the preferences, which
 * are saved at once when they change. API, Facebook and Firebase tokens are registered with the
 * log as secrets before they are stored. Changes that concern others are passed on through
 * engine::Links when a receiver is registered, and Reset replaces the whole session.
 */
#include "online/data_manager.h"

#include <utility>

#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/helpers/prefs_bool.h"
#include "game/helpers/util.h"
#include "online/army_manager.h"
#include "online/i_session_host.h"

namespace Skarnvald {

namespace {

struct Session {
  Skarnvald::User user;
  std::int64_t credits = 0;
  std::int64_t createdDate = 0;
  std::string language;
  std::string apiToken;
  bool buildWithForcedToken = false;
  std::string facebookID;
  std::string facebookToken;
  std::string firebaseToken;
  std::string firebaseID;
  std::shared_ptr<PostMatchData> latestPostMatchData;
  std::string selectedCaptainID;  // cache of the preference
};

void SavePrefs() {
  // Rare writes that must survive a crash: write through at once.
  engine::Prefs::Default().Save();
}

// The session is created at first use, so code that runs during static initialisation can already
// call the getters.
Session& S() {
  static Session session;
  return session;
}

void Redact(const std::string& secret) {
  // Clearing a token passes an empty string, which names no secret and is not registered.
  if (!secret.empty()) engine::Log::AddSecret(secret);
}

}  // namespace

// Returns a reference into the session, so changes made through it are stored without calling the
// setter.
Skarnvald::User& DataManager::User() { return S().user; }
void DataManager::User(Skarnvald::User user) { S().user = std::move(user); }
const std::string& DataManager::UserID() { return S().user.ID; }
Skarnvald::Rank& DataManager::UserRank() { return S().user.Rank; }
void DataManager::UserRank(const Skarnvald::Rank& rank) { S().user.Rank = rank; }

std::int64_t DataManager::Credits() { return S().credits; }
void DataManager::Credits(std::int64_t credits) { S().credits = credits; }

std::int64_t DataManager::CreatedDate() { return S().createdDate; }
void DataManager::CreatedDate(std::int64_t seconds) { S().createdDate = seconds; }
void DataManager::SetCreatedDateOnConnect(std::int64_t seconds) {
  // Zero means not yet known. The first connect sets the date and later ones leave it: after
  // 1700000000, a call with 1800000000 changes nothing.
  if (S().createdDate == 0) S().createdDate = seconds;
}

const std::string& DataManager::Language() { return S().language; }
void DataManager::Language(std::string language) { S().language = std::move(language); }

const std::string& DataManager::APIToken() { return S().apiToken; }
void DataManager::APIToken(std::string token) {
  // Must come before the move, which may leave the string empty and so nothing to register.
  Redact(token);
  S().apiToken = std::move(token);
}

bool DataManager::BuildWithForcedToken() { return S().buildWithForcedToken; }
void DataManager::BuildWithForcedToken(bool forced) { S().buildWithForcedToken = forced; }

std::shared_ptr<PostMatchData> DataManager::LatestPostMatchData() { return S().latestPostMatchData; }
void DataManager::LatestPostMatchData(std::shared_ptr<PostMatchData> data) {
  S().latestPostMatchData = std::move(data);
}

const std::string& DataManager::SelectedCaptainID() {
  std::string& cached = S().selectedCaptainID;
  if (cached.empty()) {
    cached = engine::Prefs::Default().GetString(PREFS_SELECTED_CAPTAIN_ID, DEFAULT_CAPTAIN_ID);
    // The preference may exist but hold an empty string, and then the default given to GetString
    // does not apply.
    if (cached.empty()) cached = DEFAULT_CAPTAIN_ID;
  }
  return cached;
}

void DataManager::SelectedCaptainID(const std::string& id) {
  if (id.empty()) {
    engine::Log::Error("Refused to select a captain with an empty id");
    return;
  }
  // The getter fills the cache from the preferences first, so choosing the captain already in
  // effect writes nothing to disk.
  if (id != SelectedCaptainID()) {
    S().selectedCaptainID = id;
    engine::Prefs::Default().SetString(PREFS_SELECTED_CAPTAIN_ID, id);
    SavePrefs();
  }
  // Runs even when the id is unchanged, so a lobby entered after the choice can still be told of
  // it.
  if (ILobbyCaptainSink* sink = engine::Links::Get<ILobbyCaptainSink>(); sink && sink->HasCurrentLobby()) {
    sink->ChangeCaptain(id, UserID());
  }
}

Captain::CaptainType DataManager::SelectedCaptainType() { return Captain::GetTypeFromStringID(SelectedCaptainID()); }

void DataManager::SetSelectedCaptain(Captain::CaptainType type) {
  ArmyManager* army = ArmyManager::Instance();
  auto captain = army ? army->GetCaptainFromType(type) : nullptr;
  // With no army manager, an unknown type or a captain without an id, the current selection stays
  // as it is.
  if (!captain || captain->TypeStringID.empty()) return;
  SelectedCaptainID(captain->TypeStringID);
}

bool DataManager::TutorialIsCompleted() { return PrefsBool::GetBool(PREFS_TUTORIAL_COMPLETED); }

// Completion goes one way: the argument is not read, and each call marks the tutorial as
// completed.
void DataManager::TutorialIsCompleted(bool /*completed*/) {
  if (ISessionHost* host = engine::Links::Get<ISessionHost>()) host->CompleteTutorial();
  PrefsBool::SetBool(PREFS_TUTORIAL_COMPLETED, true);
  SavePrefs();
}

const std::string& DataManager::Facebook::ID() { return S().facebookID; }
void DataManager::Facebook::ID(std::string id) { S().facebookID = std::move(id); }
const std::string& DataManager::Facebook::Token() { return S().facebookToken; }
void DataManager::Facebook::Token(std::string token) {
  Redact(token);
  S().facebookToken = std::move(token);
}

const std::string& DataManager::Firebase::Token() { return S().firebaseToken; }
void DataManager::Firebase::Token(std::string token) {
  Redact(token);
  S().firebaseToken = std::move(token);
}
const std::string& DataManager::Firebase::ID() { return S().firebaseID; }
void DataManager::Firebase::ID(std::string id) {
  Util::Log(std::string_view("SET FIREBASE ID"), id);
  S().firebaseID = std::move(id);
}

// The preferences are not touched, so the captain is read from them again at the next query.
// References handed out earlier stay valid and show the fresh values.
void DataManager::Reset() { S() = Session(); }

// --- Rank against the stored rank (declared with the record in the data model)

bool Rank::HasRankChanged() const {
  // Compares only points and elo_rank. A new rank must be compared before it is stored with
  // UserRank, since afterwards the two are equal.
  const Rank& stored = DataManager::UserRank();
  return points != stored.points || elo_rank != stored.elo_rank;
}

}  // namespace Skarnvald
