/*
 * Takes a party from the server look-up to a found match. A look-up posts to the REST API, passes
 * the version check and writes the address into the caller's settings; only then is a service
 * opened on the one socket connection. Received messages wait in the service's queue until Update
 * takes them, one per frame. The disconnect listener only sets an atomic flag, so lobby state
 * changes stay on the main loop.
 */
#include "lobby/lobby_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"
#include "game/settings/config.h"
#include "lobby/lobby_ws_service.h"
#include "online/api_call_manager.h"
#include "online/army_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

// Set by the first manager made and cleared when that one is destroyed; another manager alive at
// that moment does not take its place.
LobbyManager* g_instance = nullptr;

void Fail(const LobbyManager::FailHandler& OnFail, const std::string& error) {
  engine::Log::Error("LobbyManager | " + error);
  if (OnFail) OnFail(error);
}

// A text error is returned as it is, any other non-null error as its JSON text. With no error at
// all, the reply failed because "data" was missing.
std::string ReplyError(const engine::Json& reply) {
  const engine::Json error = reply["error"];
  if (error.IsString()) return error.GetString();
  if (error.NotNull()) return error.ToString();
  return "the reply has no data";
}

}  // namespace

LobbyManager::LobbyManager() {
  if (!g_instance) g_instance = this;
  // Every path must end in done(), because the look-up waits for it: without an army manager the
  // answer is false at once, which leads to OnFail.
  ReloadCatalogue = [](std::function<void(bool)> done) {
    ArmyManager* army = ArmyManager::Instance();
    if (!army) {
      done(false);
      return;
    }
    army->APIGetUnitsAndContentVersion(
        [done](ArmyManager::CatalogueOutcome outcome) { done(outcome == ArmyManager::CatalogueOutcome::SUCCESS); });
  };
}

LobbyManager::~LobbyManager() {
  if (g_instance == this) g_instance = nullptr;
}

LobbyManager* LobbyManager::Instance() { return g_instance; }

void LobbyManager::Awake() {
  wsConnection_ = node()->GetComponent<LobbyWSConnection>();
  if (!wsConnection_) wsConnection_ = node()->AddComponent<LobbyWSConnection>();
  // Runs on the socket's thread: only a flag for the main loop. A close that was asked
  // for forbids retries first, so it does not count as a drop.
  LobbyWSConnection* connection = wsConnection_;
  // The handler holds its own share of the flag, so the flag stays valid even if a call comes
  // late.
  disconnectHandle_ = wsConnection_->OnDisconnected.Add([connection, dropped = socketDropped_] {
    if (connection->AllowReconnect()) *dropped = true;
  });
}

void LobbyManager::OnDestroy() {
  // The listener goes first, so a disconnect raised while the service is torn down no longer sets
  // the flag.
  if (wsConnection_) wsConnection_->OnDisconnected.Remove(disconnectHandle_);
  service_.reset();
}

void LobbyManager::OnSocketDropped() {
  // A drop matters only during a search: without a lobby, outside the queue or after a found match
  // there is no search to lose.
  if (!currentLobby || !currentLobby->IsQueued || currentLobby->MatchFound) return;
  engine::Log::Warning("LobbyManager | the lobby socket dropped while queued for lobby '" + currentLobby->Id +
                       "': the search stopped");
  // Cleared before the events, so a listener that reads CurrentLobby() already sees the lobby out
  // of the queue.
  currentLobby->IsQueued = false;
  OnQueueLost.Invoke();
  OnErrorMessage.Invoke(std::string(QUEUE_LOST_MESSAGE));
}

void LobbyManager::CurrentLobby(std::optional<Skarnvald::Lobby> lobby) {
  currentLobby = std::move(lobby);
  if (currentLobby) OnLobbyUpdated.Invoke(*currentLobby);
}

void LobbyManager::GetLobbyAndCreate(ConnectionSettings& settings, FailHandler OnFail) {
  GetLobby(
      settings, [this](ConnectionSettings& s) { Create(s); }, std::move(OnFail));
}

void LobbyManager::GetLobby(ConnectionSettings& settings, CompleteHandler OnComplete, FailHandler OnFail) {
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    Fail(OnFail, "no REST client to ask for a lobby server");
    return;
  }
  auto onSuccess = [this, &settings, OnComplete, OnFail](const engine::Json& reply) {
    const engine::Json data = reply["data"];
    // An error wins over data: a reply that carries both still ends in OnFail.
    if (!data.NotNull() || reply["error"].NotNull()) {
      Fail(OnFail, "no lobby server: " + ReplyError(reply));
      return;
    }
    const ServerInfo serverInfo = ServerInfo::ServerInfoFromToken(data);
    CheckVersioning(
        serverInfo,
        [&settings, serverInfo, OnComplete, OnFail] {
          const std::string url = ConnectionSettings::GetURLFromServerInfo(serverInfo);
          if (url.empty()) {
            Fail(OnFail, "the lobby server's address was refused");
            return;
          }
          // Written only after the version check and the address check, so a failed look-up leaves
          // the caller's previous address as it was.
          settings.LobbyURL = url;
          if (OnComplete) OnComplete(settings);
        },
        OnFail);
  };
  auto onFail = [OnFail](const std::string& error) { Fail(OnFail, "lobby server look-up failed: " + error); };
  api->Post(FieldMap{{"version_major", std::to_string(Config::CONTENT_INFO_VERSION_MAJOR)}}, API_WHICH_LOBBY,
            APICallManager::SuccessHandler(this, std::move(onSuccess)),
            APICallManager::FailHandler(this, std::move(onFail)));
}

void LobbyManager::CheckVersioning(const ServerInfo& serverInfo, std::function<void()> OnComplete, FailHandler OnFail) {
  // Equal texts go straight on, such as "1.17" on both sides; "1.19" against "1.17" takes the
  // reload first.
  if (!serverInfo.Version.empty() && serverInfo.Version == Config::GetContentInfoVersionString()) {
    if (OnComplete) OnComplete();
    return;
  }
  Util::LogWithColor(Util::DebugColor::WHITE,
                     "Content version differs from the lobby server's:", Config::GetContentInfoVersionString(),
                     serverInfo.Version);
  if (!ReloadCatalogue) {
    Fail(OnFail, "no catalogue to reload");
    return;
  }
  // The reload can answer after this manager is gone. Then neither callback runs, since OnComplete
  // may lead back into the manager.
  engine::Weak<LobbyManager> self(this);
  ReloadCatalogue([self, OnComplete, OnFail](bool ok) {
    if (!self.IsAlive()) return;
    if (!ok) {
      Fail(OnFail, "the catalogue reload failed");
      return;
    }
    // The versions are not compared again: the server decides what it accepts.
    if (OnComplete) OnComplete();
  });
}

void LobbyManager::OpenService(const std::string& lobbyURL) {
  // Old and new service use the same connection, so the old one is closed before the address
  // changes. The assignment below destroys it only after the new one is built.
  if (service_) service_->Close();
  currentLobby.reset();
  wsConnection_->SetLobbyURL(lobbyURL);
  // The service gets a getter instead of a copy, so it reads the lobby as it stands when it asks.
  service_ = std::make_unique<LobbyWSService>(*wsConnection_, [this]() { return CurrentLobby(); });
  LobbyIsactive = true;
}

void LobbyManager::Create(ConnectionSettings& settings) {
  OpenService(settings.LobbyURL);
  // Read after the look-up, so a captain picked while the request was running still counts.
  settings.CaptainID = DataManager::SelectedCaptainID();
  service_->Create(settings);
}

void LobbyManager::Join(ConnectionSettings& settings) { Join(settings, {}); }

void LobbyManager::Join(ConnectionSettings& settings, FailHandler OnFail) {
  // The service is opened in the success callback only, so a failed look-up leaves a lobby that is
  // already open untouched.
  GetLobby(
      settings,
      [this](ConnectionSettings& s) {
        OpenService(s.LobbyURL);
        service_->Join(s);
      },
      std::move(OnFail));
}

engine::ThreadSafeQueue<LobbyMessage>* LobbyManager::IncomingMessages() {
  return service_ ? service_->IncomingMessages() : nullptr;
}

LobbyWSConnection* LobbyManager::Socket() { return service_ ? service_->Socket() : nullptr; }

void LobbyManager::ChangeLeader(const std::string& userId) {
  if (service_) service_->ChangeLeader(userId);
}
void LobbyManager::ChangeQueueType(ConnectionSettings::Type type) {
  if (service_) service_->ChangeQueueType(type);
}
void LobbyManager::Leave() {
  if (service_) service_->Leave();
}
void LobbyManager::StartQueue() {
  if (service_) service_->StartQueue();
}
void LobbyManager::StopQueue() {
  if (service_) service_->StopQueue();
}
void LobbyManager::AcceptMatch() {
  if (service_) service_->AcceptMatch();
}
void LobbyManager::DeclineMatch() {
  if (service_) service_->DeclineMatch();
}
void LobbyManager::ChangeCaptain(const std::string& captainID, const std::string& userID) {
  if (service_) service_->ChangeCaptain(captainID, userID);
}

void LobbyManager::Close() {
  LobbyIsactive = false;
  if (service_) {
    // The current lobby is still set here, so the service's getter can answer while it closes.
    service_->Close();
    service_.reset();
  }
  currentLobby.reset();
}

void LobbyManager::ConnectToMatch(const LobbyMessage& message) {
  // Set before the event, so a socket drop during the hand-off is not taken for a lost queue.
  if (currentLobby) currentLobby->MatchFound = true;
  MatchID = message.matchId;
  OnMatchFound.Invoke(message);
}

void LobbyManager::Update() {
  // Reads and clears the flag in one step: a drop is handled once, and one that comes just after
  // is kept for the next frame.
  if (socketDropped_->exchange(false)) OnSocketDropped();
  if (!service_ || !LobbyIsactive) return;
  auto* queue = service_->IncomingMessages();
  if (!queue) return;
  // The message is moved out of the queue before it is handled, so a listener may call Close() and
  // destroy the service meanwhile.
  if (auto message = queue->TryPop()) HandleMessage(std::move(*message));
}

void LobbyManager::HandleMessage(LobbyMessage message) {
  switch (message.Action()) {
    case LobbyMessage::ActionTypes::UPDATE: CurrentLobby(message.lobby); break;
    case LobbyMessage::ActionTypes::LOBBY_READY:
      if (!message.serverInfo || !ServerInfo::IsValidDomain(message.serverInfo->Domain) ||
          !ServerInfo::IsValidPathPattern(message.serverInfo->Path)) {
        // Nothing safe to connect to: the player hears of it instead of waiting forever.
        engine::Log::Error("LobbyManager | \"lobby-ready\" without a usable \"server\" for match '" + message.matchId +
                           "'");
        OnErrorMessage.Invoke(std::string("The match server could not be reached."));
        break;
      }
      ConnectToMatch(message);
      break;
    // Other actions change no state here, but their error text is still passed on below.
    default: break;
  }
  // Independent of the action: an update with "err" raises both OnLobbyUpdated and OnErrorMessage,
  // in that order.
  if (!message.err.empty()) OnErrorMessage.Invoke(message.err);
}

}  // namespace Skarnvald
