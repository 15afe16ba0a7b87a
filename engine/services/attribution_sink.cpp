/*
 * Remembers attribution calls in memory and sends nothing. Keys and tokens that are not empty are
 * also registered with the log as secrets.
 */
#include "engine/services/attribution_sink.h"

#include "engine/core/log.h"

namespace engine {

AttributionSink& AttributionSink::Default() {
  static AttributionSink sink;
  return sink;
}

void AttributionSink::StartSdk(const std::string& devKey) {
  if (!devKey.empty()) Log::AddSecret(devKey);
  started_ = true;
}

void AttributionSink::GetConversionData(std::string callbackObject, std::string, std::string) {
  callbackObject_ = std::move(callbackObject);
}

void AttributionSink::TrackRichEvent(std::string name, std::map<std::string, std::string> values) {
  events_.push_back({std::move(name), std::move(values)});
}

void AttributionSink::UpdateServerUninstallToken(std::string token) {
  // Before the move below, which leaves token's content unspecified.
  if (!token.empty()) Log::AddSecret(token);
  uninstallToken_ = std::move(token);
}

// Resets every member at once; secrets already given to the log are not withdrawn.
void AttributionSink::Clear() { *this = AttributionSink(); }

}  // namespace engine
