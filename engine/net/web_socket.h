#pragma once
// A WebSocket client (ws:// and wss://). Each connection runs on a thread of its own;
// the handlers are raised on that thread, so they should only hand data over (into a
// ThreadSafeQueue or atomics). TLS checks the peer against the system trust store plus
// NetSettings::ExtraCaFile(), including the host name, and sends SNI for DNS names.
//
// Handler order for one Connect():
//   connect fails (resolve, TCP, TLS, handshake, time-out):  OnError(text)
//   connect succeeds:            OnOpen, then OnMessage(text)*, then exactly one
//                                OnClose(code, reason) when the socket ends: the close
//                                code of the peer's close frame, 1006 when the link
//                                dropped without one, 1009 for a message over the limit.
//   Close() before the open:     OnClose(code given to Close, reason)
// After ClearHandlers() returns, or after destruction, no handler runs any more.
// Addresses may carry secrets: nothing here logs an address or puts it in an error text.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WebSocketState { Closed = 0, Connecting = 1, Open = 2, Closing = 3 };

const char* WebSocketStateName(WebSocketState state);

class WebSocket {
 public:
  struct Handlers {
    std::function<void()> OnOpen;
    std::function<void(const std::string& text)> OnMessage;
    std::function<void(const std::string& error)> OnError;
    std::function<void(int code, const std::string& reason)> OnClose;
  };

  WebSocket();
  ~WebSocket();  // closes the connection, waits for its thread (at most ~1 s)
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // Replaces all four handlers. Safe from any thread; waits while a handler runs on
  // another thread.
  void SetHandlers(Handlers handlers);
  void ClearHandlers();

  // Starts connecting to `url`. False (and nothing happens) while connecting, open or
  // closing. A malformed address gives OnError.
  bool Connect(const std::string& url);

  // Queues one text frame; frames go out in order, one write at a time. Safe from any
  // thread, handlers included. False (frame dropped) unless the socket is open.
  bool Send(std::string text);

  // Starts the closing handshake (or abandons a connect in progress). No-op when closed.
  void Close(int code = 1000, const std::string& reason = {});

  WebSocketState ReadyState() const;
  bool IsOpen() const { return ReadyState() == WebSocketState::Open; }

  // Per-socket limits, taken by the next Connect(). Defaults come from NetSettings.
  void SetMaxMessageSize(std::size_t bytes);
  void SetConnectTimeout(std::chrono::milliseconds timeout);
  // An open connection whose peer sends nothing (not even a pong to our pings) for this
  // long ends with 1006; zero turns the keep-alive off.
  void SetIdleTimeout(std::chrono::milliseconds timeout);

  class Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
