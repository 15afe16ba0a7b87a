/*
 * Drives WebSocket against a scripted in-process server over ws and wss, and checks both ends: the
 * handler events the client raised and the events the server logged. The fixture loads a
 * transcript that says how the server greets, answers, closes or drops, and some tests replace it
 * with their own. Recorder stores handler calls as prefixed strings on the socket's thread, while
 * the test thread waits for a prefix or a count. Tests set the handlers before Connect() and wait
 * for an event before they read state that depends on it. Raw sockets stand in for peers that stay
 * silent or refuse.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/net_settings.h"
#include "engine/net/web_socket.h"
#include "engine/testing/log_capture.h"
#include "tools/test_server/test_server.h"

namespace engine {
namespace {

using test_server::Endpoint;
using test_server::TestServer;
using test_server::WsEvent;

// Upper bound for one wait, not a delay: a wait returns as soon as its event is there. It has to
// stay well above the 600 ms and 300 ms timings used below.
constexpr auto kWait = std::chrono::seconds(5);

// Collects what the handlers report, from the socket's thread.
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

  // Events already stored count as well, so it does not matter whether the event comes before or
  // after this call. False means kWait ran out.
  bool WaitForPrefix(const std::string& prefix) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, kWait, [&] { return FindLocked(prefix) != nullptr; });
  }

  bool WaitForCount(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, kWait, [&] { return events_.size() >= n; });
  }

  // Returns a copy of the first match, or an empty string when there is none, so comparing with ""
  // asserts that no such event was recorded.
  std::string Find(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* e = FindLocked(prefix);
    return e ? *e : std::string();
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

  // The caller must hold mutex_. The pointer goes into events_, and a later push_back may move the
  // strings, so it must not be used once the lock is released.
  const std::string* FindLocked(const std::string& prefix) const {
    for (const auto& e : events_)
      if (e.rfind(prefix, 0) == 0) return &e;
    return nullptr;
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> events_;
};

// Connects with `rec`'s handlers and waits for the open.
::testing::AssertionResult OpenSocket(WebSocket& ws, Recorder& rec, const std::string& url) {
  ws.SetHandlers(rec.Handlers());
  if (!ws.Connect(url)) return ::testing::AssertionFailure() << "Connect refused";
  if (!rec.WaitForPrefix("open")) return ::testing::AssertionFailure() << ::testing::PrintToString(rec.Events());
  return ::testing::AssertionSuccess();
}

const char* kTranscript = R"({
  "ws": [ { "path": "/match/*",
            "on_open": [ {"send": {"action": "hello"}} ],
            "on": [ {"match": {"cmd": "connect"}, "reply": [ {"send": {"action": "enter", "id": 7}} ]},
                    {"match": {"cmd": "bye"}, "reply": [ {"close": 4001, "reason": "see you"} ]},
                    {"text": "drop-me", "reply": [ {"drop": true} ]},
                    {"match": {"cmd": "timeline"}, "reply": [
                      {"apart": [ {"delay_ms": 600, "send": {"action": "late"}}, {"send": {"action": "later"}} ]},
                      {"send": {"action": "started"}} ]} ],
            "echo": true } ]
})";

class WebSocketNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NetSettings::Reset();
    std::string error;
    ASSERT_TRUE(server_.StartScript(kTranscript, &error)) << error;
    server_.TrustTestCa();
  }
  void TearDown() override { NetSettings::Reset(); }

  // Belongs to the fixture, so it outlives the sockets and recorders that are locals of a test
  // body.
  TestServer server_;
};

class WebSocketBothSchemes : public WebSocketNetTest, public ::testing::WithParamInterface<Endpoint> {};

TEST_P(WebSocketBothSchemes, OpensExchangesFramesAndClosesCleanly) {
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  // Nothing is connected yet, so the frame is dropped, not kept for later; the server's event list
  // at the end would show it otherwise.
  EXPECT_FALSE(ws.Send("too early"));
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/match/abc?token=secret", GetParam())));
  // Refused both while connecting and once open, so the result does not depend on how fast the
  // first connect gets through.
  EXPECT_FALSE(ws.Connect(server_.WsUrl("/match/abc", GetParam()))) << "second connect while connecting";

  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"hello\"}")) << ::testing::PrintToString(rec.Events());
  EXPECT_EQ(rec.Events().front(), "open");
  EXPECT_TRUE(ws.IsOpen());

  EXPECT_TRUE(ws.Send(R"({"cmd":"connect","gameId":"g1"})"));
  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"enter\""));
  EXPECT_TRUE(ws.Send("plain echo"));
  ASSERT_TRUE(rec.WaitForPrefix("message:plain echo"));

  // A push on the server's own initiative, with no client frame before it.
  server_.WsSend(R"({"action":"pushed"})");
  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"pushed\"}"));

  ws.Close(1000, "done");
  ASSERT_TRUE(rec.WaitForPrefix("close:"));
  EXPECT_EQ(rec.Find("close:"), "close:1000:done");
  // No polling is needed: the state must already read Closed by the time the close event has been
  // seen.
  EXPECT_EQ(ws.ReadyState(), WebSocketState::Closed);

  // The server records the close on its own side, perhaps later than the client reports it, so
  // wait before taking the list.
  ASSERT_TRUE(server_.WaitFor(
      [](const auto&, const std::vector<WsEvent>& w) { return !w.empty() && w.back().kind == WsEvent::Kind::Close; }));
  auto events = server_.WsEvents();
  // The open, two client frames and the close make four. The greeting, the replies and the push
  // are not in this list, and neither are the early Send() and the refused second Connect().
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, WsEvent::Kind::Open);
  EXPECT_EQ(events[0].scheme, GetParam() == Endpoint::Plain ? "ws" : "wss");
  // The query must reach the server unchanged as part of the path.
  EXPECT_EQ(events[0].path, "/match/abc?token=secret");
  EXPECT_EQ(events[1].text, R"({"cmd":"connect","gameId":"g1"})");
  EXPECT_EQ(events[2].text, "plain echo");
  EXPECT_EQ(events[3].code, 1000);
  EXPECT_EQ(events[3].reason, "done");
}

INSTANTIATE_TEST_SUITE_P(Schemes, WebSocketBothSchemes, ::testing::Values(Endpoint::Plain, Endpoint::Tls),
                         [](const auto& info) { return info.param == Endpoint::Plain ? "ws" : "wss"; });

TEST_F(WebSocketNetTest, ServerCloseCodeAndReasonReachTheClient) {
  Recorder rec;
  WebSocket ws;
  ASSERT_TRUE(OpenSocket(ws, rec, server_.WsUrl("/match/1", Endpoint::Tls)));
  ws.Send(R"({"cmd":"bye"})");
  ASSERT_TRUE(rec.WaitForPrefix("close:"));
  EXPECT_EQ(rec.Find("close:"), "close:4001:see you");
  // A close by the peer is a normal end: it must come through OnClose alone, without OnError.
  EXPECT_EQ(rec.Find("error:"), "");
  EXPECT_EQ(ws.ReadyState(), WebSocketState::Closed);
}

TEST_F(WebSocketNetTest, ATimelineApartWaitsWithoutHoldingUpLaterAnswers) {
  Recorder rec;
  WebSocket ws;
  ASSERT_TRUE(OpenSocket(ws, rec, server_.WsUrl("/match/1", Endpoint::Tls)));
  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"hello\"}"));
  ws.Send(R"({"cmd":"timeline"})");
  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"started\"}"));
  // "started" has been seen, so the 600 ms wait is under way; the echo has to overtake "late" for
  // the order below to hold.
  ws.Send("echo while it waits");
  ASSERT_TRUE(rec.WaitForPrefix("message:{\"action\":\"later\"}")) << ::testing::PrintToString(rec.Events());
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"open", R"(message:{"action":"hello"})",
                                                    R"(message:{"action":"started"})", "message:echo while it waits",
                                                    R"(message:{"action":"late"})", R"(message:{"action":"later"})"}));
}

TEST_F(WebSocketNetTest, DroppedLinkClosesAbnormally) {
  Recorder rec;
  WebSocket ws;
  ASSERT_TRUE(OpenSocket(ws, rec, server_.WsUrl("/match/1")));
  ws.Send("drop-me");
  ASSERT_TRUE(rec.WaitForPrefix("close:"));
  // Only the code is fixed for a lost link, so the reason after "close:1006:" is left open.
  EXPECT_EQ(rec.Find("close:").rfind("close:1006:", 0), 0u) << rec.Find("close:");
}

// Certificate problems must end the attempt with an error, never an open socket.
struct TlsFailureCase {
  const char* name;
  Endpoint endpoint;
  bool trust_test_ca;
  const char* reason;  // part of the verification error
};

class WebSocketTlsFailure : public WebSocketNetTest, public ::testing::WithParamInterface<TlsFailureCase> {};

TEST_P(WebSocketTlsFailure, FailsWithAnErrorAndNeverOpens) {
  const auto& c = GetParam();
  // SetUp() has already made the test CA trusted, so this case has to take that back before
  // Connect().
  if (!c.trust_test_ca) NetSettings::SetExtraCaFile("");
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/match/1", c.endpoint)));
  ASSERT_TRUE(rec.WaitForPrefix("error:"));
  std::string error = rec.Find("error:");
  EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  // A single event proves that neither an open nor a close went with the error.
  EXPECT_EQ(rec.Events().size(), 1u) << ::testing::PrintToString(rec.Events());
  EXPECT_EQ(ws.ReadyState(), WebSocketState::Closed);
  // The server must agree: the attempt ended during TLS, before any WebSocket was opened on its
  // side.
  EXPECT_EQ(server_.OpenWsConnections(), 0);
  EXPECT_TRUE(server_.WsEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSocketTlsFailure,
                         ::testing::Values(TlsFailureCase{"untrusted_ca", Endpoint::TlsUntrusted, true, "local issuer"},
                                           TlsFailureCase{"wrong_host", Endpoint::TlsWrongHost, true, "mismatch"},
                                           TlsFailureCase{"test_ca_not_trusted", Endpoint::Tls, false, "local issuer"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketNetTest, MessageOverTheLimitClosesWith1009) {
  std::string small(1000, 'a');
  std::string big(2000, 'b');
  ASSERT_TRUE(server_.SetTranscript(R"({"ws":[{"path":"/big","on_open":[{"send":")" + small + R"("},{"send":")" + big +
                                    R"("}]}]})"));
  Recorder rec;
  WebSocket ws;
  // The limit lies between the two messages: 1000 bytes pass under 1024, 2000 do not. It must be
  // set before Connect(), which is when a connection takes its limits.
  ws.SetMaxMessageSize(1024);
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/big", Endpoint::Tls)));
  ASSERT_TRUE(rec.WaitForPrefix("close:"));
  auto events = rec.Events();
  // Open, the small message and the close. The big one must not be delivered, not even in part.
  ASSERT_EQ(events.size(), 3u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[1], "message:" + small);
  EXPECT_EQ(events[2].rfind("close:1009:", 0), 0u) << events[2];
}

TEST_F(WebSocketNetTest, BinaryMessagesAreDroppedWithAnErrorAndTextGoesOn) {
  ASSERT_TRUE(server_.SetTranscript(
      R"({"ws":[{"path":"/bin","on_open":[{"send":"{\"a\":1}","binary":true},{"send":"after"}]}]})"));
  engine::LogCapture log;
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/bin", Endpoint::Tls)));
  ASSERT_TRUE(rec.WaitForPrefix("message:"));
  // The binary frame was sent first, so it would stand before "after" if it had been delivered.
  // The error goes to the log and not to OnError, and the connection stays usable.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"open", "message:after"}));
  engine::Log::Pump();
  // The payload {"a":1} is 7 bytes long, the number expected in the log text.
  EXPECT_TRUE(log.Contains("binary message of 7 bytes was dropped"));
}

TEST_F(WebSocketNetTest, LargeMessageUnderTheDefaultLimitArrivesWhole) {
  std::string big(2 * 1024 * 1024, 'x');
  ASSERT_TRUE(server_.SetTranscript(R"({"ws":[{"path":"/big","on_open":[{"send":")" + big + R"("}]}]})"));
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/big", Endpoint::Tls)));
  ASSERT_TRUE(rec.WaitForCount(2));
  // 2 MiB are 2097152 characters, plus 8 for "message:", so a message cut short or delivered in
  // pieces fails here.
  EXPECT_EQ(rec.Events()[1].size(), big.size() + 8);
}

TEST_F(WebSocketNetTest, SendFromManyThreadsKeepsEachThreadsOrder) {
  ASSERT_TRUE(server_.SetTranscript(R"({"ws":[{"path":"*"}]})"));
  Recorder rec;
  WebSocket ws;
  // The socket must be open before the threads start, since Send() drops frames until then.
  ASSERT_TRUE(OpenSocket(ws, rec, server_.WsUrl("/many")));
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&ws, t] {
      for (int i = 0; i < kEach; ++i) ws.Send(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& t : threads) t.join();
  // 4 threads with 50 frames each make 200; a lost frame makes this wait fail.
  ASSERT_TRUE(server_.WaitForWsMessages(kThreads * kEach));
  // The next number expected from each thread. Frames of different threads may mix freely: after
  // "2:0" next[2] is 1, whatever the others send before "2:1".
  std::vector<int> next(kThreads, 0);
  for (const auto& m : server_.WsMessages()) {
    int t = std::stoi(m.substr(0, m.find(':')));
    int i = std::stoi(m.substr(m.find(':') + 1));
    EXPECT_EQ(i, next[t]) << m;
    // Set from i and not just incremented, so one gap gives one failure: after "2:4" and "2:6",
    // "2:7" is accepted again.
    next[t] = i + 1;
  }
}

TEST_F(WebSocketNetTest, SendInsideOpenHandlerGoesOutFirst) {
  ASSERT_TRUE(server_.SetTranscript(R"({"ws":[{"path":"*"}]})"));
  WebSocket ws;
  WebSocket::Handlers h;
  // Works only if the socket already counts as open when OnOpen runs; otherwise Send() would drop
  // the frame.
  h.OnOpen = [&ws] { ws.Send("first"); };
  ws.SetHandlers(h);
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/x")));
  // Once "first" has arrived the socket is known to be open, so "second" cannot be dropped for
  // being early.
  ASSERT_TRUE(server_.WaitForWsMessages(1));
  ws.Send("second");
  ASSERT_TRUE(server_.WaitForWsMessages(2));
  EXPECT_EQ(server_.WsMessages(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(WebSocketNetTest, OneSocketServesConsecutiveConnections) {
  Recorder rec;
  WebSocket ws;
  ASSERT_TRUE(OpenSocket(ws, rec, server_.WsUrl("/match/1")));
  // The client can see its open before the server has registered the connection; the
  // server's greeting comes after that, so a close on cue now reaches this connection.
  ASSERT_TRUE(rec.WaitForPrefix("message:"));
  server_.WsClose(1000, "next");
  ASSERT_TRUE(rec.WaitForPrefix("close:1000:next"));
  // Called right after the close event, so the socket must accept a new connect by then. The
  // change from ws to wss shows that the scheme is not carried over.
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/match/2", Endpoint::Tls)));
  ASSERT_TRUE(rec.WaitForCount(5));  // open, hello, close, open, hello
  ws.Send("again");
  ASSERT_TRUE(server_.WaitFor([](const auto&, const std::vector<WsEvent>& w) {
    for (const auto& e : w)
      if (e.connection == 2 && e.text == "again") return true;
    return false;
  }));
}

TEST_F(WebSocketNetTest, DestroyingAnOpenSocketClosesItAndSilencesHandlers) {
  Recorder rec;
  {
    WebSocket ws;
    ws.SetHandlers(rec.Handlers());
    ASSERT_TRUE(ws.Connect(server_.WsUrl("/match/1", Endpoint::Tls)));
    ASSERT_TRUE(rec.WaitForPrefix("message:"));
  }
  // Counted after the destructor has returned. The wait for the server's close then gives a stray
  // handler time to show up before the count is compared.
  std::size_t seen = rec.Events().size();
  ASSERT_TRUE(server_.WaitFor(
      [](const auto&, const std::vector<WsEvent>& w) { return !w.empty() && w.back().kind == WsEvent::Kind::Close; }));
  EXPECT_EQ(server_.WsEvents().back().code, 1000);
  EXPECT_EQ(rec.Events().size(), seen) << "no handler after destruction";
  // Destruction closes the link with 1000 but does not report it to the owner.
  EXPECT_EQ(rec.Find("close:"), "");
}

TEST_F(WebSocketNetTest, ClearedHandlersAreNeverCalled) {
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect(server_.WsUrl("/match/1")));
  ASSERT_TRUE(rec.WaitForPrefix("message:"));
  ws.ClearHandlers();
  // Taken after ClearHandlers(), because a handler may still add an event until that call returns.
  std::size_t seen = rec.Events().size();
  server_.WsSend("ignored");
  server_.WsClose(1000);
  ASSERT_TRUE(server_.WaitFor(
      [](const auto&, const std::vector<WsEvent>& w) { return !w.empty() && w.back().kind == WsEvent::Kind::Close; }));
  // With the handlers gone no close event can be awaited, so the state is polled, for at most 100
  // times 10 ms, about one second.
  for (int i = 0; i < 100 && ws.ReadyState() != WebSocketState::Closed; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ws.ReadyState(), WebSocketState::Closed);
  EXPECT_EQ(rec.Events().size(), seen);
}

// A port that accepts TCP connections (the kernel does) but never answers.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which lets the kernel pick a free one;
    // getsockname() then reads back which it was. There is no accept(), so a client connects and
    // then waits in vain for an answer.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port nothing listens on.
int FreePort() {
  // Gets a kernel-chosen port as SilentPort does, but without listen(), and closes the descriptor
  // before returning, so a connect to the port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(WebSocketNetTest, ConnectTimesOutWhenThePeerNeverAnswers) {
  SilentPort silent;
  // With ws the client waits for the handshake answer, with wss already for the TLS one. The same
  // 300 ms limit and error text must cover both. Each round has its own recorder, so events do not
  // mix.
  for (const char* scheme : {"ws", "wss"}) {
    Recorder rec;
    WebSocket ws;
    ws.SetConnectTimeout(std::chrono::milliseconds(300));
    ws.SetHandlers(rec.Handlers());
    ASSERT_TRUE(ws.Connect(std::string(scheme) + "://127.0.0.1:" + std::to_string(silent.port()) + "/"));
    ASSERT_TRUE(rec.WaitForPrefix("error:")) << scheme;
    EXPECT_EQ(rec.Find("error:"), "error:connect timed out") << scheme;
  }
}

TEST_F(WebSocketNetTest, CloseWhileConnectingEndsWithClose) {
  SilentPort silent;
  Recorder rec;
  WebSocket ws;
  ws.SetHandlers(rec.Handlers());
  ASSERT_TRUE(ws.Connect("ws://127.0.0.1:" + std::to_string(silent.port()) + "/"));
  // The silent peer keeps the connect from finishing, so this always hits a socket that is still
  // connecting.
  ws.Close(1000, "gave up");
  ASSERT_TRUE(rec.WaitForPrefix("close:"));
  // The code and reason given to Close() come back as the only event, with no open and no error.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"close:1000:gave up"}));
}

TEST_F(WebSocketNetTest, BadAddressesAndRefusedPortsGiveErrors) {
  int refused = FreePort();
  // A wrong scheme, an empty host and a refused port. Connect() returns true for all three,
  // because even a malformed address is reported through OnError and not by the return value.
  for (std::string url : {std::string("http://127.0.0.1/"), std::string("ws:///nohost"),
                          "ws://127.0.0.1:" + std::to_string(refused) + "/"}) {
    Recorder rec;
    WebSocket ws;
    ws.SetHandlers(rec.Handlers());
    ASSERT_TRUE(ws.Connect(url));
    ASSERT_TRUE(rec.WaitForPrefix("error:")) << url;
    EXPECT_EQ(rec.Events().size(), 1u) << url;
    EXPECT_EQ(rec.Find("error:").find("127.0.0.1"), std::string::npos) << "no address in the error text";
  }
}

}  // namespace
}  // namespace engine
