#pragma once
// The term-catalogue generator: reads the term list (text/terms.tsv) and writes the
// accessor classes, the constant key classes and the catalogue table that the text
// library compiles. Runs on the build host.
#include <string>
#include <string_view>
#include <vector>

namespace Skarnvald::TermGen {

struct TermRow {
  std::string category;  // accessor class name, e.g. "Global_Buffs"
  std::string prefix;    // key prefix, e.g. "Global Buffs"
  std::string key;       // full key, e.g. "Global Buffs/GBNameBrasq"
  std::string term;      // term name, e.g. "GBNameBrasq"
  std::string accessor;  // member name, e.g. "Bot_Match" for "Bot Match"
  bool constant = true;
  int line = 0;
};

struct Catalogue {
  std::vector<std::string> categories;  // in order of first appearance
  std::vector<TermRow> rows;            // in file order
};

// Each blank and hyphen of a term name becomes an underscore.
std::string AccessorName(std::string_view term);

// Parses the tab-separated list (category, key, term, constant yes/no; lines starting
// with '#' and blank lines are skipped). Every problem is reported as
// "line N: message"; false when there was any.
bool ParseTerms(std::string_view tsv, Catalogue* out, std::vector<std::string>* errors);

struct GeneratedFiles {
  std::string translatedTermHeader;  // text/translated_term.h
  std::string translatedTermSource;  // text/translated_term.cpp
  std::string scriptTermsHeader;     // text/script_terms.h
  std::string entriesSource;         // text/term_catalogue_entries.cpp
};

GeneratedFiles Generate(const Catalogue& catalogue);

}  // namespace Skarnvald::TermGen
