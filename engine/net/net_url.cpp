/*
 * Splits an address into the parts a connection needs and rebuilds the Host header from them.
 * Parse() cuts views of the input from left to right (scheme, authority, target) and returns at
 * the first fault, leaving its reason in `error`. Nothing is percent-decoded, so the target keeps
 * the spelling it came with. HostHeader() puts back the IPv6 brackets that Parse() removed.
 */
#include "engine/net/net_url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <arpa/inet.h>

namespace engine {
namespace {

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Sixteen bytes hold an IPv6 address, the larger of the two results; the bytes are discarded, as
// the parse succeeding is the whole answer.
bool IsIpLiteral(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

}  // namespace

std::optional<NetUrl> NetUrl::Parse(std::string_view url, std::string* error) {
  NetUrl out;
  auto sep = url.find("://");
  if (sep == std::string_view::npos) {
    Fail(error, "address has no scheme");
    return std::nullopt;
  }
  out.scheme.assign(url.substr(0, sep));
  std::transform(out.scheme.begin(), out.scheme.end(), out.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::uint16_t default_port = 0;
  if (out.scheme == "ws" || out.scheme == "http") {
    default_port = 80;
  } else if (out.scheme == "wss" || out.scheme == "https") {
    default_port = 443;
    out.secure = true;
  } else {
    Fail(error, "unsupported scheme");
    return std::nullopt;
  }
  std::string_view rest = url.substr(sep + 3);
  // With none of the three characters present this is npos, and the authority takes all of the
  // rest.
  auto path_start = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, path_start);
  std::string_view target = path_start == std::string_view::npos ? std::string_view() : rest.substr(path_start);
  if (authority.find('@') != std::string_view::npos) {
    Fail(error, "user information in the address is not supported");
    return std::nullopt;
  }
  std::string_view port_text;
  // Brackets keep an IPv6 literal's colons apart from the port's: "[::1]:9443" gives host "::1"
  // and port text "9443".
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) {
      Fail(error, "unterminated IPv6 literal");
      return std::nullopt;
    }
    out.host.assign(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        Fail(error, "malformed host");
        return std::nullopt;
      }
      port_text = after.substr(1);
    }
  } else {
    // An unbracketed "::1" has its first colon at 0, so its host comes out empty and is refused
    // below.
    auto colon = authority.find(':');
    out.host.assign(authority.substr(0, colon));
    if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
  }
  if (out.host.empty()) {
    Fail(error, "address has no host");
    return std::nullopt;
  }
  out.port = default_port;
  // The ends_with test catches "h:", whose empty port text would otherwise pass as the default
  // port.
  if (!port_text.empty() || authority.ends_with(":")) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    // The pointer check refuses trailing characters: "12ab" parses as 12 but stops two characters
    // early.
    if (ec != std::errc() || ptr != port_text.data() + port_text.size() || value == 0 || value > 65535) {
      Fail(error, "malformed port");
      return std::nullopt;
    }
    out.port = static_cast<std::uint16_t>(value);
  }
  // Fragments never go on the wire.
  auto hash = target.find('#');
  if (hash != std::string_view::npos) target = target.substr(0, hash);
  out.target.assign(target);
  // A query without a path gets its slash here: "?q=1" becomes "/?q=1".
  if (out.target.empty() || out.target.front() != '/') out.target.insert(0, "/");
  out.host_is_ip = IsIpLiteral(out.host);
  return out;
}

std::string NetUrl::HostHeader() const {
  // After Parse() a colon in the host can only come from a bracketed literal.
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::uint16_t def = secure ? 443 : 80;
  if (port != def) h += ":" + std::to_string(port);
  return h;
}

}  // namespace engine
