/*
 * Turns battle actions into JSON frames on one WebSocket and reopens that socket, with growing
 * delays, when it fails or drops. Socket callbacks carry a generation number, change the state and
 * leave flags (opened_, doReconnect_) that Update picks up on the main loop, where reopenings are
 * planned, started and reported. A command is sent at once if the socket is open and the queue is
 * empty; otherwise it waits for Update. StartWSConnection has to come first: it stores the address
 * that Connect reads and allows reopening.
 */
#include "battle/battle_connection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "battle/i_local_battle_commands.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/net_url.h"
#include "engine/net/web_socket.h"
#include "game/model/json_helper.h"
#include "online/data_manager.h"

namespace Skarnvald::VelkorConnection {
namespace {

// The float's shortest text read back as a double, so 0.1f goes out as 0.1.
JsonValue FloatNumber(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  // Plain widening would give 0.10000000149011612 for 0.1f; from_chars replaces that with the
  // double nearest to the text 0.1.
  double out = value;
  std::from_chars(buf, res.ptr, out);
  return JsonValue(out);
}

// Shortest text that reads back as the same float: 1.5f gives 1.5 and 3.0f gives 3. to_chars
// writes no terminating zero, so the string ends at res.ptr.
std::string FloatText(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, res.ptr);
}

constexpr int kCloseTooBig = 1009;

}  // namespace

BattleConnection::BattleConnection() : jitter_(std::random_device{}()) {}

// The socket is taken out under the lock but released after it. Its handlers lock mutex_
// themselves, so a release that waited for a running handler would hang if the lock were still
// held.
BattleConnection::~BattleConnection() {
  std::unique_ptr<engine::WebSocket> socket;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    socket = std::move(socket_);
  }
  ReleaseSocket(std::move(socket));
}

// Builds the text from parsed parts, so a path such as /match/abc shows up as /… only. An address
// that doesn't parse is replaced whole, since it may still contain the token.
std::string BattleConnection::AddressForLog(const std::string& url) {
  auto parsed = engine::NetUrl::Parse(url);
  if (!parsed) return "<malformed address>";
  return parsed->scheme + "://" + parsed->HostHeader() + "/…";
}

ConnectionSettings BattleConnection::CurrentConnectionSettings() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return currentConnectionSettings_;
}

std::size_t BattleConnection::QueuedCount() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return messageQueue.size();
}

BattleConnection* BattleConnection::StartWSConnection(const ConnectionSettings& settings) {
  Log("BattleConnection Connect");
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Commands of an earlier match must never reach this one.
    messageQueue.clear();
    currentConnectionSettings_ = settings;
  }
  // All flags are set before Connect. A quick failure on the socket's thread sets doReconnect_
  // only if allowReconnect_ is already true, and clearing doReconnect_ afterwards would lose that
  // retry.
  allowReconnect_ = true;
  doReconnect_ = false;
  reconnectPending_ = false;
  reconnectAttempts_ = 0;
  reopening_ = false;
  Connect();
  return this;
}

void BattleConnection::ChangeState(ConnectionState state) {
  Log("BattleConnection | ChangeState " + std::string(ConnectionStateName(state)));
  state_ = state;
}

// A call while CONNECTING is ignored, so it can't replace a socket that is still opening. States
// other than CONNECTING and CONNECTED lead to a new socket.
void BattleConnection::Connect() {
  const ConnectionState state = state_.load();
  if (state == ConnectionState::CONNECTING) return;
  if (state == ConnectionState::CONNECTED) {
    Log("BattleConnection | Already connected, fire OnOpen again");
    HandleOpen();
    return;
  }
  std::string url;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    url = currentConnectionSettings_.MatchURL;
  }
  // The address carries the token: a plain one is never opened (nor retried).
  if (auto parsed = engine::NetUrl::Parse(url); parsed && parsed->scheme != "wss") {
    // FAILED is set without doReconnect_, which is what keeps Update from planning a retry.
    engine::Log::Error("BattleConnection | refused the match address: only wss:// is allowed, not " + parsed->scheme +
                       "://");
    ChangeState(ConnectionState::FAILED);
    return;
  }
  // Set before the socket starts, so that a quick open or failure on its thread isn't overwritten
  // by CONNECTING.
  ChangeState(ConnectionState::CONNECTING);
  // A fresh socket per connection: late callbacks of the last one carry an old
  // generation and are ignored. Its handlers are set before it is shared (and outside
  // our lock, which they take themselves).
  const std::uint64_t generation = ++generation_;
  auto fresh = std::make_unique<engine::WebSocket>();
  engine::WebSocket::Handlers handlers;
  handlers.OnOpen = [this, generation] { SocketOpened(generation); };
  handlers.OnMessage = [this, generation](const std::string& text) { SocketMessage(generation, text); };
  handlers.OnError = [this, generation](const std::string& error) { SocketError(generation, error); };
  handlers.OnClose = [this, generation](int code, const std::string& reason) {
    SocketClosed(generation, code, reason);
  };
  fresh->SetHandlers(std::move(handlers));
  std::unique_ptr<engine::WebSocket> old;
  // Used for the call after the unlock. socket_ owns the object, so this pointer holds only until
  // socket_ is replaced or moved out.
  engine::WebSocket* socket = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Log("BattleConnection | Connect with URL: " + AddressForLog(url));
    old = std::move(socket_);
    socket_ = std::move(fresh);
    socket = socket_.get();
  }
  ReleaseSocket(std::move(old));
  // Handlers of this socket may run from here on; they take the lock themselves.
  socket->Connect(url);
}

// Handlers go before Close, so this closing raises no OnClose and asks for no reopening. Call it
// without mutex_ held; null is accepted, as on the first connection.
void BattleConnection::ReleaseSocket(std::unique_ptr<engine::WebSocket> socket) {
  if (!socket) return;
  socket->ClearHandlers();
  socket->Close();
  socket.reset();
}

// Reopening is forbidden before the socket closes, so the SocketClosed that follows doesn't ask
// for one. The handlers stay in place, and that callback moves DISCONNECTING on to DISCONNECTED.
// In a state such as FAILED only the queue and the planned retry go; the state is kept.
BattleConnection* BattleConnection::Close() {
  const ConnectionState state = state_.load();
  Log("BattleConnection | Close with state: " + std::string(ConnectionStateName(state)));
  allowReconnect_ = false;
  doReconnect_ = false;
  reconnectPending_ = false;
  reopening_ = false;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  messageQueue.clear();
  if (state == ConnectionState::CONNECTING || state == ConnectionState::CONNECTED) {
    ChangeState(ConnectionState::DISCONNECTING);
    if (socket_) socket_->Close();
  }
  return this;
}

void BattleConnection::Send(std::string message) {
  if (IsLocalBattle()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The queue check keeps the order: if A and B still wait when the socket opens, C has to go
  // behind them.
  if (state_.load() != ConnectionState::CONNECTED || !messageQueue.empty()) {
    messageQueue.push_back(std::move(message));
    return;
  }
  SendFrameLocked(message);
}

// The caller holds mutex_ and has checked for CONNECTED; the state isn't looked at here.
void BattleConnection::SendFrameLocked(const std::string& message) {
  if (socket_) socket_->Send(message);
  Log(message);
}

// Only plans the reopening; Update calls Connect once reconnectAt_ is reached. reopening_ makes
// Update report the next open through OnReconnected.
void BattleConnection::Reconnect() {
  Log("BattleConnection | Reconnect...");
  ++reconnectAttempts_;
  // Attempts 1 to 4 give 0 to 3 doublings, so 1, 2, 4 and 8 seconds by default. The limit of 16
  // keeps the factor at 65536 or less, however long the retries go on.
  const int doublings = std::min(reconnectAttempts_ - 1, 16);
  float delay = std::min(ReconnectMaxDelay, ReconnectBaseDelay * std::ldexp(1.0f, doublings));
  std::uniform_real_distribution<float> spread(-ReconnectJitter, ReconnectJitter);
  // Jitter comes after the cap, so a delay of 8 ends up between about 6.4 and 9.6 seconds. The
  // floor of 0 matters if ReconnectJitter is set above 1.
  delay = std::max(0.0f, delay * (1.0f + spread(jitter_)));
  reconnectAt_ = engine::Time::unscaledTime() + delay;
  reconnectPending_ = true;
  reopening_ = true;
  OnReconnectScheduled.Invoke(reconnectAttempts_, delay);
}

void BattleConnection::Update() {
  // An open comes before its own close: a connection that opened and dropped within one
  // frame is reported reopened before the next reopening is scheduled, which the next
  // open then reports.
  if (opened_.exchange(false)) {
    openedAt_ = engine::Time::unscaledTime();
    if (reopening_) {
      reopening_ = false;
      OnReconnected.Invoke();
    }
  }
  // exchange takes the flag once, so an error and a close that both set it before this frame count
  // as one attempt.
  if (doReconnect_.exchange(false) && allowReconnect_) Reconnect();
  if (reconnectPending_ && engine::Time::unscaledTime() >= reconnectAt_) {
    reconnectPending_ = false;
    if (allowReconnect_) Connect();
  }
  // A connection that drops after 2 seconds fails this test, so its attempts stay counted and the
  // next delay keeps growing. The -1 switches the check off until the next open.
  if (openedAt_ >= 0 && state_.load() == ConnectionState::CONNECTED &&
      engine::Time::unscaledTime() - openedAt_ >= StableOpenSeconds) {
    reconnectAttempts_ = 0;
    openedAt_ = -1;
  }
  // HandleOpen holds this lock from CONNECTED until its handler has sent "connect", so a queued
  // command can't slip in ahead of it.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!messageQueue.empty() && state_.load() == ConnectionState::CONNECTED) {
    std::string message = std::move(messageQueue.front());
    messageQueue.pop_front();
    SendFrameLocked(message);
  }
}

// ReleaseSocket clears the handlers, so no callback will report the end and DISCONNECTED is set by
// hand. The destructor then finds no socket left to release.
void BattleConnection::OnDestroy() {
  std::unique_ptr<engine::WebSocket> socket;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    socket = std::move(socket_);
  }
  if (socket && state_.load() != ConnectionState::DISCONNECTED) {
    Log("BattleConnection OnDestroy");
    state_ = ConnectionState::DISCONNECTED;
  }
  ReleaseSocket(std::move(socket));
  allowReconnect_ = false;
}

// CONNECTED has to come before OnOpen, because ConnectToMatch drops its command in other states.
// Runs on the socket's thread, or on the caller's when Connect finds the connection already open.
void BattleConnection::HandleOpen() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ChangeState(ConnectionState::CONNECTED);
  opened_ = true;
  OnOpen.Invoke();
}

void BattleConnection::SocketOpened(std::uint64_t generation) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (generation != generation_.load()) return;
  HandleOpen();
}

// Takes no lock, so a slow OnMessage handler doesn't hold up Send or Update.
void BattleConnection::SocketMessage(std::uint64_t generation, const std::string& text) {
  if (generation != generation_.load()) return;
  Log("OnMessage", text);
  OnMessage.Invoke(text);
}

void BattleConnection::SocketError(std::uint64_t generation, const std::string& message) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (generation != generation_.load()) return;
  // The sender is named by kind only: its address carries the token.
  engine::Log::Warning("WS_OnError object sender: BattleConnection socket");
  const bool alive = socket_ != nullptr;
  const engine::WebSocketState ready = alive ? socket_->ReadyState() : engine::WebSocketState::Closed;
  Log("OnError", message, allowReconnect_.load(), alive, engine::WebSocketStateName(ready));
  ChangeState(ConnectionState::FAILED);
  // An open socket is only closed here, and its SocketClosed then asks for the reopening.
  // Otherwise no close is waited for and the flag is set directly.
  if (ready == engine::WebSocketState::Open) {
    socket_->Close();
  } else if (allowReconnect_) {
    doReconnect_ = true;
  }
}

// The lock ends before the handlers run, so they don't block Send; they already see DISCONNECTED.
void BattleConnection::SocketClosed(std::uint64_t generation, int code, const std::string& reason) {
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (generation != generation_.load()) return;
    if (code == kCloseTooBig)
      engine::Log::Error("BattleConnection | a server message was over the size limit; the socket closed");
    Log("BattleConnection | Closed", code, reason);
    ChangeState(ConnectionState::DISCONNECTED);
  }
  OnClose.Invoke();
  OnDisconnected.Invoke();
  // A drop mid-match is reopened; a close we asked for is not (Close cleared the flag).
  if (allowReconnect_) doReconnect_ = true;
}

// --- commands

void BattleConnection::ConnectToMatch(const std::string& gameID) {
  if (IsLocalBattle()) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The user signed in now, not when the connection started (a sign-in may come between).
  JsonObject command{{"cmd", "connect"}, {"gameId", gameID}, {"userId", DataManager::UserID()}};
  const std::string text = JsonHelper::Serialize(JsonValue(std::move(command)));
  if (state_.load() != ConnectionState::CONNECTED) {
    // Every open sends its own "connect"; a stale one must not follow it.
    Log("BattleConnection | connect dropped, the socket is not open");
    return;
  }
  // Goes ahead of anything queued: the server expects it first on every connection.
  SendFrameLocked(text);
}

// A local battle hands the command to localCommands_, or drops it if none is set. The other unit
// commands follow the same pattern.
void BattleConnection::BuyUnit(const std::string& unitID) {
  Log("BattleConnection Command: BuyUnit " + unitID);
  if (IsLocalBattle()) {
    if (localCommands_) localCommands_->LocalBuyUnit(unitID);
    return;
  }
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "buy-unit"}, {"unitId", unitID}})));
}

void BattleConnection::SellUnit(const std::string& unitID) {
  Log("BattleConnection Command: SellUnit " + unitID);
  if (IsLocalBattle()) {
    if (localCommands_) localCommands_->LocalSellUnit(unitID);
    return;
  }
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "sell-unit"}, {"unitId", unitID}})));
}

void BattleConnection::PlaceUnitOnBoard(const std::string& unitID, engine::Vector2 boardPosition) {
  Log("BattleConnection Command: PlaceUnitBoard " + unitID + " at (" + FloatText(boardPosition.x) + ", " +
      FloatText(boardPosition.y) + ")");
  if (IsLocalBattle()) {
    if (localCommands_) localCommands_->LocalPlaceOnBoard(unitID, boardPosition);
    return;
  }
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "place-unit-board"},
                                                  {"unitId", unitID},
                                                  {"x", FloatNumber(boardPosition.x)},
                                                  {"y", FloatNumber(boardPosition.y)}})));
}

void BattleConnection::PlaceUnitOnBench(const std::string& unitID, int benchPosition) {
  Log("BattleConnection Command: PlaceUnitBench " + unitID + " at " + std::to_string(benchPosition));
  if (IsLocalBattle()) {
    if (localCommands_) localCommands_->LocalPlaceUnitOnBench(unitID, benchPosition);
    return;
  }
  // The bench index travels as x with y fixed at 0, so index 4 is sent as x 4, y 0.
  Send(JsonHelper::Serialize(
      JsonValue(JsonObject{{"cmd", "place-unit-bench"}, {"unitId", unitID}, {"x", benchPosition}, {"y", 0}})));
}

void BattleConnection::SwapUnits(const std::string& unitA, const std::string& unitB) {
  Log("BattleConnection Command: SwapUnits " + unitA + " and " + unitB);
  if (IsLocalBattle()) {
    if (localCommands_) localCommands_->LocalSwapUnits(unitA, unitB);
    return;
  }
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "swap-units"}, {"unit1Id", unitA}, {"unit2Id", unitB}})));
}

// Has no local counterpart: in a local battle Send drops the frame and only the log line remains.
// The same goes for the commands below.
void BattleConnection::RefreshShop() {
  Log("BattleConnection Command: RefreshShop");
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "refresh-shop"}})));
}

void BattleConnection::ToggleShopLock() {
  Log("BattleConnection Command: ToggleShopLock");
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "toggle-shop-lock"}})));
}

void BattleConnection::BuyBoardUnitSlot() {
  Log("BattleConnection Command: BuyBoardSlot");
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "buy-board-unit-slot"}})));
}

// The frame calls this pick-catchup, unlike the method and the log line.
void BattleConnection::PickIntermissionBonus(const std::string& optionID) {
  Log("BattleConnection Command: PickIntermissionBonus");
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "pick-catchup"}, {"id", optionID}})));
}

void BattleConnection::GetGameStatus() {
  Log("BattleConnection Command: GetGameStatus");
  Send(JsonHelper::Serialize(JsonValue(JsonObject{{"cmd", "status"}})));
}

}  // namespace Skarnvald::VelkorConnection
