// engine::WebSocket against python3-websockets behind nginx as a TLS proxy, on loopback.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine/net/net_settings.h"
#include "engine/net/testdata/interop_servers.h"
#include "engine/net/web_socket.h"

namespace engine {
namespace {

// Runs the client end to end on loopback: WebSocket speaks TLS to nginx, nginx passes the upgrade
// on to a Python backend, and the tests judge what comes back through the handlers. The fixture
// starts the backend first, then the proxy with the backend's port, and adds the proxy's CA to
// NetSettings before a socket connects. Recorder turns handler calls into strings such as
// "close:1000:bye" under a mutex, and the test thread waits on them. The path in the address picks
// the behaviour.
constexpr auto kWait = std::chrono::seconds(30);

// /close/<code>/<reason>: a greeting, then a close with that code and reason.
// /ext and /proto: the handshake answer picks an extension or a subprotocol nobody asked for.
const char* kBackend = R"(import asyncio, sys, urllib.parse
import websockets

def unsolicited(path, request_headers):
    if path.startswith("/ext"):
        return {"Sec-WebSocket-Extensions": "x-webkit-deflate-frame"}
    if path.startswith("/proto"):
        return {"Sec-WebSocket-Protocol": "chat"}
    return {}

async def handler(ws, path=None):
    parts = ws.path.split("/")
    if len(parts) >= 4 and parts[1] == "close":
        await ws.send("hello")
        await ws.close(int(parts[2]), urllib.parse.unquote(parts[3]))
        return
    async for message in ws:
        await ws.send(message)

async def main():
    async with websockets.serve(handler, "127.0.0.1", int(sys.argv[1]), compression=None,
                                extra_headers=unsolicited):
        await asyncio.Future()

asyncio.run(main())
)";

// nginx does not forward Upgrade and Connection by itself, so both are set again here; without
// them the backend would not see an upgrade request. "always" is needed because add_header
// otherwise skips a 503. /full is answered by nginx itself and does not reach the backend.
const char* kProxy = R"(
    location /full { add_header Retry-After 7 always; return 503; }
    location / {
      proxy_pass http://127.0.0.1:${BACKEND};
      proxy_http_version 1.1;
      proxy_set_header Upgrade $http_upgrade;
      proxy_set_header Connection "upgrade";
      proxy_read_timeout 60s;
    }
)";

class Recorder {
 public:
  WebSocket::Handlers Handlers() {
    WebSocket::Handlers h;
    h.OnOpen = [this] { Add("open"); };
    h.OnMessage = [this](const std::string& t) { Add("message:" + t); };
    h.OnError = [this](const std::string& e) { Add("error:" + e); };
    h.OnClose = [this](int code, const std::string& reason) { Add("close:" + std::to_string(code) + ":" + reason); };
    return h;
  }

  // The first event that starts with one of "close:" / "error:" (the end of a socket).
  std::string WaitForEnd() {
    // The predicate scans from the start, so an end that came before the call counts too. After
    // kWait without one the result is an empty string, which fails the callers' comparisons.
    std::unique_lock<std::mutex> lock(mutex_);
    std::string found;
    cv_.wait_for(lock, kWait, [&] {
      for (const auto& e : events_)
        if (e.rfind("close:", 0) == 0 || e.rfind("error:", 0) == 0) {
          found = e;
          return true;
        }
      return false;
    });
    return found;
  }

  bool WaitForCount(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, kWait, [&] { return events_.size() >= n; });
  }

  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
    cv_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> events_;
};

class WebSocketInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!interop::Installed(interop::kNginx) || !interop::Installed(interop::kPython))
      GTEST_SKIP() << "nginx or python3 missing: run tools/install_deps.sh";
    NetSettings::Reset();
    std::string error;
    ASSERT_TRUE(backend_.Start(kBackend, &error)) << error;
    ASSERT_TRUE(nginx_.Start(kProxy, backend_.Port(), &error)) << error;
    NetSettings::SetExtraCaFile(nginx_.CaFile());
  }
  void TearDown() override { NetSettings::Reset(); }

  // Blocks until the first close or error, so it suits paths where the server ends the connection
  // or the connect fails. The handlers go in before Connect(), or an early event could be missed.
  std::string Connect(const std::string& path) {
    ws_.SetHandlers(rec_.Handlers());
    EXPECT_TRUE(ws_.Connect(nginx_.WsUrl(path)));
    return rec_.WaitForEnd();
  }

  interop::PythonBackend backend_;
  interop::Nginx nginx_;
  // Declared before ws_ so that it is destroyed after it: the handlers point to this recorder
  // until ~WebSocket() stops them.
  Recorder rec_;
  WebSocket ws_;
};

struct CloseCase {
  int code;
  const char* reason;
  // The reason as it goes into the path; the backend unquotes it. "/close/1001/going%20away"
  // splits into an empty part, "close", "1001" and "going%20away", and the last comes back as
  // "going away".
  const char* encoded;
};

class WebSocketInteropClose : public WebSocketInteropTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WebSocketInteropClose, ThePeersCodeAndReasonReachTheOwnerThroughTheTlsProxy) {
  const auto& c = GetParam();
  std::string end = Connect("/close/" + std::to_string(c.code) + "/" + c.encoded);
  EXPECT_EQ(end, "close:" + std::to_string(c.code) + ":" + c.reason) << backend_.Output();
  auto events = rec_.Events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "open");
  EXPECT_EQ(events[1], "message:hello");
}

INSTANTIATE_TEST_SUITE_P(Codes, WebSocketInteropClose,
                         ::testing::Values(CloseCase{1000, "bye", "bye"}, CloseCase{1001, "going away", "going%20away"},
                                           CloseCase{1011, "server fault", "server%20fault"},
                                           CloseCase{4000, "match over", "match%20over"}),
                         [](const auto& info) { return std::to_string(info.param.code); });

// An echo path stays open until the client closes it, so the fixture's Connect() would sit out its
// whole wait here. The test polls for the open state instead, because Send() drops frames before
// that.
TEST_F(WebSocketInteropTest, AnEchoRoundTripsThroughTheProxy) {
  ws_.SetHandlers(rec_.Handlers());
  ASSERT_TRUE(ws_.Connect(nginx_.WsUrl("/echo")));
  const auto end = std::chrono::steady_clock::now() + kWait;
  while (!ws_.IsOpen() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ws_.IsOpen());
  const std::string big(200000, 'k');
  EXPECT_TRUE(ws_.Send(big));
  ASSERT_TRUE(rec_.WaitForCount(2));
  ws_.Close(1000, "done");
  EXPECT_EQ(rec_.WaitForEnd(), "close:1000:done");
  auto events = rec_.Events();
  ASSERT_GE(events.size(), 2u);
  // "message:" adds 8 characters, so 200000 become 200008. The content check below uses
  // EXPECT_TRUE, so a failure does not print both long strings.
  EXPECT_EQ(events[1].size(), big.size() + 8);
  EXPECT_TRUE(events[1] == "message:" + big) << "the echo came back changed";
}

struct UnsolicitedCase {
  const char* path;
  const char* what;
};

class WebSocketInteropUnsolicited : public WebSocketInteropTest,
                                    public ::testing::WithParamInterface<UnsolicitedCase> {};

TEST_P(WebSocketInteropUnsolicited, FailsTheUpgradeWithAClearError) {
  std::string end = Connect(GetParam().path);
  // rfind with position 0 is a starts-with test, so more text may follow the expected words.
  EXPECT_EQ(end.rfind("error:WebSocket handshake failed: the server chose " + std::string(GetParam().what) +
                          " the client did not ask for",
                      0),
            0u)
      << end;
  for (const auto& e : rec_.Events()) EXPECT_NE(e, "open");
  EXPECT_FALSE(ws_.IsOpen());
}

// The names skip the leading slash, which gtest does not accept in a test name: "/ext" becomes
// "ext".
INSTANTIATE_TEST_SUITE_P(Cases, WebSocketInteropUnsolicited,
                         ::testing::Values(UnsolicitedCase{"/ext", "an extension"},
                                           UnsolicitedCase{"/proto", "a subprotocol"}),
                         [](const auto& info) { return std::string(info.param.path + 1); });

TEST_F(WebSocketInteropTest, ADeclinedUpgradeGivesItsStatusAndRetryAfter) {
  std::string end = Connect("/full");
  EXPECT_NE(end.find("error:"), std::string::npos) << end;
  EXPECT_NE(end.find("declined the upgrade (HTTP 503; Retry-After: 7)"), std::string::npos) << end;
}

}  // namespace
}  // namespace engine
