#pragma once
// The one place that connects the layers. Every link a lower layer asks for through
// engine::Links (the battle core's host and battle page, the session store's host, the
// content format of the look-ups, the platform's URL handler) is provided here for the
// world the client runs, together with the content store's HTTP fetcher. Managers made
// later by the start-up are reached through their process-wide instances when a link is
// used, so the links can be connected before any manager exists.
//
// Tests that start the shipped client connect it the same way; tests of one layer provide
// their own fakes through engine::Links instead.
#include <string>

namespace engine {
class World;
}

namespace Skarnvald {

struct CompositionRoot {
  // Provides every link and records those the running client needs. False, with the unmet
  // links named in *error, when one is missing.
  static bool Connect(engine::World& world, std::string* error);
};

}  // namespace Skarnvald
