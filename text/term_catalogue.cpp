/*
 * Answers from two independent sources: Find searches the generated table, while Lookup asks the
 * shared localization for the current language's text without checking that the key is in the
 * table.
 */
#include "text/term_catalogue.h"

namespace Skarnvald {

const engine::TermLookupOptions& TermCatalogue::AccessorOptions() {
  static const engine::TermLookupOptions options = [] {
    engine::TermLookupOptions o;
    o.fixForRTL = true;
    o.maxLineLengthForRTL = 0;
    o.ignoreRTLnumbers = true;
    o.applyParameters = false;
    o.localParameters = nullptr;
    o.overrideLanguage.clear();
    o.allowLocalizedParameters = true;
    return o;
  }();
  return options;
}

std::string TermCatalogue::Lookup(const char* key) {
  return engine::Localization::Instance().GetTranslation(key, AccessorOptions());
}

const TermEntry* TermCatalogue::Find(std::string_view key) {
  // A linear scan comparing characters, not pointers; case matters.
  for (const auto& e : Entries())
    if (key == e.key) return &e;
  return nullptr;
}

}  // namespace Skarnvald
