#pragma once
// The catalogue of localized terms as a table (generated from text/terms.tsv), and the
// one lookup every accessor of TranslatedTerm makes.
#include <span>
#include <string>

#include "engine/data/localization.h"

namespace Skarnvald {

struct TermEntry {
  const char* category;      // accessor class, e.g. "Global_Buffs"
  const char* key;           // e.g. "Global Buffs/GBNameBrasq"
  const char* term;          // e.g. "GBNameBrasq"
  const char* accessorName;  // e.g. "Bot_Match" for "Common/Bot Match"
  std::string (*accessor)();
  const char* constant;  // the ScriptTerms constant, or nullptr for a term without one
};

class TermCatalogue {
 public:
  static constexpr std::size_t kTermCount = 1070;
  static constexpr std::size_t kCategoryCount = 11;

  // Every term, in the order of the term list.
  static std::span<const TermEntry> Entries();
  static const TermEntry* Find(std::string_view key);

  // The current-language text of `key` with the accessors' fixed options (see
  // AccessorOptions), asked anew on every call; "TERM NOT FOUND" when missing.
  static std::string Lookup(const char* key);
  // Right-to-left preparation on, no line breaking, digits kept in reading order, no
  // parameters, the current language, localized parameters allowed.
  static const engine::TermLookupOptions& AccessorOptions();
};

}  // namespace Skarnvald
