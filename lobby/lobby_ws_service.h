#pragma once
// The lobby protocol over the lobby socket, for one lobby: writes the ten commands as
// compact JSON text frames keyed "cmd", and turns received frames into lobby messages
// in a thread-safe queue that the lobby manager empties on the main loop.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/model/json_value.h"
#include "lobby/i_lobby_service.h"
#include "lobby/lobby.h"
#include "lobby/lobby_ws_connection.h"

namespace Skarnvald {

class LobbyWSService : public ILobbyService {
 public:
  using MessageQueue = engine::ThreadSafeQueue<LobbyMessage>;
  // The lobby the commands are about (the lobby manager's current one); null when
  // there is none.
  using CurrentLobbySource = std::function<const Skarnvald::Lobby*()>;

  LobbyWSService(LobbyWSConnection& connection, CurrentLobbySource currentLobby);
  ~LobbyWSService() override;
  LobbyWSService(const LobbyWSService&) = delete;
  LobbyWSService& operator=(const LobbyWSService&) = delete;

  MessageQueue* IncomingMessages() override { return incoming_.get(); }
  LobbyWSConnection* Socket() override { return &connection_; }

  void ChangeLeader(const std::string& userId) override;
  void ChangeQueueType(ConnectionSettings::Type type) override;
  void Create(ConnectionSettings& settings) override;
  void Join(ConnectionSettings& settings) override;
  void Leave() override;
  void StartQueue() override;
  void StopQueue() override;
  void AcceptMatch() override;
  void DeclineMatch() override;
  void ChangeCaptain(const std::string& captainId, const std::string& userId) override;
  // Takes the socket down (the queued commands go with it).
  void Close() override;

  // The reader of received frames: kept messages go into `queue`; anything else is
  // dropped with a log line. Runs on the socket's thread.
  static void ReadMessage(const std::string& text, MessageQueue& queue);

 private:
  // Sends the command unless it needs the current lobby and there is none.
  void SendForLobby(const char* cmd, std::function<void(JsonObject&, const Skarnvald::Lobby&)> members);
  void SendCommand(const JsonObject& command);

  LobbyWSConnection& connection_;
  CurrentLobbySource currentLobby_;
  // Shared with the socket-thread handler, which may outlive this service by one call.
  std::shared_ptr<MessageQueue> incoming_;
  engine::EventHandle messageHandle_ = 0;  // of the connection's thread-safe event
};

}  // namespace Skarnvald
