/*
 * Tests the small helpers for JSON tokens, replies, enumerations, lists, texts and vectors, and
 * with them the typed JSON lists and the stored booleans. The helper tests work on values built in
 * place; the tests of stored booleans share a fixture that points the default preferences at a
 * temporary file.
 */
#include "game/helpers/extension_methods.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "game/helpers/json_utility.h"
#include "game/helpers/prefs_bool.h"

namespace Skarnvald {

// The numbers have gaps, so a step that merely added 1 would fail the test.
enum class Step { FIRST = 1, SECOND = 5, LAST = 9 };
inline constexpr engine::EnumEntry<Step> kStepEntries[] = {SKV_ENUM_ENTRY(Step, FIRST), SKV_ENUM_ENTRY(Step, SECOND),
                                                           SKV_ENUM_ENTRY(Step, LAST)};
// Stands in the same namespace as Step, where argument-dependent lookup can find it.
constexpr std::span<const engine::EnumEntry<Step>> EnumEntries(Step) { return kStepEntries; }

namespace {

using namespace ExtensionMethods;

TEST(ExtensionMethodsTest, NotNullOfTokens) {
  engine::Json j = engine::Json::Parse(R"({"s":"","z":0,"f":false,"n":null,"o":{},"a":[]})");
  for (const char* key : {"s", "z", "f", "o", "a"}) EXPECT_TRUE(NotNull(j[key])) << key;
  EXPECT_FALSE(NotNull(j["n"]));
  // A key that is absent counts the same as one that holds null.
  EXPECT_FALSE(NotNull(j["missing"]));
  EXPECT_FALSE(NotNull(engine::Json()));
  EXPECT_TRUE(JsonUtility::NotNull(j["z"]));
}

TEST(ExtensionMethodsTest, ReplyTests) {
  struct Case {
    const char* reply;
    bool dataNoError;
    // Both tests can be false at once: {"data":null} has neither usable data nor an error. A null
    // error does not count as one.
    bool hasError;
  } cases[] = {
      {R"({"data":{"x":1}})", true, false},
      {R"({"data":{"x":1},"error":null})", true, false},
      {R"({"data":{"x":1},"error":"boom"})", false, true},
      {R"({"error":{"code":3}})", false, true},
      {R"({"data":null})", false, false},
      {R"([1,2])", false, false},
      {"not json", false, false},  // an absent reply
  };
  for (const auto& c : cases) {
    engine::Json reply = engine::Json::Parse(c.reply);
    EXPECT_EQ(DataNotNullOrError(reply), c.dataNoError) << c.reply;
    EXPECT_EQ(HasError(reply), c.hasError) << c.reply;
  }
  EXPECT_EQ(GetDataToken(engine::Json::Parse(R"({"data":{"x":4}})"))["x"].GetInt(), 4);
  // Asking for data that is not there gives a missing token, which can be tested without a check
  // beforehand.
  EXPECT_TRUE(GetDataToken(engine::Json::Parse("{}")).IsMissing());
}

TEST(ExtensionMethodsTest, NextWrapsAndRecoversFromUndeclared) {
  EXPECT_EQ(Next(Step::FIRST), Step::SECOND);
  EXPECT_EQ(Next(Step::LAST), Step::FIRST);
  // 3 lies between FIRST and SECOND but is not declared; the step then goes to the smallest value,
  // not to the next larger one.
  EXPECT_EQ(Next(static_cast<Step>(3)), Step::FIRST);
}

// Counts how often it was copied through Clone(), which tells that path from a plain copy.
struct Cloneable {
  int value = 0;
  int clones = 0;
  Cloneable Clone() const { return {value, clones + 1}; }
};

TEST(ExtensionMethodsTest, CloneUsesTheElementsOwnCopy) {
  std::vector<Cloneable> list{{1, 0}, {2, 0}};
  auto copy = Clone(list);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[1].value, 2);
  EXPECT_EQ(copy[0].clones, 1);
  // int has no Clone(), so this takes the branch that copies the element.
  EXPECT_EQ(Clone(std::vector<int>{3, 4}), (std::vector<int>{3, 4}));
}

TEST(ExtensionMethodsTest, ContainsAndProjections) {
  EXPECT_TRUE(Contains("Grelbo the Bold", "BOLD", StringComparison::OrdinalIgnoreCase));
  EXPECT_FALSE(Contains("Grelbo the Bold", "BOLD", StringComparison::Ordinal));
  // Letters outside ASCII must fold too.
  EXPECT_TRUE(Contains("ÜBER", "über", StringComparison::OrdinalIgnoreCase));
  EXPECT_TRUE(Contains("x", "", StringComparison::Ordinal));
  engine::Vector3 v{1, 2, 3};
  EXPECT_EQ(ToXY(v).x, 1);
  EXPECT_EQ(ToXY(v).y, 2);
  // The second component of the ground position is z, here 3, not the height 2.
  EXPECT_EQ(ToXZ(v).y, 3);
}

TEST(JsonUtilityTest, CreateListConverts) {
  engine::Json j = engine::Json::Parse(R"({"a":[1,"2",3.9],"s":["x",1],"no":{}})");
  // The text "2" is read as a number and 3.9 is cut to 3, not rounded to 4.
  EXPECT_EQ(JsonUtility::CreateList<int>(j["a"]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(JsonUtility::CreateArray<std::string>(j["s"]), (std::vector<std::string>{"x", "1"}));
  EXPECT_TRUE(JsonUtility::CreateList<int>(j["no"]).empty());
}

class PrefsBoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("skv-prefsbool-" + std::to_string(::getpid()) + ".json");
    // A file left from an earlier run would break the checks for missing keys.
    std::filesystem::remove(path_);
    engine::Prefs::SetDefaultPath(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::filesystem::path path_;
};

TEST_F(PrefsBoolTest, StoredAsOneAndZero) {
  EXPECT_TRUE(PrefsBool::GetBool("MusicMuted", true));  // missing: the default
  EXPECT_FALSE(PrefsBool::GetBool("MusicMuted"));
  PrefsBool::SetBool("MusicMuted", false);
  EXPECT_FALSE(PrefsBool::GetBool("MusicMuted", true));
  // The default of -1 shows that a 0 was really stored and that the key is not just missing.
  EXPECT_EQ(engine::Prefs::Default().GetInt("MusicMuted", -1), 0);
  PrefsBool::SetBool("MusicMuted", true);
  EXPECT_EQ(engine::Prefs::Default().GetInt("MusicMuted"), 1);
  EXPECT_TRUE(PrefsBool::GetBool("MusicMuted"));
  engine::Prefs::Default().SetInt("SoundMuted", 2);  // only exactly 1 is true
  EXPECT_FALSE(PrefsBool::GetBool("SoundMuted"));
  EXPECT_FALSE(PrefsBool::GetBool("SoundMuted", true));
}

}  // namespace
}  // namespace Skarnvald
