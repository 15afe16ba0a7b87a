#pragma once
// Term -> text in the current language. Translations are data: one JSON file per
// language under a localization folder,
//   {"language": "English", "code": "en", "rightToLeft": false, "default": true,
//    "terms": {"Battle/Armor": "Armor", ...}}
// A term the current language lacks reads as the marker "TERM NOT FOUND"; a lookup
// never yields an absent value and never the key itself.
//
// Main loop only, like every reader of texts.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TermLookupOptions {
  // Reorder the text for display when the language is written right to left.
  bool fixForRTL = true;
  // Break the text into lines of at most this many characters before reordering (0: none).
  int maxLineLengthForRTL = 0;
  // Keep runs of digits in their reading order inside right-to-left text.
  bool ignoreRTLnumbers = true;
  // Replace "{[NAME]}" parameters from `localParameters`.
  bool applyParameters = false;
  const std::map<std::string, std::string>* localParameters = nullptr;
  // Read this language instead of the current one (empty: the current one).
  std::string overrideLanguage;
  // A parameter value that is itself a term key is replaced by that term's text.
  bool allowLocalizedParameters = true;
};

class Localization {
 public:
  static constexpr const char kTermNotFound[] = "TERM NOT FOUND";

  // The process-wide facility. The first call loads the translation files of
  // DefaultFolder() when that folder exists, so the first read already has texts.
  static Localization& Instance();

  // SKV_LOCALIZATION_DIR, else $SKV_SOURCE_DIR/content/localization, else
  // content/localization below the working directory.
  static std::string DefaultFolder();

  // Loads one translation file. A file that cannot be read or is malformed is
  // rejected whole with a logged error; the languages loaded before stay as they were.
  // Loading a language that is already known adds to and replaces its terms.
  bool LoadLanguageFile(const std::string& path);
  bool LoadLanguageText(std::string_view json, std::string_view origin);
  // Every *.json of the folder in file-name order; returns how many loaded.
  int LoadFolder(const std::string& folder);
  // Forgets every language (tests start from a clean facility with it).
  void Clear();

  std::string GetTranslation(std::string_view term, const TermLookupOptions& options = {}) const;
  // False (and `out` untouched) when the language lacks the term.
  bool TryGetTranslation(std::string_view term, std::string* out, const TermLookupOptions& options = {}) const;
  bool HasTerm(std::string_view term, std::string_view language = {}) const;

  // The current language by name ("English"); empty while nothing is loaded.
  const std::string& CurrentLanguage() const { return current_; }
  std::string CurrentLanguageCode() const;
  // By name or by code. An unknown language is a logged error and keeps the current one.
  bool SetCurrentLanguage(std::string_view nameOrCode);
  std::vector<std::string> Languages() const;  // names, in load order
  bool HasLanguage(std::string_view nameOrCode) const;
  bool IsRightToLeft(std::string_view language = {}) const;

  // Display order of right-to-left text for a renderer that lays glyphs out left to
  // right: each line is reversed, while runs of left-to-right script, "[..]"
  // placeholders, "{[..]}" parameters and "<..>" tags keep their inner order, and
  // digit runs too when `ignoreNumbers`. Mirrored brackets are swapped.
  static std::string ApplyRTLfix(std::string_view text, int maxLineLength, bool ignoreNumbers);

 private:
  struct Language {
    std::string name;
    std::string code;
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> terms;
  };

  const Language* Find(std::string_view nameOrCode) const;
  std::string ApplyParameters(const std::string& text, const Language& lang, const TermLookupOptions& options) const;

  std::vector<Language> languages_;
  std::string current_;
  bool defaultChosen_ = false;  // a file marked "default" has set the start language
};

}  // namespace engine
