/*
 * Appends logged events in memory in call order; Default gives one shared instance, built on first
 * use.
 */
#include "engine/services/analytics_sink.h"

namespace engine {

AnalyticsSink& AnalyticsSink::Default() {
  static AnalyticsSink sink;
  return sink;
}

void AnalyticsSink::LogEvent(std::string name, Parameters parameters) {
  events_.push_back({std::move(name), std::move(parameters)});
}

}  // namespace engine
