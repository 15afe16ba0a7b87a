#pragma once
// The lobby operations: the socket service of an open lobby implements them over the
// lobby socket, the lobby manager as the front that the dialogs call.
#include <string>

#include "battle/connection_settings.h"
#include "engine/core/thread_safe_queue.h"
#include "lobby/lobby_message.h"

namespace engine {
class WebSocket;
}

namespace Skarnvald {

class LobbyWSConnection;

class ILobbyService {
 public:
  virtual ~ILobbyService() = default;

  // Messages received and not yet handled (filled on the socket's thread); null when
  // there is no open lobby.
  virtual engine::ThreadSafeQueue<LobbyMessage>* IncomingMessages() = 0;
  // The lobby socket's connection; null when there is none.
  virtual LobbyWSConnection* Socket() = 0;
  virtual void ChangeLeader(const std::string& userId) = 0;
  virtual void ChangeQueueType(ConnectionSettings::Type type) = 0;
  virtual void Create(ConnectionSettings& settings) = 0;
  virtual void Join(ConnectionSettings& settings) = 0;
  virtual void Leave() = 0;
  virtual void StartQueue() = 0;
  virtual void StopQueue() = 0;
  virtual void AcceptMatch() = 0;
  virtual void DeclineMatch() = 0;
  virtual void ChangeCaptain(const std::string& captainId, const std::string& userId) = 0;
  virtual void Close() = 0;
};

}  // namespace Skarnvald
