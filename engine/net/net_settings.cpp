/*
 * Keeps the process-wide network settings in one mutex-guarded struct that the static accessors
 * share. Setters store the value as given, with no range check, and getters return copies, so no
 * caller holds a reference into the shared state. The lock covers a single call: code that reads
 * several settings in a row can see some from before a concurrent change and some from after it.
 * The extra CA path alone has a fallback outside the struct, the environment.
 */
#include "engine/net/net_settings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {
namespace {

constexpr std::size_t kDefaultMaxMessage = 16u * 1024u * 1024u;
constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
constexpr std::chrono::milliseconds kDefaultHttpTotalTimeout{0};
constexpr std::chrono::milliseconds kDefaultHttpStallTimeout{30000};
constexpr std::chrono::milliseconds kDefaultWebSocketIdleTimeout{30000};

struct State {
  std::mutex mutex;
  // Unset and empty differ: a stored "" ends the lookup in ExtraCaFile(), while unset sends it on
  // to the environment.
  std::optional<std::string> extra_ca;
  std::size_t max_message = kDefaultMaxMessage;
  std::chrono::milliseconds connect_timeout = kDefaultConnectTimeout;
  std::chrono::milliseconds http_total_timeout = kDefaultHttpTotalTimeout;
  std::chrono::milliseconds http_stall_timeout = kDefaultHttpStallTimeout;
  std::chrono::milliseconds ws_idle_timeout = kDefaultWebSocketIdleTimeout;
};

// Built on the first call, so static initialisers elsewhere can already use the settings; the
// language makes that construction thread-safe.
State& S() {
  static State s;
  return s;
}

}  // namespace

void NetSettings::SetExtraCaFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().extra_ca = path;
}

std::string NetSettings::ExtraCaFile() {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (S().extra_ca) return *S().extra_ca;
  // Read anew on each call while no path is set, and copied before returning because the pointer
  // belongs to the environment.
  const char* env = std::getenv("SKV_EXTRA_CA_FILE");
  return env ? std::string(env) : std::string();
}

void NetSettings::SetMaxMessageSize(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().max_message = bytes;
}

std::size_t NetSettings::MaxMessageSize() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().max_message;
}

void NetSettings::SetConnectTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().connect_timeout = timeout;
}

std::chrono::milliseconds NetSettings::ConnectTimeout() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().connect_timeout;
}

void NetSettings::SetHttpTotalTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().http_total_timeout = timeout;
}

std::chrono::milliseconds NetSettings::HttpTotalTimeout() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().http_total_timeout;
}

void NetSettings::SetHttpStallTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().http_stall_timeout = timeout;
}

std::chrono::milliseconds NetSettings::HttpStallTimeout() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().http_stall_timeout;
}

void NetSettings::SetWebSocketIdleTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().ws_idle_timeout = timeout;
}

std::chrono::milliseconds NetSettings::WebSocketIdleTimeout() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().ws_idle_timeout;
}

// One lock spans all the assignments, so a concurrent setter lands wholly before or after them.
// Clearing the CA path puts the environment variable back in force.
void NetSettings::Reset() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().extra_ca.reset();
  S().max_message = kDefaultMaxMessage;
  S().connect_timeout = kDefaultConnectTimeout;
  S().http_total_timeout = kDefaultHttpTotalTimeout;
  S().http_stall_timeout = kDefaultHttpStallTimeout;
  S().ws_idle_timeout = kDefaultWebSocketIdleTimeout;
}

}  // namespace engine
