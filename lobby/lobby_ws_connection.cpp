/*
 * Keeps one WebSocket to the lobby server and drives it through a connection state. A Send without
 * an open connection queues its text and starts a connect; StartConnect checks the address,
 * replaces the socket and has Up wire the callbacks. Those run on the socket's thread and report
 * back through the atomic state and retry flag. Update, on the main loop, turns the flag into a
 * timed retry and sends the queue once connected.
 */
#include "lobby/lobby_ws_connection.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/net_url.h"
#include "engine/net/web_socket.h"

namespace Skarnvald {

using VelkorConnection::ConnectionState;
using VelkorConnection::ConnectionStateName;

// Defined here and not in the header, because the unique_ptr member needs the complete WebSocket
// type, which the header only forward-declares.
LobbyWSConnection::LobbyWSConnection() = default;

LobbyWSConnection::~LobbyWSConnection() {
  if (_websocket) {
    // The handlers capture this, so they go before the socket is closed and the object's memory is
    // released.
    _websocket->ClearHandlers();
    _websocket->Close();
    _websocket.reset();
  }
}

std::string LobbyWSConnection::AddressForLog(const std::string& url) {
  auto parsed = engine::NetUrl::Parse(url);
  // The text itself is not echoed, as even an address that does not parse may contain the token.
  if (!parsed) return "<malformed address>";
  return parsed->scheme + "://" + parsed->HostHeader() + "/…";
}

bool LobbyWSConnection::HasSocket() const { return _websocket != nullptr; }

void LobbyWSConnection::ChangeState(ConnectionState state) {
  Log("LobbyConnection ChangeState ", ConnectionStateName(state));
  state_ = state;
}

void LobbyWSConnection::Init() {
  _url = lobbyURL_;
  allowReconnect_ = true;
  // Must come before Connect: with UNINITIALIZED still set, Connect would call Init again without
  // end.
  state_ = ConnectionState::INITIALIZED;
  Connect();
}

void LobbyWSConnection::Connect() {
  const ConnectionState state = state_.load();
  Log("LobbyConnection | Connect with state: ", ConnectionStateName(state));
  switch (state) {
    case ConnectionState::CONNECTED:
      Log("Already connected, fire OnOpen again");
      // Raises OnOpen on the caller's thread here, not on the socket's, so a caller that connects
      // twice still gets its event.
      SocketOpened();
      return;
    case ConnectionState::CONNECTING: return;
    case ConnectionState::UNINITIALIZED: Init(); return;
    // Covers INITIALIZED, FAILED, DISCONNECTING and DISCONNECTED; each of them gets a new socket.
    default: StartConnect(); return;
  }
}

void LobbyWSConnection::StartConnect() {
  // With no new address set, the one from the previous connect is used again.
  if (!lobbyURL_.empty()) _url = lobbyURL_;
  ChangeState(ConnectionState::CONNECTING);
  Log("LobbyConnection | Connect with URL: ", AddressForLog(_url));
  if (_url.empty()) {
    // Nothing to connect to: retrying would only fail again.
    engine::Log::Error("LobbyConnection | no lobby address to connect to");
    ChangeState(ConnectionState::FAILED);
    return;
  }
  // The address carries the token: a plain one is never opened (nor retried).
  if (auto parsed = engine::NetUrl::Parse(_url); parsed && parsed->scheme != "wss") {
    engine::Log::Error("LobbyConnection | refused the lobby address: only wss:// is allowed, not " + parsed->scheme +
                       "://");
    // doReconnect_ stays unset here, so no retry is planned; a later Send or Connect checks the
    // address anew.
    ChangeState(ConnectionState::FAILED);
    return;
  }
  // A fresh socket for every connect: an old one may still be winding down on its own
  // thread. Dropping it waits for its handlers, so none of it runs after this.
  if (_websocket) {
    _websocket->ClearHandlers();
    _websocket->Close();
    _websocket.reset();
  }
  Up();
  // Counted after the address checks, so an empty or refused address is no attempt.
  ++connectAttempts_;
  _websocket->Connect(_url);
}

void LobbyWSConnection::Up() {
  _websocket = std::make_unique<engine::WebSocket>();
  engine::WebSocket* socket = _websocket.get();
  engine::WebSocket::Handlers handlers;
  // The error handler gets its socket by pointer, because _websocket belongs to the main loop and
  // must not be read from the socket's thread.
  handlers.OnError = [this, socket](const std::string& error) { SocketError(socket, error); };
  handlers.OnOpen = [this] { SocketOpened(); };
  handlers.OnClose = [this](int code, const std::string& reason) { SocketClosed(code, reason); };
  handlers.OnMessage = [this](const std::string& text) { SocketMessage(text); };
  // Set before the caller starts the connect, so that no early event is missed.
  socket->SetHandlers(std::move(handlers));
}

void LobbyWSConnection::Send(std::string text) {
  // An empty queue is required too: Update releases one text per frame, and a direct send would
  // overtake those still waiting.
  if (state_.load() == ConnectionState::CONNECTED && outGoingQueue.empty() && _websocket) {
    Log("LobbyConnection | Send: ", text);
    _websocket->Send(std::move(text));
    return;
  }
  // Behind anything already waiting, so commands keep their order.
  outGoingQueue.push_back(std::move(text));
  if (state_.load() != ConnectionState::CONNECTING) Connect();
}

void LobbyWSConnection::Down() {
  outGoingQueue.clear();
  reconnectPending_ = false;
  doReconnect_ = false;
  // Without a socket the state stays as it was. Retry permission is left alone in either case,
  // unlike in Close.
  if (!_websocket) return;
  std::unique_ptr<engine::WebSocket> socket = std::move(_websocket);
  // After this no handler of the socket runs any more.
  socket->ClearHandlers();
  socket->Close();
  socket.reset();
  // Comes after the socket is gone, so none of its handlers can overwrite the state.
  ChangeState(ConnectionState::DISCONNECTED);
}

void LobbyWSConnection::Close() {
  const ConnectionState state = state_.load();
  Log("LobbyConnection | Close with state: ", ConnectionStateName(state));
  allowReconnect_ = false;
  doReconnect_ = false;
  reconnectPending_ = false;
  outGoingQueue.clear();
  if (state == ConnectionState::CONNECTING || state == ConnectionState::CONNECTED) {
    // Set before the socket is told to close, so that the DISCONNECTED from SocketClosed comes
    // later and stays.
    ChangeState(ConnectionState::DISCONNECTING);
    if (_websocket) _websocket->Close();
  }
}

void LobbyWSConnection::Reconnect() {
  reconnectPending_ = true;
  // A second call while one is pending starts the delay over.
  reconnectAt_ = engine::Time::unscaledTime() + RECONNECT_DELAY_SECONDS;
}

void LobbyWSConnection::Update() {
  // Reads and clears the flag in one step, so a request from the socket's thread just afterwards
  // is kept for the next frame.
  if (doReconnect_.exchange(false)) Reconnect();
  if (reconnectPending_ && engine::Time::unscaledTime() >= reconnectAt_) {
    reconnectPending_ = false;
    // Retries may have been forbidden, or a connect started, while the timer ran.
    const ConnectionState state = state_.load();
    if (allowReconnect_ && state != ConnectionState::CONNECTING && state != ConnectionState::CONNECTED) Connect();
  }
  if (!outGoingQueue.empty() && state_.load() == ConnectionState::CONNECTED && _websocket) {
    std::string text = std::move(outGoingQueue.front());
    outGoingQueue.pop_front();
    Log("LobbyConnection | Send: ", text);
    _websocket->Send(std::move(text));
  }
}

void LobbyWSConnection::OnDestroy() { Down(); }

void LobbyWSConnection::SocketOpened() {
  // The state changes first, so OnOpen handlers already see CONNECTED.
  ChangeState(ConnectionState::CONNECTED);
  OnOpen.Invoke();
}

void LobbyWSConnection::SocketMessage(const std::string& text) {
  Log("OnMessage", text);
  OnMessage.Invoke(text);
}

void LobbyWSConnection::SocketError(engine::WebSocket* socket, const std::string& error) {
  const engine::WebSocketState ready = socket->ReadyState();
  Log("OnError", error, allowReconnect_.load(), true, engine::WebSocketStateName(ready));
  ChangeState(ConnectionState::FAILED);
  // An error on an open socket closes it and asks for no retry. Otherwise the connect itself
  // failed, and the flag passes the retry to Update, since the timer belongs to the main loop.
  if (ready == engine::WebSocketState::Open) {
    socket->Close();
  } else if (allowReconnect_) {
    doReconnect_ = true;
  }
}

// Asks for no retry: after a close the connection rests in DISCONNECTED until the next Send or
// Connect.
void LobbyWSConnection::SocketClosed(int code, const std::string& reason) {
  Log("LobbyConnection WS_OnClose! _allowReconnect", allowReconnect_.load(), code, reason);
  ChangeState(ConnectionState::DISCONNECTED);
  OnClose.Invoke();
  OnDisconnected.Invoke();
}

}  // namespace Skarnvald
