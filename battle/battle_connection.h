#pragma once
// The match's WebSocket: opens it to the match server, keeps its state, queues commands
// until the socket is open, sends one queued command per frame, reopens a connection
// that failed or dropped mid-match, and hands every received text frame on.
//
// Threads: the socket's open, message, error and close callbacks run on its own
// thread, and so do the handlers OnOpen, OnClose, OnDisconnected and OnMessage raised
// from them; they only hand data over. The command senders and the per-frame work run
// on the main loop; Send is safe from any thread. OnReconnectScheduled and
// OnReconnected are raised on the main loop.
//
// Order: after an open, "connect" (sent by the OnOpen handler through ConnectToMatch)
// is always the first frame; other commands keep the order they were given in.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "battle/connection_settings.h"
#include "battle/connection_state.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "game/helpers/util.h"

namespace engine {
class WebSocket;
}

namespace Skarnvald {
class ILocalBattleCommands;
}

namespace Skarnvald::VelkorConnection {

// A handler slot that may be assigned on one thread and raised on another.
template <typename... Args>
class SharedAction {
 public:
  SharedAction& operator=(std::function<void(Args...)> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn_ = std::move(fn);
    return *this;
  }
  void Invoke(Args... args) const {
    std::function<void(Args...)> fn;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fn = fn_;
    }
    if (fn) fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  explicit operator bool() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(fn_);
  }

 private:
  mutable std::mutex mutex_;
  std::function<void(Args...)> fn_;
};

class BattleConnection : public engine::Component {
 public:
  static constexpr bool DO_AUTO_RECONNECT = true;

  BattleConnection();
  ~BattleConnection() override;

  // Raised on the socket's thread.
  SharedAction<> OnOpen;
  SharedAction<> OnClose;
  SharedAction<> OnDisconnected;
  SharedAction<const std::string&> OnMessage;

  // Main loop: a reopen was planned (attempt 1, 2, ... and its delay in seconds), and
  // the socket opened again after one.
  engine::Event<int, float> OnReconnectScheduled;
  engine::Event<> OnReconnected;

  // Empties the outgoing queue, stores the settings (and the signed-in user's id for
  // "connect"), allows reconnecting and connects.
  BattleConnection* StartWSConnection(const ConnectionSettings& settings);
  void Connect();
  // Closes the socket, forbids reconnecting and drops the commands still queued.
  BattleConnection* Close();
  // Drops the message in a local battle, sends it at once when the socket is open and
  // nothing waits before it, else queues it.
  void Send(std::string message);
  // Plans the next reopen: the delay doubles from ReconnectBaseDelay up to
  // ReconnectMaxDelay, jittered by ±ReconnectJitter of itself, on unscaled time.
  void Reconnect();
  void ChangeState(ConnectionState state);

  ConnectionState State() const { return state_.load(); }
  bool AllowReconnect() const { return allowReconnect_.load(); }
  bool ReconnectPending() const { return reconnectPending_; }
  int ReconnectAttempts() const { return reconnectAttempts_; }
  std::size_t QueuedCount() const;
  ConnectionSettings CurrentConnectionSettings() const;
  // Scheme, host and port of the match address; its path (which carries the token) is
  // left out.
  static std::string AddressForLog(const std::string& url);

  float ReconnectBaseDelay = 1.0f;
  float ReconnectMaxDelay = 8.0f;
  float ReconnectJitter = 0.2f;
  // A connection must stay open this long (unscaled seconds) before the back-off starts
  // again from its base: an open that drops at once keeps the delays growing.
  float StableOpenSeconds = 5.0f;

  // Where commands go in tutorial and sandbox battles.
  void SetLocalBattleCommands(ILocalBattleCommands* commands) { localCommands_ = commands; }
  // Whether a tutorial or sandbox battle runs; kept here (the engine tells) because the
  // open handler reads it on the socket's thread.
  void SetLocalBattle(bool local) { localBattle_ = local; }
  bool IsLocalBattle() const { return localBattle_.load(); }

  template <typename... Values>
  static void Log(const Values&... values) {
    Util::LogWithColor(Util::DebugColor::CYAN, values...);
  }

  // --- commands
  void ConnectToMatch(const std::string& gameID);
  void BuyUnit(const std::string& unitID);
  void SellUnit(const std::string& unitID);
  void PlaceUnitOnBoard(const std::string& unitID, engine::Vector2 boardPosition);
  void PlaceUnitOnBench(const std::string& unitID, int benchPosition);
  void SwapUnits(const std::string& unitA, const std::string& unitB);
  void RefreshShop();
  void ToggleShopLock();
  void BuyBoardUnitSlot();
  void PickIntermissionBonus(const std::string& optionID);
  void GetGameStatus();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SendFrameLocked(const std::string& message);
  // Open handling: CONNECTED, then OnOpen, with no other send in between.
  void HandleOpen();
  void SocketOpened(std::uint64_t generation);
  void SocketMessage(std::uint64_t generation, const std::string& text);
  void SocketError(std::uint64_t generation, const std::string& message);
  void SocketClosed(std::uint64_t generation, int code, const std::string& reason);
  void ReleaseSocket(std::unique_ptr<engine::WebSocket> socket);

  std::atomic<ConnectionState> state_{ConnectionState::UNINITIALIZED};
  std::atomic<bool> allowReconnect_{false};
  std::atomic<bool> doReconnect_{false};
  std::atomic<bool> opened_{false};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<bool> localBattle_{false};

  // Guards the socket pointer, the outgoing queue and the settings; recursive because
  // the open handler sends "connect" from inside the open handling.
  mutable std::recursive_mutex mutex_;
  std::unique_ptr<engine::WebSocket> socket_;
  std::deque<std::string> messageQueue;
  ConnectionSettings currentConnectionSettings_;

  // Main loop only.
  bool reconnectPending_ = false;
  double reconnectAt_ = 0;
  int reconnectAttempts_ = 0;
  double openedAt_ = -1;  // unscaled time of the last open; -1 once the back-off was reset
  bool reopening_ = false;
  std::minstd_rand jitter_;
  ILocalBattleCommands* localCommands_ = nullptr;
};

}  // namespace Skarnvald::VelkorConnection

namespace Skarnvald {
using VelkorConnection::BattleConnection;
using VelkorConnection::ConnectionState;
}  // namespace Skarnvald
