#pragma once
// The parts of a ws://, wss://, http:// or https:// address that a connection needs.
// Addresses may carry secrets in their path, so nothing here logs them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NetUrl {
  std::string scheme;  // lower case: "ws", "wss", "http", "https"
  std::string host;    // without brackets for IPv6 literals
  std::uint16_t port = 0;
  std::string target;  // path and query, at least "/"
  bool secure = false;
  bool host_is_ip = false;  // an IPv4 or IPv6 literal: no SNI, IP check in the certificate

  // Empty on anything malformed or of another scheme (`error` says why).
  static std::optional<NetUrl> Parse(std::string_view url, std::string* error = nullptr);

  // Value of the Host header: host, plus ":port" when not the scheme's default.
  std::string HostHeader() const;
};

}  // namespace engine
