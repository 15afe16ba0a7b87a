#pragma once
// Booleans in the preferences store, kept as the integers 1 and 0.
#include <string_view>

#include "engine/data/prefs.h"

namespace Skarnvald {

class PrefsBool {
 public:
  // Not saved here; the store is written when it saves.
  static void SetBool(std::string_view name, bool value) { engine::Prefs::Default().SetInt(name, value ? 1 : 0); }
  // Exactly 1 is true; anything else, and a missing key, false.
  static bool GetBool(std::string_view name) { return engine::Prefs::Default().GetInt(name, 0) == 1; }
  static bool GetBool(std::string_view name, bool defaultValue) {
    engine::Prefs& prefs = engine::Prefs::Default();
    if (!prefs.HasKey(name)) return defaultValue;
    return prefs.GetInt(name, 0) == 1;
  }
};

}  // namespace Skarnvald
