/*
 * Exercises the script matching of Transcript in memory, with no socket or running server. Most
 * tests load a small JSON script into a Transcript of their own, then pass hand-built requests,
 * upgrade targets or frames and compare the answers. Rules and refusals are used up by the calls,
 * so the order of calls inside a test is part of what it checks. The last test covers the free
 * decoding and quoting helpers, which need no script.
 */
#include "tools/test_server/transcript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_server {
namespace {

// Fills only method, path and decoded form fields. The body stays empty, so a test of JSON bodies
// has to set it afterwards.
HttpExchange Post(std::string path, Fields form) {
  HttpExchange e;
  e.method = "POST";
  e.path = std::move(path);
  e.form = std::move(form);
  return e;
}

TEST(Transcript, HttpRulesMatchInOrderAndUseUpTheirTimes) {
  Transcript t;
  std::string error;
  ASSERT_TRUE(t.Load(R"({"http":[
      {"method":"POST","path":"/auth/connect","form":{"token":"t1"},"status":502,"times":2},
      {"method":"POST","path":"/auth/connect","form":{"token":"*"},"json":{"data":{"ok":true}}},
      {"path":"/img/*","body_base64":"AAEC/w=="}]})",
                     &error))
      << error;
  auto a = t.AnswerHttp(Post("/auth/connect", {{"token", "t1"}}));
  EXPECT_EQ(a.status, 502);
  // The first rule has "times": 2, so this call spends its last use. The next identical request
  // falls through to the "*" rule and gets 200.
  EXPECT_EQ(t.AnswerHttp(Post("/auth/connect", {{"token", "t1"}})).status, 502);
  a = t.AnswerHttp(Post("/auth/connect", {{"token", "t1"}}));
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body, R"({"data":{"ok":true}})");
  // "*" accepts any value, but the field must be present. With no token neither connect rule
  // applies, and the answer is a 404.
  EXPECT_EQ(t.AnswerHttp(Post("/auth/connect", {})).status, 404) << "a required field is missing";
  HttpExchange get;
  get.method = "GET";
  get.path = "/img/a.png";
  // The explicit length 4 is needed because the expected bytes begin with a NUL, which would end a
  // plain C string at once.
  EXPECT_EQ(t.AnswerHttp(get).body, std::string("\x00\x01\x02\xff", 4));
}

TEST(Transcript, JsonBodiesMatchByTheirMembers) {
  Transcript t;
  std::string error;
  ASSERT_TRUE(t.Load(R"({"http":[
      {"path":"/v1/accounts:signInWithPassword","body_json":{"email":"a@b.c","password":"right"},"json":{"idToken":"x"}},
      {"path":"/v1/accounts:signInWithPassword","status":400,"json":{"error":{"message":"INVALID_PASSWORD"}}}]})",
                     &error))
      << error;
  HttpExchange e = Post("/v1/accounts:signInWithPassword", {});
  // returnSecureToken is not named in the rule and does not prevent a match: body_json lists the
  // members required, not the whole body.
  e.body = R"({"email":"a@b.c","password":"right","returnSecureToken":true})";
  EXPECT_EQ(t.AnswerHttp(e).status, 200);
  e.body = R"({"email":"a@b.c","password":"wrong","returnSecureToken":true})";
  EXPECT_EQ(t.AnswerHttp(e).status, 400);
  e.body = "not json";
  EXPECT_EQ(t.AnswerHttp(e).status, 400) << "a body that is no JSON matches no body_json rule";
}

TEST(Transcript, WebSocketRepliesMatchFieldsAndFallBackToEcho) {
  Transcript t;
  ASSERT_TRUE(t.Load(R"({"ws":[{"path":"/lobby/*","echo":true,
      "on_open":[{"send":{"action":"hi"}}],
      "on":[{"match":{"cmd":"lobby-create","settings":{"mode":"bots"}},"times":1,
             "reply":[{"send":"raw","delay_ms":5},{"close":4000,"reason":"r"}]}]}]})",
                     nullptr));
  EXPECT_FALSE(t.HasWsRoute("/match/1"));
  // The query is no obstacle to matching the route pattern.
  EXPECT_TRUE(t.HasWsRoute("/lobby/x?token=1"));
  auto open = t.OnWsOpen("/lobby/x");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].text, R"({"action":"hi"})");
  // Nested objects match by their members too: the extra "size" inside settings is ignored.
  auto reply = t.OnWsMessage("/lobby/x", R"({"cmd":"lobby-create","settings":{"mode":"bots","size":2}})");
  ASSERT_EQ(reply.size(), 2u);
  EXPECT_EQ(reply[0].text, "raw");
  EXPECT_EQ(reply[0].delay_ms, 5);
  EXPECT_EQ(reply[1].kind, WsAction::Kind::Close);
  EXPECT_EQ(reply[1].code, 4000);
  // used up: the same command is now echoed
  auto again = t.OnWsMessage("/lobby/x", R"({"cmd":"lobby-create","settings":{"mode":"bots"}})");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].text, R"({"cmd":"lobby-create","settings":{"mode":"bots"}})");
}

TEST(Transcript, RefusalsAreUsedUpAndSizedFramesAreFilled) {
  Transcript t;
  ASSERT_TRUE(t.Load(R"({"ws":[{"path":"/match/*","refuse":2,"on_open":[{"send_bytes":5}]},
                               {"path":"/down","refuse":true}]})",
                     nullptr));
  EXPECT_TRUE(t.RefuseWsUpgrade("/match/1?token=t"));
  EXPECT_TRUE(t.RefuseWsUpgrade("/match/1"));
  EXPECT_FALSE(t.RefuseWsUpgrade("/match/1"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.RefuseWsUpgrade("/down"));
  EXPECT_FALSE(t.RefuseWsUpgrade("/elsewhere"));
  auto open = t.OnWsOpen("/match/1");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].kind, WsAction::Kind::Send);
  EXPECT_EQ(open[0].text, "xxxxx");
}

TEST(Transcript, TheBattleMatchScriptForManualRunsLoads) {
  // Without SKV_SOURCE_DIR the path is relative to the working directory, so the test must then
  // run from the source root.
  const char* src = std::getenv("SKV_SOURCE_DIR");
  Transcript t;
  std::string error;
  ASSERT_TRUE(t.LoadFile(std::string(src ? src : ".") + "/tools/test_server/testdata/battle_match.json", &error))
      << error;
  auto reply = t.OnWsMessage("/match/abc", R"({"cmd":"connect","gameId":"m1","userId":"u"})");
  ASSERT_EQ(reply.size(), 13u);
  // rfind with position 0 can only match at the start, so a result of 0 means the frame begins
  // with this text.
  EXPECT_EQ(reply.front().text.rfind(R"({"action":"enter")", 0), 0u);
  EXPECT_EQ(reply.back().text.rfind(R"({"action":"finish")", 0), 0u);
  EXPECT_EQ(t.OnWsMessage("/match/abc", R"({"cmd":"status"})").size(), 1u);
}

TEST(Transcript, BadScriptKeepsTheOldOne) {
  Transcript t;
  ASSERT_TRUE(t.Load(R"({"http":[{"path":"/a","status":201}]})", nullptr));
  std::string error;
  // The array is never closed, so parsing fails. The 201 below shows that the earlier script still
  // answers.
  EXPECT_FALSE(t.Load("[1,2", &error));
  EXPECT_FALSE(error.empty());
  HttpExchange e;
  e.method = "GET";
  e.path = "/a";
  EXPECT_EQ(t.AnswerHttp(e).status, 201);
}

TEST(Transcript, UrlEncodedFieldsDecode) {
  // Splitting has to come before decoding: %26 and %3D become "&" and "=" inside the value of b
  // instead of separating fields. A bare "flag" still counts as a field, and the malformed escapes
  // %zz and %4 are kept as written.
  auto f = ParseUrlEncoded("a=1&b=x+y%26z%3D&empty=&flag&%zz=%4");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"b", "x y&z="}));
  EXPECT_EQ(f[2].second, "");
  EXPECT_EQ(f[3].first, "flag");
  EXPECT_EQ(f[4], (std::pair<std::string, std::string>{"%zz", "%4"}));
  EXPECT_EQ(JsonQuote("a\"b\\\n\x01"), "\"a\\\"b\\\\\\n\\u0001\"");
}

}  // namespace
}  // namespace test_server
