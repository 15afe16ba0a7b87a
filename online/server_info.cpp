/*
 * Reads a game server's address from JSON and checks the host and path texts. The two jobs are
 * separate: ServerInfoFromToken takes the values as they come, and the validators are static calls
 * on plain text that a caller has to make itself.
 */
#include "online/server_info.h"

#include <cctype>
#include <string_view>

namespace Skarnvald {
namespace {

// The cast is needed because std::isalnum is undefined for negative char values.
bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

bool IsDigits(std::string_view text) {
  // Refusing empty text also refuses a host that ends in a bare colon, such as "host:".
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

ServerInfo ServerInfo::ServerInfoFromToken(const engine::Json& token) {
  ServerInfo info;
  if (auto v = token["domain"]; v.NotNull()) info.Domain = v.GetString();
  if (auto v = token["secure"]; v.NotNull()) info.IsSecure = v.GetBool();
  if (auto v = token["port"]; v.NotNull()) info.Port = v.GetInt();
  if (auto v = token["path"]; v.NotNull()) info.Path = v.GetString();
  if (auto v = token["version"]; v.NotNull()) info.Version = v.GetString();
  return info;
}

bool ServerInfo::IsValidDomain(const std::string& domain) {
  std::string_view host(domain);
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    // An IPv6 literal in brackets.
    const auto close = host.find(']');
    // No closing bracket, or nothing between the two. For "[::1]:443" `close` is 4, the text
    // checked is "::1" and the rest is ":443".
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (!IsDigits(port)) return false;
    }
    return true;
  }
  // Splits at the first colon, so a second one lands in the port and fails there: "a:1:2" gives
  // the port "1:2".
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (!IsDigits(port)) return false;
  }
  // 253 characters is the longest host name DNS allows in text form.
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!IsHostChar(c)) return false;
  return true;
}

bool ServerInfo::IsValidPathPattern(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() > 1 && path[1] == '/') return false;  // "//host" would change the authority
  const auto first = path.find("{0}");
  // The second search starts behind the first match, which is three characters long: in
  // "/a/{0}/{0}" the first is at 3, the search resumes at 6 and finds 7, so the path is refused.
  if (first == std::string::npos || path.find("{0}", first + 3) != std::string::npos) return false;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    // The bounds shut out control characters and the space below, and DEL and every non-ASCII byte
    // above.
    if (u <= 0x20 || u >= 0x7f || c == '#' || c == '\\') return false;
  }
  return true;
}

}  // namespace Skarnvald
