#pragma once
// The front of parties and matchmaking: asks "match/which-lobby" for the lobby server,
// reloads the catalogue when the server's content version differs from the client's,
// opens a lobby service over the lobby socket, passes the lobby commands on, and handles
// one received lobby message per frame (updates become the current lobby, "lobby-ready"
// a found match, error texts are passed on). Main loop only.
//
// Unlike the bare protocol, a failed look-up or catalogue reload is reported through
// the caller's failure callback, and a server address that would carry the API token
// anywhere but to a plain host and path is refused.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/connection_settings.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "lobby/i_lobby_service.h"
#include "lobby/lobby.h"
#include "lobby/lobby_message.h"
#include "lobby/lobby_ws_connection.h"
#include "online/i_lobby_captain_sink.h"
#include "online/server_info.h"

namespace Skarnvald {

class LobbyManager : public engine::Component, public ILobbyService, public ILobbyCaptainSink {
 public:
  static constexpr const char* API_WHICH_LOBBY = "match/which-lobby";

  using CompleteHandler = std::function<void(ConnectionSettings& settings)>;
  using FailHandler = std::function<void(const std::string& error)>;

  LobbyManager();
  ~LobbyManager() override;

  // The lobby manager of the run (the first one made), or null.
  static LobbyManager* Instance();

  engine::Event<const Skarnvald::Lobby&> OnLobbyUpdated;
  engine::Event<const LobbyMessage&> OnMatchFound;
  engine::Event<const std::string&> OnErrorMessage;
  // The lobby socket dropped while the lobby was queued: the server forgot the queue, so
  // the current lobby is no longer queued and the player is told (OnErrorMessage, with
  // QUEUE_LOST_MESSAGE). A play dialog returns to its idle state.
  engine::Event<> OnQueueLost;
  static constexpr const char* QUEUE_LOST_MESSAGE = "Connection to the lobby lost. Press Play to search again.";

  std::string MatchID;
  bool LobbyIsactive = false;

  // The lobby of the last "lobby-update"; null when no lobby is open.
  const Skarnvald::Lobby* CurrentLobby() const { return currentLobby ? &*currentLobby : nullptr; }
  // Stores the lobby and raises OnLobbyUpdated when one is given.
  void CurrentLobby(std::optional<Skarnvald::Lobby> lobby);
  ILobbyService* Service() const { return service_.get(); }
  LobbyWSConnection* WSConnection() const { return wsConnection_; }

  // The look-up, then Create. OnFail runs when the look-up or the catalogue reload
  // fails or the server's address is refused.
  void GetLobbyAndCreate(ConnectionSettings& settings, FailHandler OnFail = {});
  // POST "match/which-lobby"; on a passing reply the content version check, then the
  // lobby address into `settings`, then OnComplete(settings). `settings` must outlive
  // the look-up (the battle manager's record does).
  void GetLobby(ConnectionSettings& settings, CompleteHandler OnComplete, FailHandler OnFail = {});
  // Reloads the catalogue when the server's version text differs from the client's
  // (an absent one counts as different), then OnComplete; OnFail when the reload
  // ended without a usable catalogue.
  void CheckVersioning(const ServerInfo& serverInfo, std::function<void()> OnComplete, FailHandler OnFail = {});

  // --- ILobbyService
  engine::ThreadSafeQueue<LobbyMessage>* IncomingMessages() override;
  LobbyWSConnection* Socket() override;
  void ChangeLeader(const std::string& userId) override;
  void ChangeQueueType(ConnectionSettings::Type type) override;
  // Opens a new service and sends "lobby-create" (the settings take the selected
  // captain).
  void Create(ConnectionSettings& settings) override;
  // The look-up, then a new service and "lobby-join" for settings.LobbyID.
  void Join(ConnectionSettings& settings) override;
  void Join(ConnectionSettings& settings, FailHandler OnFail);
  void Leave() override;
  void StartQueue() override;
  void StopQueue() override;
  void AcceptMatch() override;
  void DeclineMatch() override;
  void ChangeCaptain(const std::string& captainID, const std::string& userID) override;
  // Closes the service (the socket goes down) and forgets the current lobby;
  // OnLobbyUpdated is not raised.
  void Close() override;

  // --- ILobbyCaptainSink
  bool HasCurrentLobby() const override { return currentLobby.has_value(); }

  // Marks the current lobby's match found, keeps the match id, raises OnMatchFound.
  void ConnectToMatch(const LobbyMessage& message);

  // How the catalogue is reloaded on a version mismatch: the callback gets true when a
  // usable catalogue came back. Defaults to the army manager's catalogue request.
  std::function<void(std::function<void(bool ok)>)> ReloadCatalogue;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenService(const std::string& lobbyURL);
  void HandleMessage(LobbyMessage message);
  void OnSocketDropped();

  std::optional<Skarnvald::Lobby> currentLobby;
  std::unique_ptr<ILobbyService> service_;
  LobbyWSConnection* wsConnection_ = nullptr;
  engine::EventHandle disconnectHandle_ = 0;
  // Set on the socket's thread when the socket dropped without being asked to close.
  std::shared_ptr<std::atomic<bool>> socketDropped_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Skarnvald
