// The REST client against the HTTPS test server on loopback.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/node.h"
#include "engine/testing/log_capture.h"
#include "game/model/json_helper.h"
#include "online/api_call_manager.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using test_server::Endpoint;
using test_server::Fields;
using testing_env::OnlineNetTest;

// Holds one shared outcome that the handlers below write into, so a test that starts several calls
// at once can't tell from it which call ended. Such tests wait on the server's request count and
// the client's PendingCount() instead.
class APICallManagerNetTest : public OnlineNetTest {
 protected:
  // Outcome of one call.
  struct Outcome {
    // An unset optional means the handler did not run. That differs from a handler that ran with
    // an empty text, which is what a parse error gives OnFail.
    std::optional<std::string> success;  // reply text
    std::optional<std::string> fail;     // error text
  };
  Outcome outcome;
  // Captures the fixture, so the reply is recorded even after the test body has moved on to
  // waiting. A second call in the same test needs `outcome = {}` first.
  APICallManager::SuccessHandler OnSuccess() {
    return [this](const engine::Json& reply) { outcome.success = reply.ToString(); };
  }
  // Also adds "fail" to the shared call list, which lets a test check how often OnFail ran and
  // where it fell among "hide-overlay" and "show-connecting".
  APICallManager::FailHandler OnFail() {
    return [this](const std::string& error) {
      calls.list.push_back("fail");
      outcome.fail = error;
    };
  }
  // True as soon as either handler has run, and it stays true until outcome is reset. Without the
  // reset, a wait for a second call would end at once.
  bool Finished() const { return outcome.success || outcome.fail; }
};

// Kept in the order the client sends them, since the expectations compare whole field lists and
// not just their contents.
const Fields kCommon = {{"APP_VERSION", "0.91.0000"}, {"DEVICE_PLATFORM", "Linux"}};

TEST_F(APICallManagerNetTest, CommonFieldsFollowTheCallersFieldsOnPostGetAndPut) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})");
  DataManager::APIToken("tok-common-1");

  api->Post(FieldMap{{"name", "Ann"}, {"token", "callers-own"}}, "user/post", OnSuccess(), OnFail());
  api->Get(FieldMap{{"q", "1"}}, "user/get", OnSuccess(), OnFail());
  api->Post(JsonObject{{"name", "ev"}, {"n", 3}}, "public/send-delta-event", OnSuccess(), OnFail());
  api->Post("user/bare", OnSuccess(), OnFail());
  // Finished() would already hold after the first of the four replies, so the wait is for all four
  // requests to arrive and all their handlers to have run.
  ASSERT_TRUE(RunUntil([&] { return server.HttpRequests().size() == 4 && api->PendingCount() == 0; }));

  auto post = RequestsTo("/api/user/post");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(post[0].method, "POST");
  EXPECT_EQ(post[0].scheme, "https");
  // The caller's own "token" is replaced in place by the session's.
  EXPECT_EQ(post[0].form, (Fields{{"name", "Ann"}, {"token", "tok-common-1"}, kCommon[0], kCommon[1]}));

  auto get = RequestsTo("/api/user/get");
  ASSERT_EQ(get.size(), 1u);
  EXPECT_EQ(get[0].method, "GET");
  EXPECT_EQ(get[0].query_fields, (Fields{{"q", "1"}, {"token", "tok-common-1"}, kCommon[0], kCommon[1]}));

  auto put = RequestsTo("/api/public/send-delta-event");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put[0].method, "PUT");
  EXPECT_EQ(put[0].Header("Content-Type"), "application/json");
  // Compared as exact text: this pins the key order, with the caller's keys before the common
  // ones, and shows that the number 3 goes out unquoted.
  EXPECT_EQ(put[0].body,
            R"({"name":"ev","n":3,"token":"tok-common-1","APP_VERSION":"0.91.0000","DEVICE_PLATFORM":"Linux"})");

  auto bare = RequestsTo("/api/user/bare");
  ASSERT_EQ(bare.size(), 1u);
  // A call without any fields of its own still carries a form, made of the common fields alone.
  EXPECT_EQ(bare[0].form, (Fields{{"token", "tok-common-1"}, kCommon[0], kCommon[1]}));
}

TEST_F(APICallManagerNetTest, DebugBuildsAddTheDebugField) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})");
  Config::Debug = true;
  api->DEBUG = 1;
  api->Post("public/x", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // No token is set in this test, so the list starts at APP_VERSION; the debug field comes after
  // the other common fields.
  EXPECT_EQ(RequestsTo("/api/public/x").at(0).form, (Fields{kCommon[0], kCommon[1], {"DEVICE_DEBUG", "1"}}));
}

TEST_F(APICallManagerNetTest, FieldValuesRoundTripThroughPercentEncoding) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})");
  // Each character here can break a careless encoder: & and = would split the field, + may be read
  // back as a space, % starts an escape, # ends the query, and é takes more than one byte in
  // UTF-8.
  const std::string tricky = "a b&c=d/é+%25?#";
  // The token goes through the same encoding as the caller's fields, so it gets separators of its
  // own.
  DataManager::APIToken("t=o k&en");
  api->Get(FieldMap{{"v", tricky}}, "user/get", OnSuccess(), OnFail());
  api->Post(FieldMap{{"v", tricky}}, "user/post", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return server.HttpRequests().size() == 2 && api->PendingCount() == 0; }));
  EXPECT_EQ(RequestsTo("/api/user/get").at(0).Query("v"), tricky);
  EXPECT_EQ(RequestsTo("/api/user/get").at(0).Query("token"), "t=o k&en");
  EXPECT_EQ(RequestsTo("/api/user/post").at(0).Form("v"), tricky);
}

TEST_F(APICallManagerNetTest, NoTokenMeansNoTokenField) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})");
  api->Post("public/get-units", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // The field has to be absent altogether; an empty "token" would fail this check too.
  EXPECT_FALSE(RequestsTo("/api/public/get-units").at(0).HasForm("token"));
}

// `attempts` counts the first send as well as the re-sends, so a call that uses up _maxRepostCount
// (3) has 4.
struct ResendCase {
  const char* name;
  int status;
  int variant;  // 0 Post, 1 PostNoRepost, 2 GetNoReget, 3 Get
  std::size_t attempts;
};

class ResendTest : public APICallManagerNetTest, public ::testing::WithParamInterface<ResendCase> {};

TEST_P(ResendTest, SendsAsOftenAsTheRulesAllowThenFails) {
  const ResendCase& c = GetParam();
  // The rule has no "times" limit, so every attempt gets the same status and the call can end only
  // by running out of attempts or by a status that forbids re-sending.
  Serve(R"({"path": "/api/user/flaky", "status": )" + std::to_string(c.status) +
        R"(, "body": "<html><head><title>x</title></head><body> down</body></html>"})");
  switch (c.variant) {
    case 0: api->Post(FieldMap{{"a", "1"}}, "user/flaky", OnSuccess(), OnFail()); break;
    case 1: api->PostNoRepost(FieldMap{{"a", "1"}}, "user/flaky", OnSuccess(), OnFail()); break;
    case 2: api->GetNoReget(FieldMap{{"a", "1"}}, "user/flaky", OnSuccess(), OnFail()); break;
    default: api->Get(FieldMap{{"a", "1"}}, "user/flaky", OnSuccess(), OnFail()); break;
  }
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // Finished() holds from the moment OnFail runs; running on until idle gives a surplus re-send
  // the chance to show up in the count below.
  RunUntilIdle();
  EXPECT_EQ(RequestsTo("/api/user/flaky").size(), c.attempts);
  EXPECT_FALSE(outcome.success);
  ASSERT_TRUE(outcome.fail);
  // For a transfer failure the text given to OnFail contains the HTTP status, unlike the empty
  // text of a parse error.
  EXPECT_NE(outcome.fail->find(std::to_string(c.status)), std::string::npos) << *outcome.fail;
  // One failure per call, not per attempt: post502 is sent four times and still runs OnFail once.
  EXPECT_EQ(calls.Count("fail"), 1);
  // A transfer failure is not a report case.
  EXPECT_TRUE(RequestsTo("/api/public/log-error").empty());
  // The connectivity probe likewise runs once for the whole call, after the last attempt.
  EXPECT_EQ(RequestsTo("/generate_204").size(), 1u);
}

// The 404 row shows that re-sending is not limited to server errors: only 403 and 500 stop it,
// while the two no-re-send variants stop after one attempt whatever the status.
INSTANTIATE_TEST_SUITE_P(Statuses, ResendTest,
                         ::testing::Values(ResendCase{"post502", 502, 0, 4}, ResendCase{"get502", 502, 3, 4},
                                           ResendCase{"post500", 500, 0, 1}, ResendCase{"post403", 403, 0, 1},
                                           ResendCase{"postNoRepost502", 502, 1, 1},
                                           ResendCase{"getNoReget502", 502, 2, 1}, ResendCase{"post404", 404, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(APICallManagerNetTest, UntrustedCertificateFailsWithoutAPlainHttpRequest) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})", Endpoint::TlsUntrusted);
  api->Post("user/secure", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  ASSERT_TRUE(outcome.fail);
  EXPECT_FALSE(outcome.fail->empty());
  // Other requests may reach the server, but only over https. The call itself must leave no trace,
  // since its TLS handshake fails before a request can be sent.
  for (const auto& r : server.HttpRequests()) {
    EXPECT_EQ(r.scheme, "https") << r.path;
    EXPECT_NE(r.path, "/api/user/secure");
  }
}

struct BadBody {
  const char* name;
  // A fragment of the server's JSON rule that supplies the reply body. The test splices it into
  // the rule for the called path, so it must be a bare "key": value pair.
  const char* rule;
};

class ParseErrorTest : public APICallManagerNetTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(ParseErrorTest, IsReportedOnceWithTheReportFieldsAndFailsWithAnEmptyText) {
  Serve(std::string(R"({"path": "/api/user/get-thing", "headers": {"X-Served-By": "t"}, )") + GetParam().rule +
        R"(}, {"path": "/api/public/log-error", "json": {}})");
  DataManager::APIToken("tok-parse-7");
  DataManager::User().ID = "user-42";
  api->Get(FieldMap{{"k", "v"}}, "user/get-thing", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // OnFail having run doesn't prove that the report has arrived. The report is a call of its own
  // and counts as pending, so both conditions are needed before its fields can be read.
  ASSERT_TRUE(RunUntil([&] { return !RequestsTo("/api/public/log-error").empty() && api->PendingCount() == 0; }));
  RunUntilIdle();
  // The parse failure's details go into the report only. Comparing with an optional holding ""
  // also proves that OnFail ran, which an unset optional would not.
  EXPECT_EQ(outcome.fail, std::optional<std::string>(""));
  auto reports = RequestsTo("/api/public/log-error");
  ASSERT_EQ(reports.size(), 1u);
  const auto& report = reports[0];
  std::vector<std::string> keys;
  for (const auto& [k, v] : report.form) keys.push_back(k);
  // The report's own fields come first, then the common ones, because a report is sent as an
  // ordinary call and gets them added like any other.
  EXPECT_EQ(keys, (std::vector<std::string>{"url", "uuid", "time_utc", "stack", "error_message", "data", "type",
                                            "headers", "code", "user_id", "token", "APP_VERSION", "DEVICE_PLATFORM"}));
  EXPECT_EQ(report.Form("type"), "PARSE_ERROR");
  // The exchange itself succeeded, so the code is 200; the reply was turned down for its content,
  // not its status.
  EXPECT_EQ(report.Form("code"), "200");
  EXPECT_EQ(report.Form("user_id"), "user-42");
  // A GUID in text form has 32 hex digits and 4 hyphens.
  EXPECT_EQ(report.Form("uuid").size(), 36u);
  EXPECT_NE(report.Form("headers").find("X-Served-By"), std::string::npos);
  // The query stays in the reported address, so the failing call can be recognised, while the
  // token value within it is masked.
  EXPECT_NE(report.Form("url").find("/api/user/get-thing?k=v"), std::string::npos);
  EXPECT_EQ(report.Form("url").find("tok-parse-7"), std::string::npos) << report.Form("url");
  // Matters most for the echoesToken case, where the server's reply body repeats the token.
  EXPECT_EQ(report.Form("data").find("tok-parse-7"), std::string::npos) << report.Form("data");
  EXPECT_EQ(report.Form("token"), "tok-parse-7");  // the only place it goes, to the game's own server
}

// A JSON array is valid JSON but still fails, because a reply must be an object; the other two
// bodies don't parse at all.
INSTANTIATE_TEST_SUITE_P(Bodies, ParseErrorTest,
                         ::testing::Values(BadBody{"array", R"("json": [1, 2])"}, BadBody{"empty", R"("body": "")"},
                                           BadBody{"echoesToken", R"("body": "not json tok-parse-7")"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(APICallManagerNetTest, SilentCallsReportNothingAndNeverFail) {
  Serve(R"({"path": "/api/user/down", "status": 502, "body": "x"},
           {"path": "/api/user/array", "json": [1]})");
  api->PostSilent(FieldMap{{"a", "b"}}, "user/down", OnSuccess(), OnFail());
  api->PostSilent("user/array", OnSuccess(), OnFail());
  // Neither handler runs for a failed silent call, so the wait relies on request counts. The four
  // sends to user/down show that silent calls are re-sent like others.
  ASSERT_TRUE(
      RunUntil([&] { return RequestsTo("/api/user/down").size() == 4 && RequestsTo("/api/user/array").size() == 1; }));
  RunUntilIdle();
  EXPECT_FALSE(outcome.fail);
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(RequestsTo("/api/public/log-error").empty());
  EXPECT_TRUE(RequestsTo("/generate_204").empty());
}

TEST_F(APICallManagerNetTest, DeprecatedReplyRunsNoHandlerAndHidesTheOverlay) {
  Serve(R"({"path": "/api/user/old", "json": {"version_deprecated": true, "data": {}}})");
  bool requestHandlerRan = false;
  api->Post("user/old", OnSuccess(), OnFail());
  // The lambda takes a Request&, which selects the overload with the request handler.
  api->Get(
      FieldMap{}, "user/old", [&](Request&) { requestHandlerRan = true; }, OnFail());
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/user/old").size() == 2; }));
  RunUntilIdle();
  EXPECT_FALSE(outcome.success);
  EXPECT_FALSE(outcome.fail);
  EXPECT_TRUE(requestHandlerRan);  // the request-handler road runs no reply hook
  // Two deprecated replies but one hide: only the Post runs the reply hooks, and it is the hook's
  // refusal that hides the overlay.
  EXPECT_EQ(calls.Count("hide-overlay"), 1);
}

TEST_F(APICallManagerNetTest, ErrorRepliesStillReachOnSuccessAndCreditsAreCopiedFromEveryReply) {
  // The first rule answers once and the second takes over for the next call. 5000000000 doesn't
  // fit in 32 bits, so a narrowing anywhere on the way to Credits() would show.
  Serve(
      R"({"path": "/api/user/a", "times": 1, "json": {"data": {}, "user": {"credits": 5000000000, "achievement_score": 17}}},
           {"path": "/api/user/a", "json": {"error": "nope", "data": {"x": 1}, "user": {"credits": 12}}})");
  api->Post("user/a", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_EQ(DataManager::Credits(), 5000000000LL);
  EXPECT_EQ(DataManager::User().AchievementScore, 17);
  outcome = {};
  api->Post("user/a", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  ASSERT_TRUE(outcome.success);
  EXPECT_NE(outcome.success->find("nope"), std::string::npos);
  EXPECT_EQ(DataManager::Credits(), 12);
  // The second reply has no achievement_score, and a missing key must leave the stored value of 17
  // alone, not reset it to 0.
  EXPECT_EQ(DataManager::User().AchievementScore, 17);
}

TEST_F(APICallManagerNetTest, ForbiddenBodyOnAFailedCallSignsInAgainBeforeOnFail) {
  Serve(R"({"path": "/api/user/get-status", "status": 403, "json": {"status": 403}})");
  LoginManager::Instance().IsConnected(true);
  api->Post("user/get-status", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_FALSE(LoginManager::Instance().IsConnected());
  // The order is the point: the new sign-in is already under way when the caller's OnFail runs, so
  // OnFail sees the disconnected state.
  EXPECT_EQ(calls.list, (std::vector<std::string>{"hide-overlay", "show-connecting", "fail"}));
  EXPECT_EQ(RequestsTo("/api/user/get-status").size(), 1u);
}

TEST_F(APICallManagerNetTest, ForbiddenAsTextCountsNonForbiddenBodyDoesNot) {
  // HTTP status 418 keeps the transport code out of the decision, leaving only the body's "status"
  // to tell the two replies apart.
  Serve(R"({"path": "/api/user/text", "status": 418, "json": {"status": "403"}},
           {"path": "/api/user/other", "status": 418, "json": {"status": 401}})");
  LoginManager::Instance().IsConnected(true);
  // The harmless reply goes first, since the forbidden one clears IsConnected and would leave
  // nothing to check afterwards.
  api->PostNoRepost(FieldMap{}, "user/other", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_TRUE(LoginManager::Instance().IsConnected());
  EXPECT_EQ(calls.Count("show-connecting"), 0);
  outcome = {};
  api->PostNoRepost(FieldMap{}, "user/text", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_FALSE(LoginManager::Instance().IsConnected());
  EXPECT_EQ(calls.Count("show-connecting"), 1);
}

TEST_F(APICallManagerNetTest, FailingProbeSkipsTheReLoginButStillFails) {
  Serve(R"({"path": "/api/user/x", "status": 403, "json": {"status": 403}})");
  // Online means a 204 from the probe. A 404 counts as a failed probe, and the re-login depends on
  // the probe succeeding.
  api->connectivityCheckUrl = server.HttpUrl("/no-probe-here", Endpoint::Tls);  // answers 404
  LoginManager::Instance().IsConnected(true);
  engine::LogCapture log;
  Config::Debug = true;
  api->Post("user/x", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_TRUE(LoginManager::Instance().IsConnected());
  EXPECT_TRUE(log.Contains("google-test error"));
}

TEST_F(APICallManagerNetTest, OfflineFailureSkipsProbeAndReport) {
  Serve(R"({"path": "/api/user/x", "json": [1]})");
  // Only the reported device state changes; the loopback server still answers. The array reply is
  // therefore a parse error, which would be reported if the device counted as online.
  engine::DeviceInfo::SetInternetReachability(engine::NetworkReachability::NotReachable);
  api->Post("user/x", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  RunUntilIdle();
  EXPECT_EQ(outcome.fail, std::optional<std::string>(""));
  EXPECT_TRUE(RequestsTo("/api/public/log-error").empty());
}

TEST_F(APICallManagerNetTest, ThrowingSuccessHandlerIsASuccessErrorWithAReport) {
  Serve(R"({"path": "/api/user/x", "json": {"data": {}}}, {"path": "/api/public/log-error", "json": {}})");
  // The exception is caught by the client and must not reach the main loop; its text ends up in
  // the report, while OnFail gets an empty string.
  api->Post(
      "user/x", [](const engine::Json&) { throw std::runtime_error("handler broke"); }, OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  ASSERT_TRUE(RunUntil([&] { return !RequestsTo("/api/public/log-error").empty(); }));
  auto report = RequestsTo("/api/public/log-error").at(0);
  EXPECT_EQ(report.Form("type"), "SUCCESS_ERROR");
  EXPECT_EQ(report.Form("error_message"), "handler broke");
  EXPECT_EQ(outcome.fail, std::optional<std::string>(""));
}

TEST_F(APICallManagerNetTest, HandlerOfADestroyedOwnerIsNotCalled) {
  // The delay leaves time to destroy the owner while the call is still in flight.
  Serve(R"({"path": "/api/user/x", "delay_ms": 200, "json": {"data": {}}})");
  engine::Node* owner = engine::Node::Create("page");
  bool called = false;
  api->Post("user/x", Bind<const engine::Json&>(owner, [&](const engine::Json&) { called = true; }), OnFail());
  engine::Destroy(owner);
  harness.StepFrame();
  engine::LogCapture log;
  // A skipped handler leaves outcome unset, so the log line is the sign that the reply has been
  // processed.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("OnSuccess.Target is null"); }));
  EXPECT_FALSE(called);
  EXPECT_EQ(calls.Count("hide-overlay"), 1);
}

TEST_F(APICallManagerNetTest, ImageDownloadHandsOverTheBytes) {
  Serve(R"({"path": "/api/img/unit", "body_base64": "iVBORw0KGgoAAAAA/wE=", "content_type": "image/png"})");
  std::string bytes;
  api->GetTexture(
      FieldMap{{"id", "3"}}, "img/unit", [&](Request& r) { bytes = r.texture; }, OnFail());
  ASSERT_TRUE(RunUntil([&] { return !bytes.empty(); }));
  // The length is checked along with the signature, so a body cut short on the way would be
  // noticed.
  EXPECT_EQ(bytes.size(), 14u);
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(APICallManagerNetTest, APlainHttpApiAddressIsRefusedAndTheTokenNeverSent) {
  Serve(R"({"path": "/api/*", "json": {"data": {}}})", Endpoint::Plain);
  DataManager::APIToken("tok-clear-1");
  engine::LogCapture log;
  api->Post(FieldMap{{"a", "1"}}, "user/post", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  RunUntilIdle();
  EXPECT_FALSE(outcome.success);
  // A refused address still ends in OnFail, so callers need no separate path for it.
  EXPECT_TRUE(outcome.fail);
  EXPECT_TRUE(RequestsTo("/api/user/post").empty());
  EXPECT_TRUE(log.Contains("would carry the API token in clear"));
  EXPECT_FALSE(log.Contains("tok-clear-1"));
}

TEST_F(APICallManagerNetTest, ReSendsWaitABackOffBeforeAskingAgain) {
  Serve(R"({"path": "/api/user/flaky", "status": 502, "body": "down"})");
  api->Post(FieldMap{{"a", "1"}}, "user/flaky", OnSuccess(), OnFail());
  // Uses the HTTP client's pending count, which drops to zero once the 502 is in. The API client's
  // own count stays above zero, because the call is still waiting for its re-send.
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/user/flaky").size() == 1 && api->http().PendingCount() == 0; }));
  // The failure is in; a burst of frames well inside the first back-off sends nothing.
  for (int i = 0; i < 5; ++i) harness.StepFrame();
  EXPECT_EQ(RequestsTo("/api/user/flaky").size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // The three waits are 0.25, 0.5 and 1 second, so the call takes at least 1.75 seconds before it
  // fails.
  EXPECT_EQ(RequestsTo("/api/user/flaky").size(), 4u);
}

TEST_F(APICallManagerNetTest, ALargeHtmlErrorPageInDebugModeIsReducedAndCapped) {
  // Deeply nested and long: a backtracking pattern over this overflows the stack.
  std::string page = "<html><head><title>t</title></head><body>";
  // Each round adds 16 characters, about 320000 in all. With the tags removed 5 remain per round,
  // about 100000, still far above MAX_REDUCED_HTML (4096), so the cut must happen.
  for (int i = 0; i < 20000; ++i) page += "<div>  x</div>\\n";
  page += "</body></html>";
  ASSERT_GT(page.size(), 200000u);
  // The page is serialised as a JSON string so that it fits into the rule. Status 500 is not
  // re-sent, which keeps this to one download.
  Serve(std::string(R"({"path": "/api/user/big", "status": 500, "body": )") + JsonHelper::Serialize(JsonValue(page)) +
        "}");
  Config::Debug = true;
  engine::LogCapture log;
  api->Post(FieldMap{{"a", "1"}}, "user/big", OnSuccess(), OnFail());
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_TRUE(log.Contains("[HEAD REMOVED]"));
  EXPECT_TRUE(log.Contains("[CUT]"));
  Config::Debug = false;
}

TEST(ReduceHtmlTest, DropsTheHeadAndTagsAndTrimsLines) {
  struct Case {
    const char* name;
    std::string body;
    std::string reduced;
  };
  // The cases cover an upper-case head tag, leading spaces and tabs dropped after a line break,
  // and a tag that never closes, where everything from its "<" is lost. The head marker appears
  // only if there was a head.
  const Case cases[] = {
      {"not html", "plain text", "plain text"},
      {"a page", "<html><HEAD><title>x</title></HEAD><body>\n   down <b>now</b>\n\tok</body></html>",
       "[HEAD REMOVED]\ndown now\nok"},
      {"an unclosed tag", "<html><body>before<span", "before"},
      {"no head", "<html><p>a</p></html>", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(APICallManager::ReduceHtml(c.body), c.reduced);
  }
  // The 5 extra characters leave room for the "[CUT]" mark. The input has no tags, so the cap is
  // shown to hold for bodies that aren't HTML as well.
  EXPECT_LE(APICallManager::ReduceHtml(std::string(100000, 'a')).size(), APICallManager::MAX_REDUCED_HTML + 5);
}

}  // namespace
}  // namespace Skarnvald
