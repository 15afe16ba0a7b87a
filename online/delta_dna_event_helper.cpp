/*
 * Builds analytics events as JSON objects and posts them silently through the REST client. The
 * tutorial calls gather their values into parameters and pass them to the general sender, which
 * wraps them with the event name and user id. Nothing is queued or reported back.
 */
#include "online/delta_dna_event_helper.h"

#include "online/api_call_manager.h"

namespace Skarnvald {

void DeltaDNAEventHelper::SendTutorialEvent(const std::string& token, const std::string& userid, std::int32_t part,
                                            std::int32_t step, std::int32_t substep, std::int32_t version) {
  SendTutorialEvent(token, userid, part, step, substep, std::string(), version);
}

void DeltaDNAEventHelper::SendTutorialEvent(const std::string& token, const std::string& userid, std::int32_t part,
                                            std::int32_t step, std::int32_t substep, const std::string& extra,
                                            std::int32_t version) {
  // The numbers are turned into strings here, so part 1, step 2 goes out as "1" and "2".
  JsonObject parameters{{"token", token},
                        {"tutorialPart", std::to_string(part)},
                        {"tutorialStep", std::to_string(step)},
                        {"tutorialSubstep", std::to_string(substep)},
                        {"tutorialVersion", std::to_string(version)},
                        {"typeThing", extra}};
  SendEventPublic("tutorialStep", userid, parameters);
}

// The parameters stay nested under "params", so they cannot collide with the event's own "name"
// and "user_id".
JsonObject DeltaDNAEventHelper::EventObject(const std::string& eventname, const std::string& userid,
                                            const JsonObject& params) {
  JsonObject event{{"name", eventname}, {"params", params}};
  // Without a user the key is absent altogether; an empty string is never sent.
  if (!userid.empty()) event.Set("user_id", userid);
  return event;
}

void DeltaDNAEventHelper::SendEventPublic(const std::string& eventname, const std::string& userid,
                                          const JsonObject& params) {
  // With no client the event is dropped without a log line.
  if (APICallManager* api = APICallManager::Instance())
    api->PostSilent(EventObject(eventname, userid, params), API_SEND_DELTA_EVENT);
}

}  // namespace Skarnvald
