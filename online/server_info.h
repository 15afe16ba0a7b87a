#pragma once
// A game server's address as the server describes it: host name, secure flag, port,
// a path pattern whose "{0}" stands for the API token, and the server's content
// version ("<major>.<minor>").
#include <cstdint>
#include <string>

#include "engine/data/json.h"

namespace Skarnvald {

class ServerInfo {
 public:
  std::string Domain;
  bool IsSecure = false;
  std::int32_t Port = 0;
  std::string Path;
  std::string Version;

  // "domain", "secure", "port", "path" and "version", each read when present and not
  // null; anything else leaves the field empty.
  static ServerInfo ServerInfoFromToken(const engine::Json& token);

  // True when `domain` is a host name or address with an optional ":port" and nothing
  // else (no scheme, path, query, credentials or white space).
  static bool IsValidDomain(const std::string& domain);
  // True when `path` starts with "/" (not "//") and holds exactly one "{0}", and no
  // white space, control character, backslash or fragment.
  static bool IsValidPathPattern(const std::string& path);
};

}  // namespace Skarnvald
