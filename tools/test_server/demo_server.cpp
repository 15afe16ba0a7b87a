/*
 * Answers the parts of a transcript that depend on what the player did: match frames by
 * connection, fights posted as forms, and the featured achievements. Configure has to run before a
 * connection opens, since OnOpen hands the match whichever catalogue is current; a later Configure
 * swaps in a new one for the matches after it. Matches report their end through a shared atomic
 * counter, which TakeFinishedMatch counts down. Answer picks the handler by the rule's kind and
 * returns false for a kind it does not know.
 */
#include "tools/test_server/demo_server.h"

#include <cmath>
#include <cstdio>

#include "engine/data/json_writer.h"
#include "tools/test_server/demo_fight.h"
#include "tools/test_server/demo_match.h"

namespace test_server {
namespace {

using engine::json_writer::Quote;

// The units of one side as the client writes them for a local fight.
bool ReadSide(const std::string& text, const std::string& pid, std::vector<DemoFighter>& out, std::string& error) {
  engine::Json units = engine::Json::Parse(text, &error);
  if (!units.IsArray()) {
    // Text that parses but holds something else, such as an object, leaves the parser's message
    // empty, so one is supplied here.
    if (error.empty()) error = "not a JSON array";
    return false;
  }
  for (const auto& u : units.Elements()) {
    // Entries without a numeric type are passed over, so a side can end up empty and still count
    // as read.
    if (!u.IsObject() || !u["type"].IsNumber()) continue;
    DemoFighter f;
    f.id = u["id"].IsString() ? u["id"].GetString() : u["id"].ToString();
    f.pid = pid;
    f.type = u["type"].GetInt();
    f.level = std::clamp(u["level"].GetInt(1), 1, 3);
    // Floor and a plain cast differ below zero: -0.5 becomes -1 here, where the cast alone would
    // give 0.
    f.x = static_cast<int>(std::floor(u["x"].GetDouble(0)));
    f.y = static_cast<int>(std::floor(u["y"].GetDouble(0)));
    out.push_back(f);
  }
  return true;
}

engine::Json GetUnitsReply(const engine::Json& transcript) {
  for (const auto& rule : transcript["http"].Elements()) {
    const std::string path = rule["path"].GetString();
    if (path.size() >= 16 && path.compare(path.size() - 16, 16, "public/get-units") == 0) return rule["json"]["data"];
  }
  return {};
}

}  // namespace

DemoServer::DemoServer()
    : catalogue_(std::make_shared<DemoCatalogue>()), finished_count_(std::make_shared<std::atomic<int>>(0)) {}

DemoServer::~DemoServer() = default;

void DemoServer::Configure(const engine::Json& transcript) {
  auto catalogue = std::make_shared<DemoCatalogue>();
  catalogue->Load(GetUnitsReply(transcript));
  catalogue_ = std::move(catalogue);
}

std::vector<WsAction> DemoServer::OnOpen(int connection, const engine::Json& options) {
  // The callback holds the counter weakly, so a match that finishes after the server is gone
  // counts nothing.
  std::weak_ptr<std::atomic<int>> finished = finished_count_;
  matches_[connection] = std::make_shared<DemoMatch>(catalogue_, DemoMatch::Options::FromJson(options), [finished] {
    if (auto count = finished.lock()) ++*count;
  });
  return {};
}

std::vector<WsAction> DemoServer::OnMessage(int connection, const std::string& text) {
  auto it = matches_.find(connection);
  if (it == matches_.end()) return {};
  return it->second->OnMessage(text);
}

void DemoServer::OnClose(int connection) { matches_.erase(connection); }

bool DemoServer::TakeFinishedMatch() {
  int n = finished_count_->load();
  // A failed exchange reloads n, so when two callers compete for a count of 1, one gets true and
  // the other sees 0 and leaves.
  while (n > 0)
    if (finished_count_->compare_exchange_weak(n, n - 1)) return true;
  return false;
}

bool DemoServer::Answer(const std::string& kind, const engine::Json& rule, const HttpExchange& request,
                        HttpAnswer& answer) {
  if (kind == "fight") {
    answer.body = Fight(request, answer.status);
    return true;
  }
  if (kind == "set-featured") {
    const std::string slot = request.Form("slot");
    const std::string type = request.Form("achievement");
    // Other slot numbers are not stored, though the reply is the same. Slot "2" is kept as
    // "slot2", the form of the keys in the reply's "featured".
    if (slot == "1" || slot == "2" || slot == "3") featured_["slot" + slot] = type;
    answer.body = rule["json"].IsMissing() ? std::string("{\"data\":{}}") : rule["json"].ToString();
    return true;
  }
  if (kind == "achievements") {
    answer.body = WithFeatured(rule["json"]);
    return true;
  }
  return false;
}

std::string DemoServer::Fight(const HttpExchange& request, int& status) {
  std::vector<DemoFighter> first, second;
  const std::string one = request.Form("user1_id").empty() ? "1" : request.Form("user1_id");
  const std::string two = request.Form("user2_id").empty() ? "2" : request.Form("user2_id");
  std::string error;
  // The second side is not read once the first has failed, so the error describes the first bad
  // one.
  if (!ReadSide(request.Form("units1"), one, first, error) || !ReadSide(request.Form("units2"), two, second, error)) {
    std::fprintf(stderr, "test_server demo: a fight request without its two teams: %s\n", error.c_str());
    status = 400;
    return "{\"error\":" + Quote("units1 and units2 must be JSON arrays: " + error) + "}";
  }
  DemoFightResult r = RunDemoFight(*catalogue_, "fight-" + std::to_string(++fights_), one, first, two, second);
  for (const auto& id : r.unknown)
    std::fprintf(stderr, "test_server demo: unit %s has a type the catalogue lacks; it stays out\n", id.c_str());
  status = 200;
  return "{\"data\":{\"report\":" + r.report + "}}";
}

// The reply with the featured slots as the player last set them.
std::string DemoServer::WithFeatured(const engine::Json& reply) const {
  const engine::Json data = reply["data"];
  if (!data.IsObject()) return reply.IsMissing() ? std::string("{\"data\":{}}") : reply.ToString();
  std::map<std::string, std::string> slots;
  for (const auto& [slot, value] : data["featured"].Members()) slots[slot] = value.ToString();
  for (const auto& [slot, type] : featured_) {
    // The player's choice replaces the scripted one even when its type is not in the achievements
    // list; the slot is then left out of the reply.
    slots.erase(slot);
    for (const auto& a : data["achievements"].Elements())
      if (a["type"].GetString() == type) slots[slot] = a.ToString();
  }
  std::string out = "{\"data\":{";
  bool first = true;
  for (const auto& [key, value] : data.Members()) {
    if (key == "featured") continue;
    out += (first ? "" : ",") + Quote(key) + ":" + value.ToString();
    first = false;
  }
  out += std::string(first ? "" : ",") + "\"featured\":{";
  first = true;
  for (const auto& [slot, value] : slots) {
    out += (first ? "" : ",") + Quote(slot) + ":" + value;
    first = false;
  }
  return out + "}}}";
}

}  // namespace test_server
