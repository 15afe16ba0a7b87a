/*
 * Checks the trimming of a typed name on its own, without a page or a server.
 */
#include "frontend/auth_change_name_page.h"

#include <gtest/gtest.h>

#include <string>

namespace Skarnvald {
namespace {

// White space in front or in the middle stays, and the two-byte letter in the last case must come
// through whole.
TEST(AuthChangeName_Page, TheNameLosesOnlyItsTrailingWhiteSpace) {
  const struct {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"Ann", "Ann"}, {"Ann  ", "Ann"}, {"  Ann", "  Ann"}, {" Ann \t\n", " Ann"},           {"   ", ""},
      {"", ""},       {"A b ", "A b"},  {"\tAnn", "\tAnn"}, {"N\xc3\xa4me ", "N\xc3\xa4me"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(AuthChangeName_Page::TrimEnd(c.typed), c.sent);
  }
}

}  // namespace
}  // namespace Skarnvald
