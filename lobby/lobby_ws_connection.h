#pragma once
// The lobby socket: a WebSocket to the lobby server with its state, the outgoing queue
// (at most one queued command leaves per frame, in order) and the retry 3 s after a
// failed connect.
//
// Threads: the socket's open, message, error and close callbacks run on its own
// thread, and so do the handlers of OnOpen, OnClose, OnDisconnected and OnMessage;
// they should only hand data over. State and the retry flag are atomic. Everything
// else (Send, the queue, the retry timer) is main loop only.
//
// The lobby address carries the API token: log lines show its scheme and host only.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "battle/connection_state.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/helpers/util.h"

namespace engine {
class WebSocket;
}

namespace Skarnvald {

// A multicast event that may be subscribed to on one thread and raised on another.
// A handler runs on the raising thread; one removed while the event fires may still
// see that call.
template <typename... Args>
class LockedEvent {
 public:
  using Handler = std::function<void(Args...)>;

  engine::EventHandle Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.emplace_back(++next_, std::make_shared<Handler>(std::move(handler)));
    return next_;
  }
  void Remove(engine::EventHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(slots_, [handle](const auto& slot) { return slot.first == handle; });
  }
  bool HasSubscribers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !slots_.empty();
  }
  template <typename... CallArgs>
  void Invoke(CallArgs&&... args) const {
    std::vector<std::shared_ptr<Handler>> handlers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& slot : slots_) handlers.push_back(slot.second);
    }
    for (const auto& handler : handlers) (*handler)(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<engine::EventHandle, std::shared_ptr<Handler>>> slots_;
  engine::EventHandle next_ = 0;
};

class LobbyWSConnection : public engine::Component {
 public:
  static constexpr float RECONNECT_DELAY_SECONDS = 3.0f;

  LobbyWSConnection();
  ~LobbyWSConnection() override;

  LockedEvent<> OnOpen;
  LockedEvent<> OnClose;
  LockedEvent<> OnDisconnected;
  LockedEvent<const std::string&> OnMessage;

  // Where the lobby address comes from (the lobby manager fills it from the connection
  // settings after each lobby look-up). Taken by Init and again by every new connect,
  // so a reconnect uses the freshest address and token.
  void SetLobbyURL(std::string url) { lobbyURL_ = std::move(url); }
  const std::string& LobbyURL() const { return lobbyURL_; }

  // Takes the lobby address, allows retries, INITIALIZED, then Connect.
  void Init();
  void Connect();
  // Sends at once when connected and nothing waits before it; else queues it (and
  // connects unless already connecting).
  void Send(std::string text);
  // Drops the socket (no handler runs afterwards) and the queued commands, cancels a
  // pending retry; DISCONNECTED.
  void Down();
  // Forbids retries, drops the queued commands and closes the socket when it is
  // connecting or connected (DISCONNECTING).
  void Close();
  // Plans a connect in RECONNECT_DELAY_SECONDS (unscaled time); it happens only when
  // retries are still allowed then.
  void Reconnect();

  VelkorConnection::ConnectionState State() const { return state_.load(); }
  bool AllowReconnect() const { return allowReconnect_.load(); }
  bool DoReconnect() const { return doReconnect_.load(); }
  bool ReconnectPending() const { return reconnectPending_; }
  std::size_t QueuedCount() const { return outGoingQueue.size(); }
  bool HasSocket() const;
  // How many connects were started (first ones and retries).
  int ConnectAttempts() const { return connectAttempts_; }

  // The address with everything after the host left out (it carries the token).
  static std::string AddressForLog(const std::string& url);

  template <typename... Values>
  static void Log(const Values&... values) {
    Util::LogWithColor(Util::DebugColor::CYAN, values...);
  }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ChangeState(VelkorConnection::ConnectionState state);
  void Up();
  void StartConnect();
  void SocketOpened();
  void SocketMessage(const std::string& text);
  void SocketError(engine::WebSocket* socket, const std::string& error);
  void SocketClosed(int code, const std::string& reason);

  std::deque<std::string> outGoingQueue;
  std::string _url;
  std::string lobbyURL_;
  std::atomic<VelkorConnection::ConnectionState> state_{VelkorConnection::ConnectionState::UNINITIALIZED};
  std::atomic<bool> allowReconnect_{false};
  std::atomic<bool> doReconnect_{false};

  // Main loop only; the socket's handlers reach their own socket through the pointer
  // they captured (valid while a handler runs: dropping a socket waits for them).
  std::unique_ptr<engine::WebSocket> _websocket;

  bool reconnectPending_ = false;
  double reconnectAt_ = 0;
  int connectAttempts_ = 0;
};

}  // namespace Skarnvald
