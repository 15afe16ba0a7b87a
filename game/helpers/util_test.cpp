/*
 * Checks the digest format, enum parsing, the layer walk and the debug log of Util. The parsing
 * test brings an enum of its own with gaps in its numbers. The log tests capture the engine's log
 * while switching the global Config::Debug flag, which their fixture puts back to false after each
 * test.
 */
#include "game/helpers/util.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "game/settings/config.h"

namespace Skarnvald {

// A page-like enumeration with gaps, as the page identifiers have.
enum class TestPage { EMPTY = 0, LOADING = 1, MAIN = 7, BATTLE_UI = 100 };
inline constexpr engine::EnumEntry<TestPage> kTestPageEntries[] = {
    SKV_ENUM_ENTRY(TestPage, EMPTY), SKV_ENUM_ENTRY(TestPage, LOADING), SKV_ENUM_ENTRY(TestPage, MAIN),
    SKV_ENUM_ENTRY(TestPage, BATTLE_UI)};
// The parameter has no name because its type alone picks the table. The function stands in the
// namespace of TestPage, outside the unnamed one below, where argument-dependent lookup can find
// it from a template.
constexpr std::span<const engine::EnumEntry<TestPage>> EnumEntries(TestPage) { return kTestPageEntries; }

namespace {

TEST(UtilTest, Md5Fingerprints) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"abc", "90-01-50-98-3C-D2-4F-B0-D6-96-3F-7D-28-E1-7F-72"},
      {"", "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E"},
      // the UTF-8 bytes of "é" (C3 A9) are hashed, not a stand-in "?"
      {"\xc3\xa9", "66-DD-CD-97-CF-DE-AB-B2-F6-FB-8A-99-9B-4B-C7-6F"},
  };
  for (const auto& c : cases) {
    std::string got = Util::GetCheckSumMD5(c.text);
    EXPECT_EQ(got.size(), 47u);
    EXPECT_EQ(got, c.digest) << c.text;
  }
  // texts differing only in a non-ASCII character get different fingerprints
  EXPECT_NE(Util::GetCheckSumMD5("unit \xc3\xa9"), Util::GetCheckSumMD5("unit \xc3\xa8"));
  EXPECT_NE(Util::GetCheckSumMD5("unit \xc3\xa9"), Util::GetCheckSumMD5("unit ?"));
}

// Names match by exact case, so "main" falls back, and a number has to be declared: "100" gives
// BATTLE_UI while "8" lies in a gap. The null pointer is caught by the const char* overload before
// a string_view is built from it.
TEST(UtilTest, ParseNotNullNamesNumbersAndFailures) {
  using P = TestPage;
  struct Case {
    const char* text;
    P expected;
  } cases[] = {
      {"MAIN", P::MAIN},   {"main", P::EMPTY},       {"100", P::BATTLE_UI},
      {"", P::EMPTY},      {"NOT_A_PAGE", P::EMPTY}, {"8", P::EMPTY},  // a number no page has
      {nullptr, P::EMPTY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::EnumUtils::ParseNotNull(c.text, P::EMPTY), c.expected) << (c.text ? c.text : "(null)");
  }
  // A std::string doesn't convert to const char*, so this goes through the string_view overload.
  EXPECT_EQ(Util::EnumUtils::ParseNotNull(std::string("LOADING"), P::EMPTY), P::LOADING);
}

TEST(UtilTest, ChangeLayersRecursivelyReachesEveryDescendant) {
  engine::World world;
  engine::Node* root = engine::Node::Create("root");
  engine::Node* a = engine::Node::Create("a", root);
  engine::Node* a1 = engine::Node::Create("a1", a);
  engine::Node* b = engine::Node::Create("b", root);
  a1->SetActive(false);  // inactive nodes change too
  engine::Node* outside = engine::Node::Create("outside");
  Util::ChangeLayersRecursively(root, 9);
  for (engine::Node* n : {root, a, a1, b}) EXPECT_EQ(n->layer(), 9) << n->name();
  EXPECT_EQ(outside->layer(), 0);
  // Starting lower down changes a and a1, while the sibling b keeps the 9 from the first call.
  Util::ChangeLayersRecursively(a, 10);
  EXPECT_EQ(a1->layer(), 10);
  EXPECT_EQ(b->layer(), 9);
  Util::ChangeLayersRecursively(nullptr, 10);  // nothing happens
}

class UtilLogTest : public ::testing::Test {
 protected:
  void TearDown() override { Config::Debug = false; }
  engine::LogCapture log_;
};

TEST_F(UtilLogTest, NothingIsWrittenWhileDebugIsOff) {
  Config::Debug = false;
  Util::Log("a");
  Util::LogWarning("b");
  Util::LogError("c");
  Util::LogWithColor(Util::DebugColor::RED, "d");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(UtilLogTest, LinesAndColours) {
  Config::Debug = true;
  const char* absent = nullptr;
  Util::Log("text", absent, 5);
  // 9 is no declared colour and falls to the default, the same "white" that WHITE gets.
  Util::LogWithColor(static_cast<Util::DebugColor>(9), "x");
  Util::LogWithColor(Util::DebugColor::WHITE, "x");
  Util::LogWithColor(Util::DebugColor::ORANGE, "x");
  Util::LogError("bad");
  ASSERT_EQ(log_.lines().size(), 5u);
  // Each value is followed by a blank, the last one too, and the null pointer is written as a
  // word.
  EXPECT_EQ(log_.lines()[0].second, "text null 5 ");
  EXPECT_EQ(log_.lines()[1].second, "<color=white>x </color>");
  EXPECT_EQ(log_.lines()[2].second, "<color=white>x </color>");
  EXPECT_EQ(log_.lines()[3].second, "<color=orange>x </color>");
  EXPECT_EQ(log_.lines()[4].first, engine::LogLevel::Error);
}

}  // namespace
}  // namespace Skarnvald
