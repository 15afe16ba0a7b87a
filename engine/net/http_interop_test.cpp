// engine::Http against nginx on loopback (TLS with a test CA, HTTP/2, gzip, rate limits,
// redirects, WebDAV writes) and a Python backend behind it that stops sending.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/net/http.h"
#include "engine/net/net_settings.h"
#include "engine/net/testdata/interop_servers.h"

namespace engine {
namespace {

using interop::Nginx;

// The limits here are tied to waits in the tests. The 1 s keep-alive must stay below the 2 s pause
// of the session test, and the 60 s proxy_read_timeout above the 2 s stall limit, so that the
// client gives up before nginx does. With proxy_buffering off the first bytes of the stalled body
// go straight on to the client. create_full_put_path lets a PUT make the directories it needs.
const char* kServer = R"(
    keepalive_timeout 1s;
    gzip on;
    gzip_types application/json;
    gzip_min_length 100;
    location /slow/ { limit_rate 100k; }
    location /dav/ { dav_methods PUT DELETE; create_full_put_path on; }
    location ~ ^/r301/(.*)$ { return 301 /dav/$1; }
    location ~ ^/r302/(.*)$ { return 302 /dav/$1; }
    location ~ ^/r307/(.*)$ { return 307 /dav/$1; }
    location ~ ^/r308/(.*)$ { return 308 /dav/$1; }
    location /stall { proxy_pass http://127.0.0.1:${BACKEND}; proxy_buffering off; proxy_read_timeout 60s; }
)";

// Sends the headers and the first 64 KB of a 1 MB body, then nothing for a minute.
const char* kStallingBackend = R"(import socket, sys, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(8)
while True:
    c, _ = s.accept()
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = c.recv(4096)
        if not chunk:
            break
        data += chunk
    if not data:
        c.close()
        continue
    c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1048576\r\n\r\n")
    c.sendall(b"x" * 65536)
    time.sleep(60)
    c.close()
)";

class HttpInteropTest : public ::testing::Test {
 protected:
  // GTEST_SKIP and a failed ASSERT both return from here and the test body is not run, but
  // TearDown still is, possibly with http_ null.
  void SetUp() override {
    if (!interop::Installed(interop::kNginx) || !interop::Installed(interop::kPython))
      GTEST_SKIP() << "nginx or python3 missing: run tools/install_deps.sh";
    NetSettings::Reset();
    std::string error;
    // The backend starts first because its port goes into nginx's configuration.
    ASSERT_TRUE(backend_.Start(kStallingBackend, &error)) << error;
    ASSERT_TRUE(nginx_.Start(kServer, backend_.Port(), &error)) << error;
    NetSettings::SetExtraCaFile(nginx_.CaFile());
    http_ = std::make_unique<Http>();
  }
  void TearDown() override {
    // The client goes before the settings it was using. Resetting a null http_ after a skip does
    // nothing.
    http_.reset();
    NetSettings::Reset();
  }

  // Pumps until every request has finished (bounded by `limit`).
  void RunAll(std::chrono::seconds limit = std::chrono::seconds(60)) {
    // The deadline is checked between pumps, so a run can pass it by about one 50 ms wait.
    // Reaching it records a failure but does not stop the test, and the requests stay pending.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (http_->PendingCount() > 0 && std::chrono::steady_clock::now() < end)
      http_->Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(http_->PendingCount(), 0u) << "requests still running";
  }

  // Waits for all pending requests, not just its own. The result is shared with the callback
  // because, past the limit, the request may still be running when this returns, and a later Pump
  // would write to a dead local. In that case the caller gets a default response, with status 0
  // and Ok() true, so the failure shows in RunAll's expectation.
  HttpResponse Do(HttpRequest request, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto result = std::make_shared<HttpResponse>();
    http_->Send(std::move(request), [result](const HttpResponse& r) { *result = r; });
    RunAll(limit);
    return *result;
  }

  HttpRequest Request(HttpMethod method, const std::string& path, std::string body = {}) {
    HttpRequest r;
    r.method = method;
    r.url = nginx_.Url(path);
    r.body = std::move(body);
    // GET and DELETE requests made here have no body and so name no content type.
    if (!r.body.empty()) r.content_type = "text/plain";
    return r;
  }

  // Destroyed in reverse order: the client first, then nginx, then the backend that nginx proxies
  // to.
  interop::PythonBackend backend_;
  Nginx nginx_;
  std::unique_ptr<Http> http_;
};

TEST_F(HttpInteropTest, ASlowLargeDownloadThatKeepsFlowingFinishes) {
  // 10 MB at 100 KB/s: about 100 s, past any whole-transfer limit a client might keep.
  std::string content(10 * 1024 * 1024, '\0');
  // Neighbouring bytes differ: i = 0, 1, 2 give 0, 247 and 238 (494 cut to a byte). The pattern
  // repeats after 8192 bytes, so the loss of a whole such block shows in the size check.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7919) >> 5);
  std::filesystem::create_directories(nginx_.Root() / "slow");
  interop::WriteFile(nginx_.Root() / "slow" / "big.bin", content);
  // 10240 KB at 100 KB/s takes about 102 s, so 200 s leaves nearly double. The default stall limit
  // of 30 s stays in force and must not fire while bytes keep coming.
  auto r = Do(Request(HttpMethod::Get, "/slow/big.bin"), std::chrono::seconds(200));
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body.size(), content.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary.
  EXPECT_TRUE(r.body == content) << "the body arrived changed";
}

TEST_F(HttpInteropTest, ATransferThatStopsSendingFailsClearlyAndHandsBackNoPartialBody) {
  HttpRequest req = Request(HttpMethod::Get, "/stall");
  // Far shorter than the backend's 60 s sleep, and repeated in the expected error text below.
  req.stall_timeout = std::chrono::milliseconds(2000);
  auto r = Do(req);
  EXPECT_TRUE(r.transfer_failed);
  // A 200 and 64 KB had already come in by then, so the client has to drop the status, headers and
  // body it had collected.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("transfer stalled: nothing received for 2000 ms"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty()) << r.body.size() << " bytes of a failed transfer handed back";
  EXPECT_TRUE(r.headers.empty());
}

struct RedirectCase {
  // Names the test and, with ".txt", the file it writes or deletes, so it must be unique and hold
  // only letters, digits and underscores.
  const char* name;
  const char* prefix;
  HttpMethod method;
};

class HttpInteropRedirect : public HttpInteropTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpInteropRedirect, KeepsTheWriteMethodAndItsBody) {
  const auto& c = GetParam();
  const std::string name = std::string(c.name) + ".txt";
  const auto target = nginx_.Root() / "dav" / name;
  std::filesystem::create_directories(target.parent_path());
  // A DELETE needs a file to remove, as nginx answers 404 otherwise. For a PUT the target must not
  // exist yet.
  if (c.method == HttpMethod::Delete) interop::WriteFile(target, "to be deleted");
  const std::string body = "written through a redirect: " + std::string(c.name);
  auto r = Do(Request(c.method, std::string(c.prefix) + name, c.method == HttpMethod::Put ? body : ""));
  EXPECT_TRUE(r.Ok()) << r.error;
  // nginx answers 201 to a PUT that creates the file and 204 to a DELETE.
  EXPECT_TRUE(r.status == 201 || r.status == 204) << r.status;
  if (c.method == HttpMethod::Put) {
    EXPECT_EQ(interop::ReadFile(target), body);
  } else {
    EXPECT_FALSE(std::filesystem::exists(target)) << "the DELETE never reached the target";
  }
  auto log = nginx_.AccessLog(2);
  ASSERT_EQ(log.size(), 2u);
  const char* method = c.method == HttpMethod::Put ? "PUT" : "DELETE";
  // log[0] is the request that got the redirect and log[1] the one that followed it: put_301 asks
  // for /r301/put_301.txt, then /dav/put_301.txt.
  EXPECT_EQ(log[0].method, method);
  EXPECT_EQ(log[1].method, method);
  EXPECT_EQ(log[1].uri, "/dav/" + name);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpInteropRedirect,
                         ::testing::Values(RedirectCase{"put_301", "/r301/", HttpMethod::Put},
                                           RedirectCase{"put_302", "/r302/", HttpMethod::Put},
                                           RedirectCase{"put_307", "/r307/", HttpMethod::Put},
                                           RedirectCase{"put_308", "/r308/", HttpMethod::Put},
                                           RedirectCase{"delete_301", "/r301/", HttpMethod::Delete},
                                           RedirectCase{"delete_302", "/r302/", HttpMethod::Delete},
                                           RedirectCase{"delete_307", "/r307/", HttpMethod::Delete},
                                           RedirectCase{"delete_308", "/r308/", HttpMethod::Delete}),
                         [](const auto& info) { return std::string(info.param.name); });

// All 20 requests are queued before the first Pump, with no earlier request to have opened a
// connection. A client that did not make them wait for the first handshake would open several. The
// callbacks may hold `ok` by reference because nothing pumps after this body ends.
TEST_F(HttpInteropTest, AColdBurstOfRequestsSharesOneHttp2Connection) {
  interop::WriteFile(nginx_.Root() / "status.json", R"({"data":{"rank":3}})");
  int ok = 0;
  for (int i = 0; i < 20; ++i)
    http_->Get(nginx_.Url("/status.json"), {{"n", std::to_string(i)}}, [&](const HttpResponse& r) { ok += r.Ok(); });
  RunAll();
  EXPECT_EQ(ok, 20);
  auto log = nginx_.AccessLog(20);
  ASSERT_EQ(log.size(), 20u);
  std::set<std::string> connections;
  for (const auto& l : log) {
    connections.insert(l.connection);
    EXPECT_EQ(l.protocol, "HTTP/2.0");
  }
  EXPECT_EQ(connections.size(), 1u) << "the burst opened " << connections.size() << " connections";
}

TEST_F(HttpInteropTest, ANewConnectionAfterTheServerClosedAnIdleOneResumesTheTlsSession) {
  // Debian 12's libcurl (7.88) resumes no TLS session on an HTTP/2 connection, so this
  // server speaks HTTP/1.1: each request is a transfer of its own, sharing the session.
  Nginx nginx;
  std::string error;
  // The last argument turns HTTP/2 off for this server.
  ASSERT_TRUE(nginx.Start(kServer, backend_.Port(), &error, false)) << error;
  NetSettings::SetExtraCaFile(nginx.CaFile());
  interop::WriteFile(nginx.Root() / "status.json", R"({"data":{"rank":3}})");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::seconds(2));  // past the 1 s keep-alive
    HttpRequest req;
    // Built by hand because Request() makes URLs for the fixture's nginx_, not for this one.
    req.url = nginx.Url("/status.json");
    auto r = Do(req);
    EXPECT_TRUE(r.Ok()) << r.error;
  }
  auto log = nginx.AccessLog(4);
  ASSERT_EQ(log.size(), 4u);
  std::set<std::string> connections;
  for (const auto& l : log) connections.insert(l.connection);
  EXPECT_EQ(connections.size(), 4u) << "the server should have closed each idle connection";
  // Starts at 1: the first connection has no session to resume. nginx logs "r" for a resumed
  // session and "." for a full handshake.
  for (std::size_t i = 1; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].session_reused, "r") << "a full handshake after an idle close";
  }
}

TEST_F(HttpInteropTest, AGzipReplyIsInflatedWhole) {
  // Builds about 529 KB of JSON, far above gzip_min_length and repetitive enough to shrink well,
  // so the inflated body is much larger than what was received.
  std::string json = "[";
  for (int i = 0; i < 20000; ++i)
    json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"unit"})";
  json += "]";
  interop::WriteFile(nginx_.Root() / "catalogue.json", json);
  auto r = Do(Request(HttpMethod::Get, "/catalogue.json"));
  EXPECT_TRUE(r.Ok()) << r.error;
  // Shows that the reply really came compressed. The header is kept as sent although the body is
  // already inflated, so callers must not inflate it again.
  EXPECT_EQ(r.Header("Content-Encoding"), "gzip");
  EXPECT_EQ(r.body.size(), json.size());
  EXPECT_TRUE(r.body == json);
}

}  // namespace
}  // namespace engine
