#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

TEST(HttpRetryAfter, ReadsSecondsAndDatesAndRefusesTheRest) {
  struct Case {
    const char* value;
    std::optional<long> seconds;
  };
  const Case cases[] = {
      {"2", 2},
      {" 120 ", 120},
      {"0", 0},
      {"99999999999999", 999999999},         // capped by the caller, never an overflow
      {"Wed, 21 Oct 2015 07:28:00 GMT", 0},  // in the past
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto got = Http::ParseRetryAfter(c.value);
    ASSERT_EQ(got.has_value(), c.seconds.has_value());
    if (got) {
      EXPECT_EQ(got->count(), *c.seconds);
    }
  }
  // A date 60 s ahead asks for about a minute.
  char text[64];
  const std::time_t ahead = std::time(nullptr) + 60;
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&ahead));
  auto got = Http::ParseRetryAfter(text);
  ASSERT_TRUE(got);
  EXPECT_GE(got->count(), 55);
  EXPECT_LE(got->count(), 60);
}

}  // namespace
}  // namespace engine
