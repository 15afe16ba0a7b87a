/*
 * Checks the writer mostly by parsing its output again and comparing values, so the tests hold
 * whichever valid escape is chosen; exact text is compared where the form itself matters.
 */
#include "engine/data/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/data/json.h"

namespace {

using engine::json_writer::AppendNumber;
using engine::json_writer::Quote;

TEST(JsonWriterTest, StringsReadBackUnchanged) {
  const std::string texts[] = {
      "plain",
      "quote \" and backslash \\ ",
      std::string("nul\0byte", 8),
      "tab\tnew\nline\r\x01\x1f",
      "ünïcödé ✓ 𝄞",
      "</script>",
      "",
  };
  for (const auto& text : texts) {
    std::string quoted = Quote(text);
    std::string error;
    engine::Json parsed = engine::Json::Parse(quoted, &error);
    ASSERT_TRUE(parsed.IsString()) << quoted << " " << error;
    EXPECT_EQ(parsed.GetString(), text);
  }
  EXPECT_EQ(Quote("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
}

TEST(JsonWriterTest, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because a hex escape takes in every hex digit after it, and b is one.
  std::string quoted = Quote(
      "a\xff"
      "b\xc3");
  engine::Json parsed = engine::Json::Parse(quoted);
  ASSERT_TRUE(parsed.IsString()) << quoted;
  EXPECT_EQ(parsed.GetString(),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd");
}

TEST(JsonWriterTest, NumbersRoundTripAndNeverNan) {
  const double values[] = {0.1, 1.0 / 3.0, -2.5e-300, 1e300, 123456789.125, -0.0, 42};
  for (double v : values) {
    std::string text;
    AppendNumber(text, v);
    engine::Json parsed = engine::Json::Parse(text);
    ASSERT_TRUE(parsed.IsNumber()) << text;
    EXPECT_EQ(parsed.GetDouble(), v) << text;
  }
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    std::string text;
    AppendNumber(text, bad);
    EXPECT_EQ(text, "null");
  }
  std::string big;
  // The minimum has no positive counterpart in 64 bits, so negating it before formatting would
  // overflow.
  AppendNumber(big, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(big, "-9223372036854775808");
}

}  // namespace
