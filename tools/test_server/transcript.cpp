/*
 * Turns a JSON script into the answers of the test server. Load sorts the script into HTTP rules
 * and WebSocket routes; the answering methods walk them in script order and the first match wins,
 * using up its counter if it has one. WebSocket replies are returned as lists of actions for the
 * caller to perform. One mutex covers rules, counters and the demo server, so a script can be
 * replaced while requests are being answered. The free functions at the end decode URLs and write
 * records as JSON.
 */
#include "tools/test_server/transcript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/test_server/demo_server.h"

namespace test_server {
namespace {

// Sizes are compared first, because std::equal reads as many characters of `b` as `a` has. The
// casts keep negative char values away from tolower.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The first field of that name wins. Null means absent, which differs from a field with an empty
// value. The pointer is valid as long as `fields` is unchanged.
const std::string* Find(const Fields& fields, std::string_view name) {
  for (const auto& [k, v] : fields)
    if (k == name) return &v;
  return nullptr;
}

// Every field of `match` is present in `actual` with that value ("*": any value).
bool FieldsMatch(const engine::Json& match, const Fields& actual) {
  // No object means no condition. Otherwise extra fields are ignored: {"k":"v","t":"*"} accepts
  // k=v&t=9&z=1 but not k=v alone.
  if (!match.IsObject()) return true;
  for (const auto& [key, want] : match.Members()) {
    const std::string* got = Find(actual, key);
    if (!got) return false;
    if (want.IsString() && want.GetStringView() == "*") continue;
    if (*got != want.GetString()) return false;
  }
  return true;
}

// `match` is a subset of `value`: objects member by member, anything else by its text.
bool JsonSubset(const engine::Json& match, const engine::Json& value) {
  // The wildcard accepts null too. A member that is absent has been refused by the caller's
  // IsMissing test before it gets here.
  if (match.IsString() && match.GetStringView() == "*") return value.NotNull() || value.IsNull();
  if (match.IsObject()) {
    if (!value.IsObject()) return false;
    // {"a":{"b":1}} matches {"a":{"b":1,"c":2},"d":3}. Arrays get no such treatment: they are
    // compared whole further down, so [1] does not match [1,2].
    for (const auto& [key, want] : match.Members()) {
      engine::Json got = value[key];
      if (got.IsMissing() || !JsonSubset(want, got)) return false;
    }
    return true;
  }
  if (match.IsString()) return value.IsString() && value.GetStringView() == match.GetStringView();
  return match.ToString() == value.ToString();
}

// Counters run down to 0, which means used up; a negative one is unlimited and stays as it is. A
// start of 2 succeeds twice and then fails.
bool Use(int& remaining) {
  if (remaining == 0) return false;
  if (remaining > 0) --remaining;
  return true;
}

// Without a number the rule is unlimited (-1). A negative number becomes 0, so it cannot be
// mistaken for unlimited.
int Times(const engine::Json& spec) { return spec["times"].IsNumber() ? std::max(0, spec["times"].GetInt()) : -1; }

std::string Base64Decode(std::string_view in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // Takes the standard and the URL alphabet alike.
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : in) {
    int v = value(c);
    if (v < 0) continue;  // padding, blanks
    // Six bits come in per character, and a byte goes out once eight are there. "TWE=" gives 19,
    // 22, 4: after 12 bits 'M' leaves with 4 bits over, after 10 bits 'a' leaves with 2 over,
    // which are dropped.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::vector<WsAction> ParseActions(const engine::Json& list) {
  std::vector<WsAction> out;
  for (const auto& a : list.Elements()) {
    WsAction action;
    action.delay_ms = a["delay_ms"].GetInt(0);
    action.binary = a["binary"].GetBool(false);
    // The order of these tests decides when an entry has several keys: "send_bytes" beats "send",
    // which beats "close". An entry with none of them, such as {"delay_ms":50}, is a pure delay.
    if (a.Has("send_bytes")) {
      action.kind = WsAction::Kind::Send;
      action.text.assign(static_cast<std::size_t>(std::max(0, a["send_bytes"].GetInt(0))), 'x');
    } else if (a.Has("send")) {
      action.kind = WsAction::Kind::Send;
      engine::Json send = a["send"];
      // A string is sent as it stands, any other JSON value as its serialized text.
      action.text = send.IsString() ? send.GetString() : send.ToString();
    } else if (a.Has("close")) {
      action.kind = WsAction::Kind::Close;
      action.code = a["close"].GetInt(1000);
      action.reason = a["reason"].GetString();
    } else if (a["drop"].GetBool()) {
      action.kind = WsAction::Kind::Drop;
    } else if (a["silent"].GetBool()) {
      action.kind = WsAction::Kind::Silent;
    } else if (a.Has("apart")) {
      action.kind = WsAction::Kind::Apart;
      action.apart = ParseActions(a["apart"]);
    } else {
      action.kind = WsAction::Kind::Delay;
    }
    out.push_back(std::move(action));
  }
  return out;
}

std::string FieldsJson(const Fields& fields) {
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ",";
    out += JsonQuote(fields[i].first) + ":" + JsonQuote(fields[i].second);
  }
  return out + "}";
}

std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

// An absent header and an empty one both give an empty string.
std::string HttpExchange::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

std::string HttpExchange::Form(std::string_view name) const {
  const std::string* v = Find(form, name);
  return v ? *v : std::string();
}

std::string HttpExchange::Query(std::string_view name) const {
  const std::string* v = Find(query_fields, name);
  return v ? *v : std::string();
}

bool HttpExchange::HasForm(std::string_view name) const { return Find(form, name) != nullptr; }

bool Transcript::Load(std::string_view json_text, std::string* error) {
  std::string parse_error;
  engine::Json doc = engine::Json::Parse(json_text, &parse_error);
  // Valid JSON that is not an object, such as [1], leaves parse_error empty and gets the message
  // of its own. The old script stays in force after a failure.
  if (!doc.IsObject()) {
    if (error) *error = parse_error.empty() ? "transcript is not a JSON object" : parse_error;
    return false;
  }
  std::vector<Rule> http;
  for (const auto& r : doc["http"].Elements()) http.push_back({r, Times(r)});
  std::vector<WsRoute> ws;
  for (const auto& r : doc["ws"].Elements()) {
    WsRoute route{r, {}};
    // true refuses without end (-1), a number n refuses the first n upgrades, and false or no
    // entry refuses none.
    if (engine::Json refuse = r["refuse"]; refuse.IsBool())
      route.refusals = refuse.GetBool() ? -1 : 0;
    else
      route.refusals = std::max(0, refuse.GetInt(0));
    for (const auto& on : r["on"].Elements()) route.on.push_back({on, Times(on)});
    ws.push_back(std::move(route));
  }
  // Parsing is done by now, so the lock is held just for the exchange. The demo server survives a
  // new script and is merely configured again.
  std::lock_guard<std::mutex> lock(mutex_);
  http_ = std::move(http);
  ws_ = std::move(ws);
  if (!demo_) demo_ = std::make_shared<DemoServer>();
  demo_->Configure(doc);
  return true;
}

bool Transcript::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Load(ss.str(), error);
}

HttpAnswer Transcript::AnswerHttp(const HttpExchange& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counters are touched after the conditions have passed, and a spent rule is skipped. A rule
  // with "times":1 and status 503 before one with 200 thus fails the first request and lets later
  // ones through.
  for (auto& rule : http_) {
    const engine::Json& s = rule.spec;
    if (s.Has("method") && !EqualsNoCase(s["method"].GetStringView(), request.method)) continue;
    if (!PathMatches(s["path"].GetString("*"), request.path)) continue;
    if (!FieldsMatch(s["query"], request.query_fields)) continue;
    if (!FieldsMatch(s["form"], request.form)) continue;
    if (s.Has("body_json") && !JsonSubset(s["body_json"], engine::Json::Parse(request.body))) continue;
    const bool afterMatch = s["after_match"].GetBool(false);
    // Such a rule is passed over until the demo server has a finished match, and TakeFinishedMatch
    // below claims one for this answer. demo_ is set here, because rules exist only after Load has
    // created it.
    if (afterMatch && demo_->FinishedMatches() == 0) continue;
    if (rule.remaining == 0) continue;
    Use(rule.remaining);
    if (afterMatch) demo_->TakeFinishedMatch();
    HttpAnswer a;
    a.status = s["status"].GetInt(200);
    a.delay_ms = s["delay_ms"].GetInt(0);
    a.drop = s["drop"].GetBool(false);
    for (const auto& [k, v] : s["headers"].Members()) a.headers.emplace_back(k, v.GetString());
    if (s.Has("json")) {
      a.body = s["json"].ToString();
    } else if (s.Has("body_base64")) {
      a.body = Base64Decode(s["body_base64"].GetStringView());
      a.content_type = "application/octet-stream";
    } else {
      a.body = s["body"].GetString();
      a.content_type = "text/plain";
    }
    // Comes after the body's default type so that the script can override it.
    if (s.Has("content_type")) a.content_type = s["content_type"].GetString();
    if (s["demo"].IsString() && !demo_->Answer(s["demo"].GetString(), s, request, a))
      std::fprintf(stderr, "test_server: unknown demo answer \"%s\"; the rule's own answer goes out\n",
                   s["demo"].GetString().c_str());
    return a;
  }
  HttpAnswer none;
  none.status = 404;
  none.body = R"({"error":"no transcript entry"})";
  return none;
}

bool Transcript::HasWsRoute(std::string_view target) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : ws_)
    if (PathMatches(r.spec["path"].GetString("*"), PathOf(target))) return true;
  return false;
}

// The call uses up one refusal, so it is made once per upgrade. The first matching route decides.
// Without a route the upgrade goes through, and that connection then gets no scripted replies.
bool Transcript::RefuseWsUpgrade(std::string_view target) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& r : ws_) {
    if (!PathMatches(r.spec["path"].GetString("*"), PathOf(target))) continue;
    if (r.refusals == 0) return false;
    if (r.refusals > 0) --r.refusals;
    return true;
  }
  return false;
}

std::vector<WsAction> Transcript::OnWsOpen(std::string_view target, int connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& r : ws_) {
    if (!PathMatches(r.spec["path"].GetString("*"), PathOf(target))) continue;
    if (r.spec["demo"].IsObject()) demo_->OnOpen(connection, r.spec["demo"]);
    return ParseActions(r.spec["on_open"]);
  }
  return {};
}

void Transcript::OnWsClose(int connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Null when no script was loaded; connections can open and close even then.
  if (demo_) demo_->OnClose(connection);
}

std::vector<WsAction> Transcript::OnWsMessage(std::string_view target, const std::string& text, int connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& r : ws_) {
    if (!PathMatches(r.spec["path"].GetString("*"), PathOf(target))) continue;
    engine::Json message;
    bool parsed = false;
    // "on" entries come before the demo server, and that before "echo". A hit without a "reply"
    // still ends the search with no actions, which silences the other two for that frame.
    for (auto& on : r.on) {
      if (on.remaining == 0) continue;
      bool hit = false;
      if (on.spec.Has("text")) {
        hit = on.spec["text"].GetStringView() == text;
      } else if (on.spec.Has("match")) {
        // Parsed at most once, and not at all if no entry with "match" is reached.
        if (!parsed) {
          message = engine::Json::Parse(text);
          parsed = true;
        }
        hit = JsonSubset(on.spec["match"], message);
      } else {
        hit = true;  // no condition: every frame
      }
      if (!hit) continue;
      Use(on.remaining);
      return ParseActions(on.spec["reply"]);
    }
    if (r.spec["demo"].IsObject()) return demo_->OnMessage(connection, text);
    if (r.spec["echo"].GetBool(false)) {
      WsAction echo;
      echo.text = text;
      return {echo};
    }
    return {};
  }
  return {};
}

bool PathMatches(std::string_view pattern, std::string_view path) {
  if (!pattern.empty() && pattern.back() == '*')
    return path.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
  return pattern == path;
}

std::string PercentDecode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A broken escape such as "%4" at the end or "%zz" is copied unchanged. For "%2F" the value is
    // 2 * 16 + 15 = 47, a slash, and the loop's own step passes the third character.
    if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Fields ParseUrlEncoded(std::string_view text) {
  Fields out;
  std::size_t start = 0;
  // Pairs are split before decoding, so encoded separators survive: "a=1&&b&c=x%3Dy" gives a="1",
  // b="" and c="x=y". The last pair moves start to size + 1, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t eq = pair.find('=');
      std::string_view key = pair.substr(0, eq);
      std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
      out.emplace_back(PercentDecode(key, true), PercentDecode(value, true));
    }
    start = end + 1;
  }
  return out;
}

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned, so bytes from 0x80 up do not fall under the control-character test and UTF-8
  // text passes unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

std::string ToJsonLine(const HttpExchange& e) {
  // The test of the log searches for runs of neighbouring keys, so their order here matters.
  return "{\"kind\":\"http\",\"scheme\":" + JsonQuote(e.scheme) + ",\"method\":" + JsonQuote(e.method) +
         ",\"path\":" + JsonQuote(e.path) + ",\"query\":" + JsonQuote(e.query) +
         ",\"query_fields\":" + FieldsJson(e.query_fields) + ",\"headers\":" + FieldsJson(e.headers) +
         ",\"form\":" + FieldsJson(e.form) + ",\"body\":" + JsonQuote(e.body) +
         ",\"status\":" + std::to_string(e.status) + "}";
}

std::string ToJsonLine(const WsEvent& e) {
  const char* kind = e.kind == WsEvent::Kind::Open    ? "ws_open"
                     : e.kind == WsEvent::Kind::Close ? "ws_close"
                                                      : "ws_message";
  std::string out = std::string("{\"kind\":\"") + kind + "\",\"connection\":" + std::to_string(e.connection) +
                    ",\"scheme\":" + JsonQuote(e.scheme) + ",\"path\":" + JsonQuote(e.path);
  if (e.kind == WsEvent::Kind::Message) out += ",\"text\":" + JsonQuote(e.text);
  if (e.kind == WsEvent::Kind::Close)
    out += ",\"code\":" + std::to_string(e.code) + ",\"reason\":" + JsonQuote(e.reason);
  return out + "}";
}

}  // namespace test_server
