/*
 * Runs the successor, parse and name helpers on one small enumeration. Its table sits in the
 * enumeration's own namespace and the tests in another, so they also depend on argument-dependent
 * lookup finding it.
 */
#include "engine/core/enum_table.h"

#include <gtest/gtest.h>

namespace gapped {
// Declared out of numeric order, with gaps and a negative value.
enum class Kind { NONE = 0, TEN = 10, MINUS = -3, TWO = 2 };
inline constexpr engine::EnumEntry<Kind> kKindEntries[] = {SKV_ENUM_ENTRY(Kind, NONE), SKV_ENUM_ENTRY(Kind, TEN),
                                                           SKV_ENUM_ENTRY(Kind, MINUS), SKV_ENUM_ENTRY(Kind, TWO)};
// The parameter only selects the overload; its value is not used.
constexpr std::span<const engine::EnumEntry<Kind>> EnumEntries(Kind) { return kKindEntries; }
}  // namespace gapped

namespace {
using gapped::Kind;

static_assert(engine::NamedEnum<Kind>);
static_assert(!engine::NamedEnum<int>);

TEST(EnumTableTest, NextWalksAscendingNumbersAndWraps) {
  EXPECT_EQ(engine::EnumNext(Kind::MINUS), Kind::NONE);
  EXPECT_EQ(engine::EnumNext(Kind::NONE), Kind::TWO);
  EXPECT_EQ(engine::EnumNext(Kind::TWO), Kind::TEN);
  EXPECT_EQ(engine::EnumNext(Kind::TEN), Kind::MINUS);
  // 5 lies between TWO and TEN, yet the result is not TEN.
  EXPECT_EQ(engine::EnumNext(static_cast<Kind>(5)), Kind::MINUS);  // undeclared: smallest
}

TEST(EnumTableTest, ParseNamesAndNumbers) {
  struct Case {
    const char* text;
    // "5" reads as a number but is not declared, "2x" leaves a character unread, and "+" has no
    // digits once the sign is dropped.
    std::optional<Kind> expected;
  } cases[] = {
      {"TEN", Kind::TEN}, {"ten", std::nullopt}, {"10", Kind::TEN},    {"+2", Kind::TWO},    {"-3", Kind::MINUS},
      {"", std::nullopt}, {"5", std::nullopt},   {"2x", std::nullopt}, {" 2", std::nullopt}, {"+", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::EnumParse<Kind>(c.text), c.expected) << c.text;
}

TEST(EnumTableTest, NamesOfDeclaredValuesOnly) {
  EXPECT_EQ(engine::EnumName(Kind::MINUS), "MINUS");
  EXPECT_EQ(engine::EnumName(static_cast<Kind>(7)), "");
  EXPECT_TRUE(engine::EnumIsDefined(Kind::TWO));
  // 1 lies between the declared 0 and 2, so a plain range check would wrongly accept it.
  EXPECT_FALSE(engine::EnumIsDefined(static_cast<Kind>(1)));
}

}  // namespace
