#pragma once
// Test-only: reads a JSON fixture from battle/testdata.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/json.h"

namespace Skarnvald::testing {

inline std::string FixturePath(const std::string& name) {
  const char* root = std::getenv("SKV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/battle/testdata/" + name;
}

// Missing when the file is absent or not JSON; the test's expectations then fail.
inline engine::Json LoadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::Parse(text.str());
}

}  // namespace Skarnvald::testing
