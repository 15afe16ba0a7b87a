#pragma once
// Test-only: parses JSON text written in a test, failing the test when it is not JSON.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/data/json.h"

namespace Skarnvald::testing {

inline engine::Json ParseJson(std::string_view text) {
  std::string error;
  engine::Json json = engine::Json::Parse(text, &error);
  EXPECT_TRUE(error.empty()) << error << " in " << text;
  return json;
}

}  // namespace Skarnvald::testing
