#pragma once
// Test support: languages whose text of every catalogue term is a mark followed by the
// term's key, so a test sees which key a text came from and in which language.
#include <string>

#include "engine/data/localization.h"
#include "text/term_catalogue.h"

namespace Skarnvald {

inline std::string MarkedLanguageJson(const std::string& name, const std::string& mark, bool rtl = false) {
  std::string json = "{\"language\":\"" + name + "\",\"rightToLeft\":" + (rtl ? "true" : "false") + ",\"terms\":{";
  bool first = true;
  for (const auto& e : TermCatalogue::Entries()) {
    if (!first) json += ",";
    first = false;
    json += "\"" + std::string(e.key) + "\":\"" + mark + e.key + "\"";
  }
  return json + "}}";
}

// Replaces the facility's languages with "Marked" ("M:" + key, current), "Other"
// ("O:" + key) and "Empty" (no terms) for its lifetime, then reloads the shipped ones.
class MarkedLanguages {
 public:
  MarkedLanguages() {
    auto& loc = engine::Localization::Instance();
    loc.Clear();
    ok_ = loc.LoadLanguageText(MarkedLanguageJson("Marked", "M:"), "marked") &&
          loc.LoadLanguageText(MarkedLanguageJson("Other", "O:"), "other") &&
          loc.LoadLanguageText(R"({"language":"Empty","terms":{}})", "empty") && loc.SetCurrentLanguage("Marked");
  }
  ~MarkedLanguages() {
    auto& loc = engine::Localization::Instance();
    loc.Clear();
    loc.LoadFolder(engine::Localization::DefaultFolder());
  }
  MarkedLanguages(const MarkedLanguages&) = delete;
  MarkedLanguages& operator=(const MarkedLanguages&) = delete;

  bool ok() const { return ok_; }
  static std::string M(const std::string& key) { return "M:" + key; }
  static std::string O(const std::string& key) { return "O:" + key; }

 private:
  bool ok_ = false;
};

}  // namespace Skarnvald
