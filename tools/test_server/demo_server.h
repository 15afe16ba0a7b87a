#pragma once
// The parts of a transcript that follow the player instead of a script:
//
//   "ws":   { "path": "/match/*", "demo": { DemoMatch options } }   a match per connection
//   "http": { ..., "demo": "fight" }         a fight of the form's "units1" against "units2"
//           { ..., "demo": "set-featured" }  remembers the form's "achievement" in "slot"
//           { ..., "demo": "achievements", "json": ... }  the reply with the featured slots
//                                                          as they were last set
//           { ..., "after_match": true }     used only once per finished demo match
//
// The unit figures come from the transcript's own "public/get-units" answer.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "tools/test_server/demo_catalogue.h"
#include "tools/test_server/transcript.h"

namespace test_server {

class DemoMatch;

class DemoServer {
 public:
  DemoServer();
  ~DemoServer();

  // Reads the catalogue from the transcript document's "public/get-units" answer.
  void Configure(const engine::Json& transcript);

  std::vector<WsAction> OnOpen(int connection, const engine::Json& options);
  std::vector<WsAction> OnMessage(int connection, const std::string& text);
  void OnClose(int connection);

  // The answer of a rule with "demo"; false when the rule's kind is unknown.
  bool Answer(const std::string& kind, const engine::Json& rule, const HttpExchange& request, HttpAnswer& answer);

  // A finished match not yet reported by an "after_match" rule; uses it up.
  bool TakeFinishedMatch();
  int FinishedMatches() const { return *finished_count_; }

 private:
  std::string Fight(const HttpExchange& request, int& status);
  std::string WithFeatured(const engine::Json& reply) const;

  std::shared_ptr<DemoCatalogue> catalogue_;
  std::map<int, std::shared_ptr<DemoMatch>> matches_;
  std::map<std::string, std::string> featured_;       // slot ("slot1") -> achievement type
  std::shared_ptr<std::atomic<int>> finished_count_;  // shared with the matches' finish callbacks
  int fights_ = 0;
};

}  // namespace test_server
