// The shipped English file reads as the game's own text: no term is its key split into
// words ("Rules Header Winning"), no text is a stand-in built from the name ("About
// Scathmaiden.", "Hornbrute Thaumaturge's ultimate"), no word is doubled ("The The
// Veilmara"), and every placeholder the callers replace is still there.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"
#include "text/term_catalogue.h"

namespace Skarnvald {
namespace {

std::string SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? dir : ".";
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The words of a term name: camel-case humps, digit runs, and what blanks, hyphens and
// underscores separate ("TerminologyHeaderDoT" -> terminology header do t).
std::vector<std::string> KeyWords(std::string_view name) {
  std::vector<std::string> words;
  std::string w;
  auto flush = [&] {
    if (!w.empty()) words.push_back(Lower(w));
    w.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    const bool starts =
        !w.empty() && ((std::isupper(c) && !std::isupper(static_cast<unsigned char>(w.back()))) ||
                       (std::isdigit(c) != 0) != (std::isdigit(static_cast<unsigned char>(w.back())) != 0));
    if (starts) flush();
    w += char(c);
  }
  flush();
  return words;
}

// The words of a text, lower case, punctuation dropped.
std::vector<std::string> TextWords(std::string_view text) {
  std::vector<std::string> words;
  std::string w;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '\'') {
      w += char(std::tolower(c));
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// Words that name the kind of a term, not what it says: a text made of its key's words
// with one of these in it is the key read aloud.
const std::set<std::string> kKindWords = {"header",      "text",  "description", "des",   "name",  "ult",
                                          "trait",       "fluff", "realm",       "video", "modal", "rules",
                                          "terminology", "speak", "quest",       "cb",    "gb",    "flavor"};

// Why a text is a stand-in for its key, or "" when it reads as a text of its own.
std::string StandIn(std::string_view key, std::string_view text) {
  const std::string_view name = key.substr(key.find('/') + 1);
  const std::vector<std::string> keyWords = KeyWords(name), textWords = TextWords(text);
  if (textWords.empty()) return "empty";
  bool kindWord = false;
  for (const std::string& w : keyWords) kindWord = kindWord || kKindWords.count(w) > 0;
  // Digits glued to a word ("1Header") split apart too.
  std::string joinedKey, joinedText;
  for (const std::string& w : keyWords) joinedKey += w;
  for (const std::string& w : textWords) joinedText += w;
  if (kindWord && keyWords.size() > 1 && joinedKey == joinedText) return "its key split into words";
  for (std::size_t i = 1; i < textWords.size(); ++i)
    if (textWords[i] == textWords[i - 1] && textWords[i].size() > 2) return "the word '" + textWords[i] + "' twice";
  const std::string lower = Lower(std::string(text));
  if (lower.rfind("about ", 0) == 0) return "made from the name (\"About ...\")";
  for (std::string_view made :
       {"'s ultimate", "ultimate ability of ", " - level ", " trait 1", " trait 2", " trait 3", "units of this kind"})
    if (lower.find(made) != std::string::npos) return "made from the name (\"" + std::string(made) + "\")";
  return {};
}

TEST(EnglishTexts, TheStandInCheckTellsKeysReadAloudFromTexts) {
  struct Case {
    const char* key;
    const char* text;
    bool standIn;
  };
  const Case cases[] = {
      {"FlavorTextAndNames/RulesHeaderWinning", "Rules Header Winning", true},
      {"FlavorTextAndNames/RulesTextWinning1", "Rules Text Winning 1", true},
      {"FlavorTextAndNames/TerminologyHeaderDoT", "Terminology Header Do T", true},
      {"FlavorTextAndNames/TutorialVideo1Header", "Tutorial Video 1Header", true},
      {"QuestsAndBattlepass/QuestDesCollectThemAll", "Quest Des Collect Them All", true},
      {"Units/ScathmaidenDescription", "About Scathmaiden.", true},
      {"Ultimates/UltNameHornbruteThaumaturge", "Hornbrute Thaumaturge's ultimate", true},
      {"Ultimates/UltAegant", "Ultimate ability of Aegant.", true},
      {"Units/TheVeilmaraFlavorName", "The The Veilmara", true},
      {"Captains/ElowickTrait1Name", "Elowick Trait 1", true},
      {"Achievements/BigSpenderDescription1", "Big Spender - level 1.", true},
      {"Synergies/SynergyGuardDescription", "Guard synergy: units of this kind fight better together.", true},
      {"Units/Aegant", "", true},
      // Names and labels are their key's words, and rightly so.
      {"Units/LordBastivar", "Lord Bastivar", false},
      {"Common/MainMenu", "Main menu", false},
      {"Battle/AttackSpeed", "Attack speed", false},
      {"FlavorTextAndNames/DeathWarden", "Death Warden", false},
      {"Achievements/BigSpenderHeader", "Big Spender", false},
      {"FlavorTextAndNames/TerminologyHeaderDoT", "Damage over time", false},
      {"Units/TheVeilmaraFlavorName", "The Veilmara", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    EXPECT_EQ(!StandIn(c.key, c.text).empty(), c.standIn) << StandIn(c.key, c.text);
  }
}

engine::Json ReadTerms(const std::string& file) {
  std::FILE* f = std::fopen((SourceDir() + "/content/localization/" + file).c_str(), "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::string error;
  return engine::Json::Parse(text, &error)["terms"];
}

TEST(EnglishTexts, NoShippedTextIsAStandInForItsKey) {
  const engine::Json terms = ReadTerms("english.json");
  ASSERT_TRUE(terms.IsObject());
  int standIns = 0;
  for (const auto& [key, value] : terms.Members()) {
    const std::string why = StandIn(key, value.GetStringView());
    if (why.empty()) continue;
    ++standIns;
    ADD_FAILURE() << key << " = \"" << value.GetString() << "\": " << why;
  }
  EXPECT_EQ(standIns, 0);
}

TEST(EnglishTexts, ThePlaceholdersTheCallersReplaceAreKept) {
  // The synergy effect terms get the tier values in place of [VAL]; a text without it
  // would show no values.
  const engine::Json terms = ReadTerms("english.json");
  ASSERT_TRUE(terms.IsObject());
  int effects = 0;
  for (const auto& [key, value] : terms.Members()) {
    const std::string_view name = std::string_view(key).substr(key.find('/') + 1);
    const bool effect = key.rfind("Synergies/Synergy", 0) == 0 && !name.ends_with("Description");
    if (!effect) continue;
    ++effects;
    EXPECT_NE(value.GetStringView().find("[VAL]"), std::string_view::npos) << key;
  }
  EXPECT_EQ(effects, 26) << "13 faction and 13 class effect terms";
  // The narrator's highlights stay balanced: every "[" has its "]".
  for (const auto& [key, value] : terms.Members()) {
    if (key.rfind("Tutorial/", 0) != 0) continue;
    int depth = 0;
    for (char c : value.GetStringView()) {
      depth += c == '[' ? 1 : c == ']' ? -1 : 0;
      EXPECT_GE(depth, 0) << key;
    }
    EXPECT_EQ(depth, 0) << key;
  }
}

}  // namespace
}  // namespace Skarnvald
