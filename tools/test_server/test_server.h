#pragma once
// A scripted game-server peer on loopback for tests and for running the client by
// hand. One plain port serves HTTP and WebSocket (ws://), one TLS port serves HTTPS and
// wss://; two more TLS ports present a certificate of an untrusted CA and one for the
// wrong host name. Ports are picked by the system. The answers come from a Transcript;
// every request and frame the client sent is recorded, so tests assert on real traffic.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/test_server/transcript.h"

namespace test_server {

enum class Endpoint {
  Plain,         // http:// and ws://
  Tls,           // https:// and wss:// with a certificate of CaFile()'s CA
  TlsUntrusted,  // a certificate of a CA that is not in CaFile()
  TlsWrongHost,  // CaFile()'s CA, but issued for another host name
};

class TestServer {
 public:
  struct Options {
    std::string transcript_json;  // script as text, or
    std::string transcript_file;  // script from a file
    std::string log_path;         // JSON lines of all recorded traffic (optional)
    std::string host = "127.0.0.1";
  };

  TestServer();
  ~TestServer();  // Stop()
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Makes the certificates, opens the ports and starts serving on a thread of its own.
  bool Start(const Options& options, std::string* error = nullptr);
  void Stop();
  // Start() with a script given as text.
  bool StartScript(const std::string& transcript_json, std::string* error = nullptr);
  // Makes this process's engine::Http and engine::WebSocket trust the test CA.
  void TrustTestCa() const;

  // Replaces the script while running. In the script (also the one given to Start),
  // "${HOST}", "${HTTP_PORT}", "${HTTPS_PORT}", "${UNTRUSTED_PORT}" and "${WRONG_HOST_PORT}"
  // stand for this server's address and ports.
  bool SetTranscript(const std::string& json_text, std::string* error = nullptr);

  std::uint16_t Port(Endpoint endpoint) const;
  // "http://127.0.0.1:port" (Plain) or "https://..." (TLS endpoints), plus `path`.
  std::string HttpUrl(const std::string& path = "/", Endpoint endpoint = Endpoint::Plain) const;
  std::string WsUrl(const std::string& path = "/", Endpoint endpoint = Endpoint::Plain) const;
  // PEM file of the trusted test CA (hand it to NetSettings::SetExtraCaFile).
  std::string CaFile() const;
  // {"http_port":..,"https_port":..,"untrusted_port":..,"wrong_host_port":..,"ca_file":..}
  std::string InfoJson() const;

  // Recorded traffic, in arrival order.
  std::vector<HttpExchange> HttpRequests() const;
  std::vector<WsEvent> WsEvents() const;
  std::vector<std::string> WsMessages(int connection = 0) const;  // 0: all connections
  void ClearRecords();

  // Waits (bounded) until `done` holds for the records; true when it did.
  bool WaitFor(const std::function<bool(const std::vector<HttpExchange>&, const std::vector<WsEvent>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool WaitForHttpCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool WaitForWsMessages(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Server-initiated traffic on open WebSocket connections (0: all of them).
  void WsSend(const std::string& text, int connection = 0);
  void WsClose(int code, const std::string& reason = {}, int connection = 0);
  void WsDrop(int connection = 0);  // cut the TCP connection without a close frame
  int OpenWsConnections() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace test_server
