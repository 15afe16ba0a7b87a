#include "online/data_manager.h"

#include <utility>

#include "app/util.h"
#include "engine/log.h"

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
};

Session& S() {
  static Session session;
  return session;
}

void Redact(const std::string& secret) {
  if (!secret.empty()) engine::Log::AddSecret(secret);
}

}  // namespace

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
  if (S().createdDate == 0) S().createdDate = seconds;
}

const std::string& DataManager::Language() { return S().language; }
void DataManager::Language(std::string language) { S().language = std::move(language); }

const std::string& DataManager::APIToken() { return S().apiToken; }
void DataManager::APIToken(std::string token) {
  Redact(token);
  S().apiToken = std::move(token);
}

bool DataManager::BuildWithForcedToken() { return S().buildWithForcedToken; }
void DataManager::BuildWithForcedToken(bool forced) { S().buildWithForcedToken = forced; }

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

void DataManager::Reset() { S() = Session(); }

}  // namespace Skarnvald
