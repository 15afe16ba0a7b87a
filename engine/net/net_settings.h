#pragma once
// Process-wide network settings read by engine::Http and engine::WebSocket when a
// transfer or connection starts.
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

class NetSettings {
 public:
  // A PEM file of extra trusted certificate authorities, used in addition to the system
  // trust store (tests hand in the test server's CA). When never set, the environment
  // variable SKV_EXTRA_CA_FILE is used. Empty: system store only.
  static void SetExtraCaFile(const std::string& path);
  static std::string ExtraCaFile();

  // Largest WebSocket message accepted (default 16 MB); a larger one closes the socket
  // with code 1009.
  static void SetMaxMessageSize(std::size_t bytes);
  static std::size_t MaxMessageSize();

  // Time allowed to open a connection (TCP + TLS + WebSocket handshake). Default 10 s.
  static void SetConnectTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds ConnectTimeout();

  // Whole-transfer limit of an HTTP request (default 0 = none: a slow download that
  // still flows finishes).
  static void SetHttpTotalTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds HttpTotalTimeout();

  // An HTTP transfer that receives and sends nothing for this long fails (default 30 s;
  // 0 = never).
  static void SetHttpStallTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds HttpStallTimeout();

  // How long an open WebSocket may hear nothing from its peer: pings go out after half of
  // it, and the connection ends (1006, then the owner's reconnect) after all of it.
  // Default 30 s; 0 = no keep-alive.
  static void SetWebSocketIdleTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds WebSocketIdleTimeout();

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace engine
