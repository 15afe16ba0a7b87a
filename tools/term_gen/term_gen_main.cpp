// skv_term_gen <terms.tsv> <output folder>: writes translated_term.h/.cpp,
// script_terms.h and term_catalogue_entries.cpp into the output folder.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/term_gen/term_gen.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
  // Unchanged output keeps its time stamp, so dependants are not rebuilt.
  {
    // The block closes this stream before the file is replaced below.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  // The text goes to a neighbouring file that is then renamed over the target, so a failed write
  // leaves the old output in place.
  const auto tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

// Exits with 2 for a wrong argument count and 1 when reading, parsing or writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: skv_term_gen <terms.tsv> <output folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read the term list\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();

  Skarnvald::TermGen::Catalogue catalogue;
  std::vector<std::string> errors;
  // Nothing is generated from a list with errors; each problem is printed behind the file name.
  if (!Skarnvald::TermGen::ParseTerms(text.str(), &catalogue, &errors)) {
    for (const auto& e : errors) std::cerr << argv[1] << ": " << e << "\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  std::error_code ec;
  // The error code keeps this call from throwing. It is not looked at, because a missing folder
  // shows up as a failed Write below.
  std::filesystem::create_directories(outDir, ec);
  const auto files = Skarnvald::TermGen::Generate(catalogue);
  const std::pair<const char*, const std::string*> outputs[] = {
      {"translated_term.h", &files.translatedTermHeader},
      {"translated_term.cpp", &files.translatedTermSource},
      {"script_terms.h", &files.scriptTermsHeader},
      {"term_catalogue_entries.cpp", &files.entriesSource},
  };
  // Stops at the first file that cannot be written; those before it stay in place.
  for (const auto& [name, body] : outputs) {
    if (!Write(outDir / name, *body)) {
      std::cerr << (outDir / name).string() << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}
