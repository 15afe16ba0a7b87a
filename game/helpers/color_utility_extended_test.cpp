/*
 * Checks the hex reader, including its log line on failure, and the HSV conversion in both
 * directions with its edge hues and greys.
 */
#include "game/helpers/color_utility_extended.h"

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

using C = ColorUtilityExtended;

TEST(ColorUtilityExtendedTest, HexTexts) {
  struct Case {
    const char* hex;
    engine::Color expected;
    bool fails;
  } cases[] = {
      {"#fff", {1, 1, 1, 1}, false},
      {"", {1, 1, 1, 1}, false},
      {"#FF8000", {1, 128 / 255.0f, 0, 1}, false},
      {"00ff00ffjunk", {0, 1, 0, 1}, false},  // after six digits: ignored
      {"ab", {1, 0, 0, 1}, true},
      {"#12345", {1, 0, 0, 1}, true},
      {"#ggg", {1, 0, 0, 1}, true},
      {"#", {1, 0, 0, 1}, true},
  };
  for (const auto& c : cases) {
    // Each row has its own capture, so a line logged by one row doesn't count for the next.
    engine::LogCapture log;
    EXPECT_EQ(C::HexToColor(c.hex), c.expected) << c.hex;
    EXPECT_EQ(log.Count(engine::LogLevel::Info), c.fails ? 1u : 0u) << c.hex;
  }
  // The red of a failed read still carries the requested alpha: 51 / 255 is 0.2.
  EXPECT_EQ(C::HexToColor("zz", 51), engine::Color(1, 0, 0, 0.2f));
  EXPECT_EQ(C::HexToColor("#000", 0).a, 0.0f);
}

TEST(ColorUtilityExtendedTest, HsvBothWays) {
  EXPECT_EQ(C::FromHSV(1, 1, 1), engine::Color32(255, 0, 0, 255));  // hue 1 is hue 0
  // 0.5 * 255 is 127.5, and the fraction is cut off, hence 127 and not 128.
  EXPECT_EQ(C::FromHSV(0.5f, 0, 0.5f), engine::Color32(127, 127, 127, 255));
  EXPECT_EQ(C::FromHSV(1.5f, 1, 0.8f), engine::Color32(204, 204, 204, 255));  // hue beyond 1: grey
  const engine::Color32 colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {12, 200, 99}};
  for (auto c : colours) {
    auto hsv = C::ToHSV(c);
    engine::Color32 back = C::FromHSV(hsv.h, hsv.s, hsv.v);
    // One step of difference is allowed, since float error followed by truncation can land one
    // below the starting value.
    EXPECT_NEAR(back.r, c.r, 1);
    EXPECT_NEAR(back.g, c.g, 1);
    EXPECT_NEAR(back.b, c.b, 1);
  }
  // The alpha of 7 must have no influence; a grey has hue and saturation of exactly zero.
  auto grey = C::ToHSV({128, 128, 128, 7});
  EXPECT_EQ(grey.h, 0.0f);
  EXPECT_EQ(grey.s, 0.0f);
  EXPECT_FLOAT_EQ(grey.v, 128 / 255.0f);
  EXPECT_NEAR(C::ToHSV({0, 0, 255}).h, 2.0f / 3.0f, 1e-6);
}

}  // namespace
}  // namespace Skarnvald
