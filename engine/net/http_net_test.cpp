/*
 * Drives engine::Http against a scripted server and checks both ends: the response handed to the
 * caller and the requests the server recorded. The fixture starts the script and trusts the test
 * CA; a test then starts a request, usually through Do(), which pumps until the callback has
 * stored the response under the request's id. Only after that does it read the server's record,
 * whose order and length show redirects followed, refused or never sent. NetSettings is shared by
 * the whole process, so the fixture resets it before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/net/http.h"
#include "engine/net/net_settings.h"
#include "engine/testing/log_capture.h"
#include "tools/test_server/test_server.h"

namespace engine {
namespace {

using test_server::Endpoint;
using test_server::HttpExchange;
using test_server::TestServer;

// An entry without a status answers 200, and a path with no entry gets a 404. Entries are not used
// up: /loop answers again and again. A form lists fields the request must have, and further fields
// do not stop the match. The ${...} names in Location values become the server's own host and
// ports. Tests count on the two delays: 3000 ms must outlast the total time-out, and 300 ms the
// pump budget.
const char* kTranscript = R"({"http": [
  {"method": "GET", "path": "/api/user/get-status", "status": 200,
   "headers": {"X-Test": "yes"}, "json": {"data": {"rank": 3}}},
  {"method": "POST", "path": "/api/auth/connect", "form": {"token": "t-1"}, "json": {"data": "ok"}},
  {"method": "PUT", "path": "/api/tutorial/run-battle", "json": {"data": "fought"}},
  {"path": "/api/broken", "status": 502, "body": "<html>bad</html>"},
  {"path": "/img/unit.png", "body_base64": "iVBORw0KGgoAAAAA/wE="},
  {"path": "/slow", "delay_ms": 3000, "body": "late"},
  {"path": "/slow-short", "delay_ms": 300, "body": "short"},
  {"path": "/to-plain", "status": 302, "headers": {"Location": "http://${HOST}:${HTTP_PORT}/plain-target"}},
  {"path": "/plain-target", "body": "reached over plain http"},
  {"path": "/here", "status": 302, "headers": {"Location": "/api/user/get-status?from=here"}},
  {"method": "POST", "path": "/keep-post", "status": 307, "headers": {"Location": "/api/auth/connect"}},
  {"method": "POST", "path": "/see-other", "status": 303, "headers": {"Location": "/img/unit.png"}},
  {"path": "/to-tls", "status": 302, "headers": {"Location": "https://${HOST}:${HTTPS_PORT}/plain-target"}},
  {"method": "POST", "path": "/to-other-host", "status": 307,
   "headers": {"Location": "https://localhost:${HTTPS_PORT}/api/auth/connect"}},
  {"path": "/to-wrong-host-port", "status": 301,
   "headers": {"Location": "https://${HOST}:${WRONG_HOST_PORT}/plain-target"}},
  {"path": "/loop", "status": 302, "headers": {"Location": "/loop"}}
]})";

class HttpNetTest : public ::testing::Test {
 protected:
  // http_ is a member and so exists before this runs. The client must therefore take up the CA
  // file set here for requests sent later, not just what was set when it was built.
  void SetUp() override {
    NetSettings::Reset();
    std::string error;
    ASSERT_TRUE(server_.StartScript(kTranscript, &error)) << error;
    server_.TrustTestCa();
  }
  void TearDown() override { NetSettings::Reset(); }

  // Pumps until the request has finished (bounded).
  HttpResponse Run(Http::Id id) {
    // At most 1000 waits of 10 ms, about 10 s, well above the longest scripted delay. If the
    // request never finishes, the expectation fails and done_[id] adds a default response, whose
    // Ok() is true.
    for (int i = 0; i < 1000 && !done_.count(id); ++i) http_.Pump(std::chrono::milliseconds(10));
    EXPECT_TRUE(done_.count(id)) << "request " << id << " did not finish";
    return done_[id];
  }

  // `start` receives the callback and returns the request's id, which the callback needs as its
  // key but which is not known until `start` returns. Sharing the id solves this, and works only
  // because a callback never runs inside Send(): otherwise the response would be filed under 0.
  // The shared pointer also keeps the id alive if Run gives up first.
  template <class Start>
  HttpResponse Do(Start start) {
    auto id = std::make_shared<Http::Id>(0);
    *id = start([this, id](const HttpResponse& r) { done_[*id] = r; });
    return Run(*id);
  }

  // Declared first, so the server outlives the client. done_ goes before http_, which holds as
  // long as ~Http runs no callbacks.
  TestServer server_;
  Http http_;
  std::map<Http::Id, HttpResponse> done_;
};

class HttpBothSchemes : public HttpNetTest, public ::testing::WithParamInterface<Endpoint> {};

TEST_P(HttpBothSchemes, GetSendsEncodedQueryAndReadsStatusHeadersBody) {
  // Left unencoded, the & and = in the token would split it into a second field, and the space
  // would break the request line. The é checks bytes above 127.
  HttpFields query{{"token", "a b&c=d/é"}, {"APP_VERSION", "0.91.0000"}};
  auto r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/api/user/get-status", GetParam()), query, cb); });
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"data":{"rank":3}})");
  // Asked for in lower case although the server sends "X-Test".
  EXPECT_EQ(r.Header("x-test"), "yes");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  auto reqs = server_.HttpRequests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].scheme, GetParam() == Endpoint::Plain ? "http" : "https");
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].query_fields, (test_server::Fields{{"token", "a b&c=d/é"}, {"APP_VERSION", "0.91.0000"}}));
}

TEST_P(HttpBothSchemes, PostFormAndPutJsonArriveAsSent) {
  auto r = Do([&](auto cb) {
    // A raw + in a form reads back as a space, so it has to arrive encoded. The empty field must
    // arrive as a key with no value, not be dropped.
    return http_.PostForm(server_.HttpUrl("/api/auth/connect", GetParam()),
                          {{"token", "t-1"}, {"name", "Grelbo + friends"}, {"empty", ""}}, cb);
  });
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, R"({"data":"ok"})");
  std::string json = R"({"players":[1,2],"note":"a&b"})";
  r = Do([&](auto cb) { return http_.PutJson(server_.HttpUrl("/api/tutorial/run-battle", GetParam()), json, cb); });
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, R"({"data":"fought"})");

  auto reqs = server_.HttpRequests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(reqs[0].form, (test_server::Fields{{"token", "t-1"}, {"name", "Grelbo + friends"}, {"empty", ""}}));
  EXPECT_EQ(reqs[1].method, "PUT");
  // PutJson's default content type, as the call names none.
  EXPECT_EQ(reqs[1].Header("Content-Type"), "application/json");
  EXPECT_EQ(reqs[1].body, json);
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpBothSchemes, ::testing::Values(Endpoint::Plain, Endpoint::Tls),
                         [](const auto& info) { return info.param == Endpoint::Plain ? "http" : "https"; });

TEST_F(HttpNetTest, ErrorStatusKeepsBodyAndGivesTheStatusLine) {
  auto r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/api/broken", Endpoint::Tls), {}, cb); });
  EXPECT_FALSE(r.Ok());
  // The server did answer, so this is not a transfer failure: Ok() is false because of the status
  // alone, and the body stays readable.
  EXPECT_FALSE(r.transfer_failed);
  EXPECT_EQ(r.status, 502);
  EXPECT_EQ(r.error, "HTTP/1.1 502 Bad Gateway");
  EXPECT_EQ(r.body, "<html>bad</html>");
  r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/nothing/here"), {}, cb); });
  // The script has no such path.
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.error, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpNetTest, BinaryDownloadKeepsEveryByte) {
  auto r = Do([&](auto cb) { return http_.Download(server_.HttpUrl("/img/unit.png", Endpoint::Tls), {}, cb); });
  EXPECT_TRUE(r.Ok()) << r.error;
  // The zeros would end a C string early, and 0x89 and 0xFF would not survive handling as UTF-8
  // text. The expected string is built with an explicit length, 14 bytes, for the same reason.
  const unsigned char expected[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 0xFF, 0x01};
  EXPECT_EQ(r.body, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

struct CertCase {
  const char* name;
  Endpoint endpoint;
  // False takes away the CA the fixture had set, so that a certificate accepted in the other tests
  // has no trusted issuer.
  bool trust_test_ca;
};

class HttpCertificateFailure : public HttpNetTest, public ::testing::WithParamInterface<CertCase> {};

TEST_P(HttpCertificateFailure, IsATransferFailureAndNothingIsServed) {
  // SetUp has already trusted the test CA, so this has to come after it and before the request.
  if (!GetParam().trust_test_ca) NetSettings::SetExtraCaFile("");
  auto r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/api/user/get-status", GetParam().endpoint), {}, cb); });
  EXPECT_TRUE(r.transfer_failed);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.body.empty());
  // The handshake fails before any HTTP is sent, so a token in the URL would not have left the
  // client.
  EXPECT_TRUE(server_.HttpRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpCertificateFailure,
                         ::testing::Values(CertCase{"untrusted_ca", Endpoint::TlsUntrusted, true},
                                           CertCase{"wrong_host", Endpoint::TlsWrongHost, true},
                                           CertCase{"test_ca_not_trusted", Endpoint::Tls, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpNetTest, SecureRequestNeverFallsBackToPlainHttp) {
  // The plain port speaks HTTP only: the TLS handshake fails and nothing is sent in clear.
  std::string https_to_plain_port =
      "https://127.0.0.1:" + std::to_string(server_.Port(Endpoint::Plain)) + "/plain-target";
  // Leaves no entry in the server's record, which is why only one request is counted at the end.
  auto r = Do([&](auto cb) { return http_.Get(https_to_plain_port, {}, cb); });
  EXPECT_TRUE(r.transfer_failed);
  // A redirect from https to http is not followed.
  r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/to-plain", Endpoint::Tls), {}, cb); });
  EXPECT_FALSE(r.Ok());
  // If the redirect were followed, this body would come back.
  EXPECT_NE(r.body, "reached over plain http");
  auto reqs = server_.HttpRequests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].path, "/to-plain");
  EXPECT_EQ(reqs[0].scheme, "https");
}

TEST_F(HttpNetTest, SameOriginRedirectsAreFollowed) {
  auto r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/here", Endpoint::Tls), {{"token", "t-1"}}, cb); });
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, R"({"data":{"rank":3}})");
  EXPECT_EQ(r.Header("X-Test"), "yes") << "headers are the final answer's";
  // 307 repeats the POST with its body; 303 goes on as a GET without it.
  r = Do([&](auto cb) { return http_.PostForm(server_.HttpUrl("/keep-post", Endpoint::Tls), {{"token", "t-1"}}, cb); });
  EXPECT_EQ(r.body, R"({"data":"ok"})") << r.error;
  r = Do([&](auto cb) { return http_.PostForm(server_.HttpUrl("/see-other", Endpoint::Tls), {{"token", "t-1"}}, cb); });
  EXPECT_TRUE(r.Ok()) << r.error;
  auto reqs = server_.HttpRequests();
  // Three calls with two requests each: a redirect at 0, 2 and 4, and its target at 1, 3 and 5.
  ASSERT_EQ(reqs.size(), 6u);
  EXPECT_EQ(reqs[1].path, "/api/user/get-status");
  // The Location's query replaces the original one: the token sent to /here is not carried over to
  // the target.
  EXPECT_EQ(reqs[1].query_fields, (test_server::Fields{{"from", "here"}}));
  EXPECT_EQ(reqs[3].method, "POST");
  EXPECT_EQ(reqs[3].form, (test_server::Fields{{"token", "t-1"}}));
  EXPECT_EQ(reqs[5].method, "GET");
  EXPECT_TRUE(reqs[5].body.empty());
  for (const auto& q : reqs) EXPECT_EQ(q.scheme, "https");
}

TEST_F(HttpNetTest, RedirectLoopEndsAsAFailure) {
  auto r = Do([&](auto cb) { return http_.Get(server_.HttpUrl("/loop", Endpoint::Tls), {}, cb); });
  EXPECT_TRUE(r.transfer_failed);
  EXPECT_EQ(r.error, "too many redirects");
  // The first request and eight followed redirects. The redirect in the ninth answer is one too
  // many.
  EXPECT_EQ(server_.HttpRequests().size(), 9u);
}

struct OffOriginCase {
  const char* name;
  Endpoint from;
  const char* path;
  // A POST also carries the token in its form, so that case covers the body as well as the URL.
  HttpMethod method;
};

class HttpOffOriginRedirect : public HttpNetTest, public ::testing::WithParamInterface<OffOriginCase> {};

TEST_P(HttpOffOriginRedirect, IsRefusedAndTheOtherEndpointGetsNothing) {
  const std::string token = "secret-token-417";
  // Registered before the request so that any line logged about it is already subject to masking.
  Log::AddSecret(token);
  LogCapture log;
  HttpRequest req;
  req.method = GetParam().method;
  req.url = server_.HttpUrl(GetParam().path, GetParam().from);
  req.query = {{"token", token}};
  if (req.method == HttpMethod::Post) req.form = {{"token", token}};
  auto r = Do([&](auto cb) { return http_.Send(req, cb); });
  // Done before the ASSERT below, which could leave the test early with the token still
  // registered.
  Log::RemoveSecret(token);
  EXPECT_TRUE(r.transfer_failed);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "redirect to another origin refused");
  EXPECT_TRUE(r.body.empty());
  auto reqs = server_.HttpRequests();
  // The record covers the server's plain and TLS ports alike, so a followed redirect would show up
  // as a second entry.
  ASSERT_EQ(reqs.size(), 1u) << "only the first address was asked";
  EXPECT_EQ(reqs[0].path, GetParam().path);
  EXPECT_TRUE(log.Contains("redirect to another origin refused"));
  EXPECT_FALSE(log.Contains(token));
  // The refusal is logged without the address, which would hold the token in its query.
  EXPECT_FALSE(log.Contains("127.0.0.1"));
}

// Between them the cases vary the parts of an origin. "localhost" changes only the host name, the
// wrong-host port only the port, and the other two change scheme and port together. Going from
// http to https is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpOffOriginRedirect,
    ::testing::Values(OffOriginCase{"plain_to_tls_port", Endpoint::Plain, "/to-tls", HttpMethod::Get},
                      OffOriginCase{"post_to_other_host", Endpoint::Tls, "/to-other-host", HttpMethod::Post},
                      OffOriginCase{"to_other_tls_port", Endpoint::Tls, "/to-wrong-host-port", HttpMethod::Get},
                      OffOriginCase{"tls_to_plain", Endpoint::Tls, "/to-plain", HttpMethod::Get}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpNetTest, TotalTimeOutIsATransferFailure) {
  HttpRequest req;
  req.url = server_.HttpUrl("/slow", Endpoint::Tls);
  // Well below the 3000 ms delay of /slow, so the limit is reached before the answer.
  req.total_timeout = std::chrono::milliseconds(200);
  auto r = Do([&](auto cb) { return http_.Send(req, cb); });
  EXPECT_TRUE(r.transfer_failed);
  EXPECT_EQ(r.status, 0);
  // curl names it "timed out", or "timeout" when the limit falls in the TLS handshake.
  EXPECT_TRUE(r.error.find("timed out") != std::string::npos || r.error.find("timeout") != std::string::npos)
      << r.error;
  EXPECT_NE(r.body, "late");
}

TEST_F(HttpNetTest, CancelledRequestNeverCallsBack) {
  bool cancelled_called = false;
  Http::Id cancelled =
      http_.Get(server_.HttpUrl("/slow-short"), {}, [&](const HttpResponse&) { cancelled_called = true; });
  // Waits, for up to 5 s, until the server has the request, so that Cancel meets one in flight and
  // not one still queued. The 300 ms delay leaves time to cancel before the answer.
  for (int i = 0; i < 500 && server_.HttpRequests().empty(); ++i) http_.Pump(std::chrono::milliseconds(10));
  ASSERT_EQ(server_.HttpRequests().size(), 1u);
  EXPECT_TRUE(http_.IsPending(cancelled));
  EXPECT_TRUE(http_.Cancel(cancelled));
  // The id is unknown after the first Cancel, so a second one reports false.
  EXPECT_FALSE(http_.Cancel(cancelled));
  EXPECT_FALSE(http_.IsPending(cancelled));
  // A later, slower request finishing shows the cancelled one had its chance to answer.
  HttpRequest later;
  later.url = server_.HttpUrl("/slow-short");
  // Takes the same 300 ms but starts later, so the cancelled answer would have been due first.
  auto r = Do([&](auto cb) { return http_.Send(later, cb); });
  EXPECT_EQ(r.body, "short");
  EXPECT_FALSE(cancelled_called);
  EXPECT_EQ(http_.PendingCount(), 0u);
}

TEST_F(HttpNetTest, CallbacksRunOnlyInPumpAndMayStartRequests) {
  bool inner_done = false;
  bool outer_done = false;
  http_.Get(server_.HttpUrl("/api/user/get-status"), {}, [&](const HttpResponse&) {
    outer_done = true;
    // Sent from inside a callback, so Pump has to cope with a new request while it is running
    // callbacks.
    http_.Get(server_.HttpUrl("/api/user/get-status"), {}, [&](const HttpResponse& r) { inner_done = r.Ok(); });
  });
  // Key 0 cannot clash with a real request, as an Id is never 0. The scheme is refused without a
  // transfer, yet the failure still has to wait for a Pump.
  Http::Id bad = http_.Get("ftp://127.0.0.1/file", {}, [&](const HttpResponse& r) { done_[0] = r; });
  EXPECT_TRUE(http_.IsPending(bad)) << "even a refused address is reported through Pump";
  EXPECT_FALSE(outer_done);
  // Waits for the inner request only. The refused one was finished long before, and callbacks run
  // in the order of finishing.
  for (int i = 0; i < 500 && !inner_done; ++i) http_.Pump(std::chrono::milliseconds(10));
  EXPECT_TRUE(outer_done);
  EXPECT_TRUE(inner_done);
  ASSERT_TRUE(done_.count(0));
  EXPECT_TRUE(done_[0].transfer_failed);
  EXPECT_NE(done_[0].error.find("unsupported address"), std::string::npos);
}

TEST(HttpEncoding, KeepsUnreservedAndEncodesTheRest) {
  EXPECT_EQ(Http::UrlEncode("aZ09-_.~"), "aZ09-_.~");
  // A space becomes %20, not +, hex digits are upper case, and é is encoded as its two UTF-8
  // bytes, C3 and A9.
  EXPECT_EQ(Http::UrlEncode("a b&c=d+/é"), "a%20b%26c%3Dd%2B%2F%C3%A9");
  // An empty value keeps its "=".
  EXPECT_EQ(Http::EncodeFields({{"k 1", "v&"}, {"e", ""}}), "k%201=v%26&e=");
}

TEST_F(HttpNetTest, APumpBudgetFinishesANearTlsRequestInOnePumpAndEndsTheWaitForASlowAnswer) {
  // Generous, so a loaded machine still answers within it; a real frame uses a few ms.
  http_.SetPumpBudget(std::chrono::milliseconds(200));
  bool fast = false;
  http_.Get(server_.HttpUrl("/api/user/get-status", Endpoint::Tls), {}, [&](const HttpResponse& r) {
    EXPECT_TRUE(r.Ok()) << r.error;
    fast = true;
  });
  int pumps = 0;
  // Pump() is called without a wait, so the waiting comes from the budget alone. The cap of 100
  // ends the loop if the request never finishes.
  while (!fast && pumps < 100) {
    http_.Pump();
    ++pumps;
  }
  EXPECT_TRUE(fast);
  EXPECT_LE(pumps, 2) << "connect, handshake and answer should not take a pump each";

  // The answer comes 300 ms later: the pump returns when its budget is spent.
  bool slow = false;
  const Http::Id id =
      http_.Get(server_.HttpUrl("/slow-short", Endpoint::Tls), {}, [&](const HttpResponse&) { slow = true; });
  // Returns after about 200 ms with the answer still some 100 ms away. Spending the budget does
  // not fail or cancel the request: it stays pending for the pumps below.
  http_.Pump();
  EXPECT_FALSE(slow);
  EXPECT_TRUE(http_.IsPending(id));
  for (int i = 0; i < 500 && !slow; ++i) http_.Pump(std::chrono::milliseconds(10));
  EXPECT_TRUE(slow);
}

}  // namespace
}  // namespace engine
