/*
 * Asks the game's REST API for an engagement at a decision point and hands the answer to the
 * caller. A request raises the counter of its point, posts silently, and on a reply that holds an
 * engagement logs its action before running the callback. Failures while sending are logged and go
 * no further, so a caller cannot count on the callback ever running.
 */
#include "online/delta_dna_engage_helper.h"

#include <exception>

#include "engine/core/log.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "game/model/json_helper.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

std::map<std::string, std::int32_t>& DeltaDNAEngageHelper::engageCounts() {
  // Built on first use and kept until the process ends. A new point starts at 0, so its first
  // request is sent as 1.
  static std::map<std::string, std::int32_t> counts;
  return counts;
}

void DeltaDNAEngageHelper::Engage(const std::string& decisionPoint, Completed onCompleted) {
  // No parameters means the "params" field is left out of the request, not sent empty.
  Engage(decisionPoint, std::nullopt, std::move(onCompleted));
}

void DeltaDNAEngageHelper::Engage(const std::string& decisionPoint, const std::optional<JsonObject>& parameters,
                                  Completed onCompleted) {
  try {
    // Counted before the client is looked up, so a call that fails for want of a client still uses
    // up a number.
    std::int32_t count = ++engageCounts()[decisionPoint];
    Util::Log("DDNA Engage", decisionPoint);
    APICallManager* api = APICallManager::Instance();
    if (!api) throw std::runtime_error("no REST client");
    FieldMap fields{{"decision_point", decisionPoint}, {"dp_count", std::to_string(count)}};
    if (parameters) fields.Set("params", JsonHelper::Serialize(*parameters));
    // The reply arrives after this function has returned, so the lambda keeps its own copies of
    // the point and the callback.
    api->PostSilent(fields, API_REQUEST_ENGAGEMENT, [decisionPoint, onCompleted](const engine::Json& reply) {
      using ExtensionMethods::NotNull;
      Util::Log("DDNA Engage result", decisionPoint, reply.ToString());
      engine::Json engagement = reply["data"]["engagement"];
      // A reply such as {"data":{}} ends here without the callback.
      if (!NotNull(engagement)) return;
      CheckEngagement(decisionPoint, engagement);
      if (onCompleted) onCompleted(engagement);
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("DDNA Engage error: ") + e.what());
  }
}

void DeltaDNAEngageHelper::CheckEngagement(const std::string&, const engine::Json& engagement) {
  std::string action = engagement["parameters"]["action"].GetString();
  Util::Log("DDNA Check Engagement", action);
  // "app_rating", "bonus_offer" and "show_store" are known; none leads anywhere yet.
}

}  // namespace Skarnvald
