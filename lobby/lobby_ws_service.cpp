/*
 * Turns lobby actions into JSON commands on the lobby socket, and received frames into queued
 * messages. An action that concerns the current lobby goes through SendForLobby, which asks
 * currentLobby_ for the lobby at that moment, lets a lambda add the members and sends the result.
 * In the other direction the constructor hooks the connection's OnMessage to ReadMessage, which
 * fills incoming_. The connection must outlive the service, because the destructor still unhooks
 * from it.
 */
#include "lobby/lobby_ws_service.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "game/model/json_helper.h"
#include "online/data_manager.h"

namespace Skarnvald {

LobbyWSService::LobbyWSService(LobbyWSConnection& connection, CurrentLobbySource currentLobby)
    : connection_(connection), currentLobby_(std::move(currentLobby)), incoming_(std::make_shared<MessageQueue>()) {
  // The handler captures a weak reference to the queue and not this. lock() keeps the queue alive
  // for the length of one ReadMessage, and after the service is gone it fails and the frame is
  // ignored.
  std::weak_ptr<MessageQueue> queue = incoming_;
  messageHandle_ = connection_.OnMessage.Add([queue](const std::string& text) {
    if (auto target = queue.lock()) ReadMessage(text, *target);
  });
}

LobbyWSService::~LobbyWSService() { connection_.OnMessage.Remove(messageHandle_); }

void LobbyWSService::ReadMessage(const std::string& text, MessageQueue& queue) {
  try {
    std::string error;
    std::optional<LobbyMessage> message = LobbyMessage::LobbyMessageFromText(text, &error);
    if (!message) {
      LobbyWSConnection::Log("LobbyWSService", text, error);
      engine::Log::Warning("LobbyWSService | dropped a frame that is not a lobby message: " + error);
      return;
    }
    // A valid message that is not kept ends here without a log line, unlike a frame that fails to
    // parse.
    if (!message->IsKept()) return;
    queue.Push(std::move(*message));
  } catch (const std::exception& e) {
    // Nothing of a bad frame may reach the socket's thread.
    engine::Log::Error(std::string("LobbyWSService | failed to read a frame: ") + e.what());
  }
}

void LobbyWSService::SendCommand(const JsonObject& command) { connection_.Send(JsonHelper::Serialize(command)); }

void LobbyWSService::SendForLobby(const char* cmd, std::function<void(JsonObject&, const Skarnvald::Lobby&)> members) {
  // The source itself may be empty, and calling an empty std::function would throw, so it is
  // tested before the call.
  const Skarnvald::Lobby* lobby = currentLobby_ ? currentLobby_() : nullptr;
  if (!lobby) {
    LobbyWSConnection::Log("LobbyWSService | no current lobby, not sent: ", cmd);
    return;
  }
  JsonObject command{{"cmd", cmd}};
  // Runs before SendForLobby returns, so the callers' lambdas may capture their arguments by
  // reference.
  members(command, *lobby);
  SendCommand(command);
}

void LobbyWSService::Create(ConnectionSettings& settings) {
  connection_.Send(settings.GetLobbyCreateSettingsAsJson(DataManager::UserID()));
}

// Takes the lobby id from the settings and not from currentLobby_, so joining works while there is
// no current lobby.
void LobbyWSService::Join(ConnectionSettings& settings) {
  SendCommand(JsonObject{{"cmd", "lobby-join"},
                         {"lobbyId", settings.LobbyID},
                         {"userId", DataManager::UserID()},
                         {"captainId", DataManager::SelectedCaptainID()}});
}

void LobbyWSService::Leave() {
  SendForLobby("lobby-leave", [](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("lobbyId", lobby.Id);
    c.Set("userId", DataManager::UserID());
  });
}

void LobbyWSService::ChangeLeader(const std::string& userId) {
  SendForLobby("lobby-change-leader", [&userId](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("lobbyId", lobby.Id);
    c.Set("userId", userId);
  });
}

void LobbyWSService::ChangeQueueType(ConnectionSettings::Type type) {
  SendForLobby("lobby-change-mode", [type](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("lobbyId", lobby.Id);
    c.Set("userId", DataManager::UserID());
    // A type with no name still sends the command, with an empty mode.
    c.Set("mode", ConnectionSettings::GetQueueTypeAsString(type).value_or(std::string_view()));
  });
}

void LobbyWSService::StartQueue() {
  SendForLobby("lobby-queue-start", [](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("lobbyId", lobby.Id);
    c.Set("mode", lobby.mode);
  });
}

void LobbyWSService::StopQueue() {
  SendForLobby("lobby-queue-stop", [](JsonObject& c, const Skarnvald::Lobby& lobby) { c.Set("lobbyId", lobby.Id); });
}

void LobbyWSService::AcceptMatch() {
  SendForLobby("lobby-match-accept", [](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("userId", DataManager::UserID());
    c.Set("lobbyId", lobby.Id);
  });
}

void LobbyWSService::DeclineMatch() {
  SendForLobby("lobby-match-decline", [](JsonObject& c, const Skarnvald::Lobby& lobby) { c.Set("lobbyId", lobby.Id); });
}

// The user is the one the caller names, not necessarily the local one from DataManager.
void LobbyWSService::ChangeCaptain(const std::string& captainId, const std::string& userId) {
  SendForLobby("lobby-update-user", [&](JsonObject& c, const Skarnvald::Lobby& lobby) {
    c.Set("lobbyId", lobby.Id);
    c.Set("userId", userId);
    c.Set("captainId", captainId);
  });
}

void LobbyWSService::Close() { connection_.Down(); }

}  // namespace Skarnvald
