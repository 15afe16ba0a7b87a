/*
 * Tests loading, language choice, lookup and right-to-left reordering, with JSON given inline and
 * with files from the test data folder. The fixture gives each test its own empty facility and
 * gathers the logged errors, so a test can check both the result of a call and what it reported.
 * The last test goes through the process-wide instance, whose state outlives a single test.
 */
#include "engine/data/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  // Without the variable the paths start at the working directory, so the tests must then run from
  // the source root.
  return dir ? dir : ".";
}
std::string TestData(const std::string& rel) { return SourceDir() + "/engine/testdata/" + rel; }

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetMainThread();
    // Warnings are left out, so the error counts in the tests are not disturbed by them.
    handle_ = Log::OnMessage().Add([this](LogLevel level, const std::string& line) {
      if (level >= LogLevel::Error) errors_.push_back(line);
    });
  }
  // The handler captures this, so it is released before the fixture goes away.
  void TearDown() override { handle_.Reset(); }

  Localization loc_;
  std::vector<std::string> errors_;
  // Declared after errors_ and so destroyed before it, which keeps the handler from outliving the
  // list it writes to.
  Subscription handle_;
};

TEST_F(LocalizationTest, MissingTermGivesTheMarkerNeitherKeyNorEmpty) {
  ASSERT_TRUE(loc_.LoadLanguageFile(TestData("localization/english.json")));
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor"), "Armor");
  EXPECT_EQ(loc_.GetTranslation("Battle/NoSuchTerm"), "TERM NOT FOUND");
  EXPECT_EQ(loc_.GetTranslation("Common/Bot_Match"), "TERM NOT FOUND");  // the blank is part of the key
  EXPECT_EQ(loc_.GetTranslation("battle/armor"), "TERM NOT FOUND");      // keys are case-sensitive
  TermLookupOptions other;
  // An unknown override does not fall back to the current language, even though that one has the
  // term.
  other.overrideLanguage = "Klingon";
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor", other), "TERM NOT FOUND");

  Localization empty;
  EXPECT_EQ(empty.GetTranslation("Battle/Armor"), "TERM NOT FOUND");
  EXPECT_EQ(empty.CurrentLanguage(), "");
}

TEST_F(LocalizationTest, SwitchesLanguageByNameOrCodeAndKeepsTheCurrentOneOnUnknown) {
  // Files load in name order, which is why English comes before Hebrew in the list.
  ASSERT_EQ(loc_.LoadFolder(TestData("localization")), 2);
  EXPECT_EQ(loc_.Languages(), (std::vector<std::string>{"English", "Hebrew"}));
  // The file marked default starts, although it loads second.
  EXPECT_EQ(loc_.CurrentLanguage(), "Hebrew");
  EXPECT_TRUE(loc_.SetCurrentLanguage("English"));
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor"), "Armor");
  // Chosen by code, but the current language is reported by its name.
  EXPECT_TRUE(loc_.SetCurrentLanguage("he"));
  EXPECT_EQ(loc_.CurrentLanguage(), "Hebrew");
  EXPECT_EQ(loc_.CurrentLanguageCode(), "he");
  // A term only English has is missing in Hebrew: no silent fallback.
  EXPECT_EQ(loc_.GetTranslation("Greeting/Hello"), "TERM NOT FOUND");

  // Drops whatever was logged earlier, so the count below belongs to this one call.
  errors_.clear();
  EXPECT_FALSE(loc_.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc_.CurrentLanguage(), "Hebrew");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Klingon"), std::string::npos);
}

TEST_F(LocalizationTest, FirstLoadedLanguageStartsWhenNoneIsMarkedDefault) {
  ASSERT_TRUE(loc_.LoadLanguageText(R"({"language":"German","terms":{"A/B":"x"}})", "de"));
  ASSERT_TRUE(loc_.LoadLanguageText(R"({"language":"French","terms":{"A/B":"y"}})", "fr"));
  // Neither file is marked, so the second one does not take over.
  EXPECT_EQ(loc_.CurrentLanguage(), "German");
  // An explicit choice is not overridden by a later file marked default.
  ASSERT_TRUE(loc_.SetCurrentLanguage("French"));
  // Dutch is the first file marked default here and would win, had SetCurrentLanguage not settled
  // the choice already.
  ASSERT_TRUE(loc_.LoadLanguageText(R"({"language":"Dutch","default":true,"terms":{"A/B":"z"}})", "nl"));
  EXPECT_EQ(loc_.CurrentLanguage(), "French");
}

TEST_F(LocalizationTest, MalformedFileIsRejectedWithALoggedErrorAndEarlierTextsStay) {
  ASSERT_TRUE(loc_.LoadLanguageFile(TestData("localization/english.json")));
  struct Case {
    const char* name;
    const char* json;
    const char* reason;
  };
  // Each reason is a piece of the message expected in the log, and each name is passed as the
  // origin, so the error must say both which file failed and why. Several cases name English, the
  // language already loaded, so that a partial merge would show.
  const Case cases[] = {
      {"truncated", R"({"language":"English","terms":{"Battle/Armor":"Bro)", "not JSON"},
      {"array", R"(["Battle/Armor"])", "top level"},
      {"no language", R"({"terms":{"Battle/Armor":"X"}})", "\"language\""},
      {"empty language", R"({"language":"","terms":{"Battle/Armor":"X"}})", "\"language\""},
      {"terms array", R"({"language":"English","terms":["Battle/Armor"]})", "\"terms\""},
      {"code number", R"({"language":"English","code":7,"terms":{}})", "\"code\""},
      {"rtl text", R"({"language":"English","rightToLeft":"yes","terms":{}})", "\"rightToLeft\""},
  };
  for (const auto& c : cases) {
    errors_.clear();
    EXPECT_FALSE(loc_.LoadLanguageText(c.json, c.name)) << c.name;
    ASSERT_EQ(errors_.size(), 1u) << c.name;
    EXPECT_NE(errors_[0].find(c.name), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
    // Checked after every case, not once at the end, so that a case which damages the earlier
    // texts is named in the failure.
    EXPECT_EQ(loc_.GetTranslation("Battle/Armor"), "Armor") << c.name;
    EXPECT_EQ(loc_.Languages(), std::vector<std::string>{"English"}) << c.name;
  }
  errors_.clear();
  // A file that cannot be opened fails before any parsing, and its path must still appear in the
  // single error.
  EXPECT_FALSE(loc_.LoadLanguageFile(TestData("localization/missing.json")));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("missing.json"), std::string::npos);
}

TEST_F(LocalizationTest, FolderLoadSkipsTheBrokenFileAndKeepsTheGoodOne) {
  // The result counts the files that loaded, so the broken one lowers it without stopping the
  // others.
  EXPECT_EQ(loc_.LoadFolder(TestData("localization_bad")), 1);
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor"), "Armor");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("b_truncated.json"), std::string::npos);

  errors_.clear();
  // A missing folder gives zero and one logged error, not an exception.
  EXPECT_EQ(loc_.LoadFolder(TestData("no_such_folder")), 0);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(LocalizationTest, EntriesThatAreNoTextAreSkippedOneByOne) {
  ASSERT_TRUE(loc_.LoadLanguageText(
      R"({"language":"English","terms":{"A/Num":5,"A/Null":null,"":"x","A/Ok":"fine","A/Obj":{}}})", "mixed"));
  EXPECT_EQ(loc_.GetTranslation("A/Ok"), "fine");
  EXPECT_EQ(loc_.GetTranslation("A/Num"), "TERM NOT FOUND");
  EXPECT_EQ(loc_.GetTranslation("A/Null"), "TERM NOT FOUND");
  // One error each for the number, the null, the object and the empty key. The empty key is
  // skipped although its value is a text.
  EXPECT_EQ(errors_.size(), 4u);
}

TEST_F(LocalizationTest, ReloadingALanguageAddsAndReplacesTerms) {
  ASSERT_TRUE(loc_.LoadLanguageText(R"({"language":"English","terms":{"A/x":"1","A/y":"2"}})", "one"));
  // "A/y" is in both files and takes the later value, 3; "A/x" is in the first alone and must
  // survive the second load.
  ASSERT_TRUE(loc_.LoadLanguageText(R"({"language":"English","terms":{"A/y":"3","A/z":"4"}})", "two"));
  EXPECT_EQ(loc_.GetTranslation("A/x"), "1");
  EXPECT_EQ(loc_.GetTranslation("A/y"), "3");
  EXPECT_EQ(loc_.GetTranslation("A/z"), "4");
}

// Calls the static function directly, so no language has to be loaded. Inputs are in reading order
// and the expected texts in display order, first character leftmost; an editor that reorders
// Hebrew itself may show both differently from how they are stored.
TEST(LocalizationRTL, ReordersForLeftToRightLayout) {
  struct Case {
    const char* in;
    int maxLine;
    bool ignoreNumbers;
    const char* out;
  };
  const Case cases[] = {
      {"שלום", 0, true, "םולש"},
      {"שריון 12", 0, true, "12 ןוירש"},
      {"שריון 12", 0, false, "21 ןוירש"},
      {"מחיר 1,250.5 זהב", 0, true, "בהז 1,250.5 ריחמ"},
      {"קבל [VAL] זהב", 0, true, "בהז [VAL] לבק"},  // placeholders stay findable
      {"שלום {[NAME]}!", 0, true, "!{[NAME]} םולש"},
      {"שחק Bot Match עכשיו", 0, true, "וישכע Bot Match קחש"},  // Latin words keep their order
      {"(שלום)", 0, true, "(םולש)"},                            // mirrored brackets
      {"אב\nגד", 0, true, "בא\nדג"},                            // each line on its own
      {"אא בב גג", 5, true, "בב אא\nגג"},                       // wrapped, then each line reordered
      {"Armor", 0, true, "Armor"},
      {"", 0, true, ""},
  };
  // The input is printed on failure, since the cases have no names.
  for (const auto& c : cases) EXPECT_EQ(Localization::ApplyRTLfix(c.in, c.maxLine, c.ignoreNumbers), c.out) << c.in;
}

TEST_F(LocalizationTest, RightToLeftLanguageIsPreparedOnlyWhenAsked) {
  ASSERT_EQ(loc_.LoadFolder(TestData("localization")), 2);
  ASSERT_EQ(loc_.CurrentLanguage(), "Hebrew");
  EXPECT_TRUE(loc_.IsRightToLeft());
  EXPECT_FALSE(loc_.IsRightToLeft("English"));
  // The stored text is the one expected for raw below; the default options already reorder it and
  // keep 12 together.
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor"), "12 ןוירש");
  TermLookupOptions raw;
  raw.fixForRTL = false;
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor", raw), "שריון 12");
  TermLookupOptions digitsToo;
  digitsToo.ignoreRTLnumbers = false;
  // Each digit is now a unit of its own and is reversed with the letters.
  EXPECT_EQ(loc_.GetTranslation("Battle/Armor", digitsToo), "21 ןוירש");
  // The marker is never reordered.
  EXPECT_EQ(loc_.GetTranslation("Battle/None"), "TERM NOT FOUND");
  // Left-to-right text read through an override stays as it is.
  TermLookupOptions english;
  // Reordering follows the language that is read, not the current one, which is still Hebrew here.
  english.overrideLanguage = "English";
  EXPECT_EQ(loc_.GetTranslation("Common/Bot Match", english), "Bot Match");
}

TEST_F(LocalizationTest, ParametersAreAppliedOnlyWhenAsked) {
  ASSERT_TRUE(loc_.LoadLanguageFile(TestData("localization/english.json")));
  // The value is itself a term key, so the same parameter can show both settings of
  // allowLocalizedParameters.
  const std::map<std::string, std::string> params = {{"NAME", "Battle/Armor"}};
  EXPECT_EQ(loc_.GetTranslation("Greeting/Hello"), "Hello {[NAME]}, you have [VAL] gold");
  TermLookupOptions apply;
  apply.applyParameters = true;
  apply.localParameters = &params;
  // "[VAL]" has no braces and is therefore not a parameter; it stays for the caller to fill in.
  EXPECT_EQ(loc_.GetTranslation("Greeting/Hello", apply), "Hello Armor, you have [VAL] gold");
  apply.allowLocalizedParameters = false;
  // With the lookup off, the value goes in literally, although a term of that name exists.
  EXPECT_EQ(loc_.GetTranslation("Greeting/Hello", apply), "Hello Battle/Armor, you have [VAL] gold");
}

TEST(LocalizationInstance, IsReadyWithTheShippedTranslationsAtFirstUse) {
  // CTest sets SKV_SOURCE_DIR, so the shipped folder is found.
  auto& loc = Localization::Instance();
  // Both calls must give the same object, or a language chosen through one would be lost to the
  // other.
  EXPECT_EQ(&loc, &Localization::Instance());
  EXPECT_TRUE(loc.HasLanguage("English"));
}

}  // namespace
}  // namespace engine
