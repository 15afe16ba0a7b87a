/*
 * Tests NetUrl from both sides: a parameterised table of addresses that must split into known
 * parts, and a loop of addresses that must be refused with a reason. The table also runs
 * HostHeader() on each parsed result, so bracket and default-port handling are checked on the same
 * rows.
 */
#include "engine/net/net_url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Rows are filled by position, so a new field changes the meaning of every existing row unless it
// goes last.
struct UrlCase {
  const char* url;
  const char* scheme;
  const char* host;
  int port;
  const char* target;
  bool secure;
  bool ip;
  const char* host_header;
};

class NetUrlParse : public ::testing::TestWithParam<UrlCase> {};

TEST_P(NetUrlParse, SplitsTheAddress) {
  const auto& c = GetParam();
  auto u = NetUrl::Parse(c.url);
  // ASSERT ends the test here, because the lines below dereference the optional.
  ASSERT_TRUE(u) << c.url;
  EXPECT_EQ(u->scheme, c.scheme);
  EXPECT_EQ(u->host, c.host);
  EXPECT_EQ(u->port, c.port);
  EXPECT_EQ(u->target, c.target);
  EXPECT_EQ(u->secure, c.secure);
  EXPECT_EQ(u->host_is_ip, c.ip);
  EXPECT_EQ(u->HostHeader(), c.host_header);
}

// The index makes the generated names unique, as gtest requires: two rows share "wss" and become
// wss0 and wss4.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetUrlParse,
    ::testing::Values(UrlCase{"wss://lobby.example.com/ws/abc%2Btoken?x=1", "wss", "lobby.example.com", 443,
                              "/ws/abc%2Btoken?x=1", true, false, "lobby.example.com"},
                      UrlCase{"ws://127.0.0.1:8080", "ws", "127.0.0.1", 8080, "/", false, true, "127.0.0.1:8080"},
                      UrlCase{"HTTPS://[::1]:9443/a#frag", "https", "::1", 9443, "/a", true, true, "[::1]:9443"},
                      UrlCase{"http://host?q=1", "http", "host", 80, "/?q=1", false, false, "host"},
                      UrlCase{"wss://h:443/p", "wss", "h", 443, "/p", true, false, "h"}),
    [](const auto& info) { return std::string(info.param.scheme) + std::to_string(info.index); });

TEST(NetUrl, RejectsMalformedAddresses) {
  for (const char* bad : {"", "lobby.example.com/ws", "ftp://h/", "ws://", "ws://:80/", "ws://h:0/", "ws://h:70000/",
                          "ws://h:12ab/", "ws://user@h/", "ws://[::1/"}) {
    // Declared inside the loop so that a message from an earlier address cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(NetUrl::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace engine
