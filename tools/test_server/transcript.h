#pragma once
// The scripted part of the test server: which answer a request gets, which frames a
// WebSocket connection receives. A transcript is a JSON document:
//
// {
//   "http": [ { "method": "POST", "path": "/auth/connect",      // "*" at the end: prefix
//               "query": {"k": "v"}, "form": {"k": "v"},         // optional: fields to match
//               "body_json": {"k": "v"},                        // optional: members of a JSON body
//               "times": 1,                                     // optional: used up after n
//               "status": 200, "headers": {"X-A": "b"},
//               "json": {...} | "body": "raw text" | "body_base64": "...",
//               "content_type": "...", "delay_ms": 0,
//               "drop": true } ],                               // close without answering
//   "ws": [ { "path": "/lobby/*", "echo": false,                // echo unmatched frames
//             "refuse": 2,            // optional: answer the first n upgrades with 503
//                                     // (true: every upgrade)
//             "on_open": [ACTION...],
//             "on": [ { "match": {"cmd": "connect"} | "text": "exact", "times": 1,
//                       "reply": [ACTION...] } ] } ]
// }
// ACTION: {"send": <JSON value; a string is sent as its raw text>, "delay_ms": n}
//         {"send_bytes": n}  a text frame of n "x" characters (oversized frames)
//         "binary": true on a send action sends it as a binary frame
//         {"silent": true}  the connection stops reading: no frame and no pong is answered
//         {"close": 1000, "reason": "bye"}   {"drop": true}   {"delay_ms": n}
// A match value "*" accepts any value of a present field. Routes and rules with "demo"
// (and rules with "after_match") answer from a kept state instead: see demo_server.h.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/json.h"

namespace test_server {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpExchange {
  std::string scheme;  // "http" or "https"
  std::string method;
  std::string path;   // without the query, percent-decoded
  std::string query;  // raw query text
  Fields query_fields;
  Fields headers;
  Fields form;  // decoded when the body is URL-encoded
  std::string body;
  int status = 0;  // what the server answered (0: dropped)

  std::string Header(std::string_view name) const;  // case-insensitive, "" when absent
  std::string Form(std::string_view name) const;
  std::string Query(std::string_view name) const;
  bool HasForm(std::string_view name) const;
};

struct WsEvent {
  enum class Kind { Open, Message, Close };
  Kind kind = Kind::Message;
  int connection = 0;  // 1, 2, ... in order of opening
  std::string scheme;  // "ws" or "wss"
  std::string path;    // the request target of the upgrade (query included)
  std::string text;    // a received frame
  int code = 0;        // close code
  std::string reason;
};

struct HttpAnswer {
  int status = 404;
  Fields headers;
  std::string body;
  std::string content_type = "application/json";
  int delay_ms = 0;
  bool drop = false;
};

struct WsAction {
  enum class Kind { Send, Close, Drop, Delay, Silent, Apart, Continue };
  Kind kind = Kind::Send;
  std::string text;
  bool binary = false;
  int code = 1000;
  std::string reason;
  int delay_ms = 0;
  // Apart: a timeline of its own, started when reached; its waits hold up nothing else,
  // so the answers to later frames go out while it waits.
  std::vector<WsAction> apart;
  // Continue: asked when reached; what it returns runs as a timeline of its own (Apart).
  std::function<std::vector<WsAction>()> next;
};

class DemoServer;

class Transcript {
 public:
  // Replaces the script. False (and the old script kept) when the text is not a
  // transcript.
  bool Load(std::string_view json_text, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);

  HttpAnswer AnswerHttp(const HttpExchange& request);
  bool HasWsRoute(std::string_view target);
  // Whether this upgrade is to be refused; uses up one refusal of the route.
  bool RefuseWsUpgrade(std::string_view target);
  // `connection` tells the connections apart for the routes that keep a match ("demo").
  std::vector<WsAction> OnWsOpen(std::string_view target, int connection = 0);
  std::vector<WsAction> OnWsMessage(std::string_view target, const std::string& text, int connection = 0);
  void OnWsClose(int connection);

 private:
  struct Rule {
    engine::Json spec;
    int remaining = -1;  // -1: unlimited
  };
  struct WsRoute {
    engine::Json spec;
    std::vector<Rule> on;
    int refusals = 0;  // -1: every upgrade
  };

  std::mutex mutex_;
  std::vector<Rule> http_;
  std::vector<WsRoute> ws_;
  std::shared_ptr<DemoServer> demo_;  // the answers that follow the player (demo_server.h)
};

// Helpers shared with the server.
bool PathMatches(std::string_view pattern, std::string_view path);
std::string PercentDecode(std::string_view text, bool plus_is_space);
Fields ParseUrlEncoded(std::string_view text);
std::string JsonQuote(std::string_view text);
std::string ToJsonLine(const HttpExchange& e);
std::string ToJsonLine(const WsEvent& e);

}  // namespace test_server
