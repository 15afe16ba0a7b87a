/*
 * Sends log text on to the engine's log when Config::Debug is set, and otherwise drops it without
 * a trace.
 */
#include "app/util.h"

#include "online/config.h"

namespace Skarnvald {

const char* Util::ColorMarkupName(DebugColor color) {
  switch (color) {
    case DebugColor::GREEN: return "green";
    case DebugColor::RED: return "red";
    case DebugColor::BLUE: return "blue";
    case DebugColor::CYAN: return "cyan";
    case DebugColor::YELLOW: return "yellow";
    case DebugColor::ORANGE: return "orange";
    // A value outside the cases above still yields a usable name, so callers never get null.
    default: return "white";
  }
}

bool Util::DebugEnabled() { return Config::Debug; }

void Util::Write(engine::LogLevel level, const std::string& text) {
  if (!DebugEnabled()) return;
  engine::Log::Write(level, text);
}

}  // namespace Skarnvald
