/*
 * Keeps the loaded languages in a list, each with a map from term to text, and answers lookups
 * from it. A file is checked and built apart before it is merged; the first language loaded is the
 * current one until a file marked default or an explicit choice replaces it. A lookup finds its
 * language, fills in parameters when asked, and then puts right-to-left text into display order.
 * That last step works on code points: each line is wrapped, cut into units, and written with the
 * units in reverse.
 */
#include "engine/data/localization.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/data/json.h"

namespace engine {

namespace {

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  // The byte count is an upper limit for the number of code points, so the vector does not grow in
  // the loop.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = utf8::kReplacement;
    // Invalid input stays visible as a replacement character, whatever Decode left in cp.
    if (!utf8::Decode(s, i, cp)) cp = utf8::kReplacement;
    out.push_back(cp);
  }
  return out;
}

// ---- character classes for the right-to-left reordering ----------------------------

bool IsRTL(char32_t c) {
  // The Arabic-Indic digits, 0x0660 to 0x0669 and 0x06F0 to 0x06F9, lie inside the first range but
  // are left out, because numbers read left to right even in Arabic text. IsDigit takes them
  // instead.
  return (c >= 0x0590 && c <= 0x08FF && !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9)) ||
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

bool IsDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsLTR(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Below 0xC0 just the ASCII letters count. 0xD7 and 0xF7 are the multiplication and division
  // signs, which sit among the accented letters.
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (IsRTL(c) || IsDigit(c)) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c == 0xFFFD) return false;
  // Whatever is left counts as left-to-right, so Greek, Cyrillic and Chinese text keeps its order
  // without ranges of its own.
  return true;
}

// Reversing a line moves an opening bracket to the other side of its text, where it has to look
// like a closing one. The pairs are swapped so that they still enclose the same words.
char32_t Mirror(char32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    case 0xAB: return 0xBB;
    case 0xBB: return 0xAB;
    default: return c;
  }
}

// Index just past a block that starts at i ("<..>", "{[..]}", "[..]"), or i when none.
std::size_t BlockEnd(const std::vector<char32_t>& s, std::size_t i) {
  // Meeting another opener before the closer means that the first one stands alone: in "<a <b>" no
  // block starts at 0, but one starts at 3.
  auto find = [&](std::size_t from, char32_t close, char32_t reopen) -> std::size_t {
    for (std::size_t k = from; k < s.size(); ++k) {
      if (s[k] == close) return k;
      if (s[k] == reopen) return std::string::npos;
    }
    return std::string::npos;
  };
  if (s[i] == '<') {
    auto k = find(i + 1, '>', '<');
    return k == std::string::npos ? i : k + 1;
  }
  if (s[i] == '{' && i + 1 < s.size() && s[i + 1] == '[') {
    // The bound k + 1 < s.size() keeps the look at the second closing character inside the text.
    // Without a full "]}" the brace is an ordinary character, and the "[" after it may still start
    // a block of its own.
    for (std::size_t k = i + 2; k + 1 < s.size(); ++k)
      if (s[k] == ']' && s[k + 1] == '}') return k + 2;
    return i;
  }
  if (s[i] == '[') {
    auto k = find(i + 1, ']', '[');
    return k == std::string::npos ? i : k + 1;
  }
  return i;
}

// Cuts the line into units and joins them from last to first. A unit is a block, a left-to-right
// run or a single character. With ignoreNumbers, "12" is one unit and stays "12"; without it, "1"
// and "2" are two units and come out as "21".
std::string ReorderLine(const std::vector<char32_t>& s, bool ignoreNumbers) {
  std::vector<std::string> units;
  std::size_t i = 0;
  while (i < s.size()) {
    std::string unit;
    std::size_t end = BlockEnd(s, i);
    if (end == i) {
      const char32_t c = s[i];
      if (IsLTR(c) || (ignoreNumbers && IsDigit(c))) {
        // A left-to-right run takes in the blanks and punctuation between its words,
        // not those after its last word.
        std::size_t last = i;
        // last moves only on characters that belong to the run, so "1,250.5" stays whole when
        // digits count: a digit follows both the comma and the point. A right-to-left letter, a
        // digit that does not count or the start of a block ends the search.
        for (std::size_t k = i + 1; k < s.size(); ++k) {
          if (IsLTR(s[k]) || (ignoreNumbers && IsDigit(s[k]))) {
            last = k;
          } else if (IsRTL(s[k]) || IsDigit(s[k]) || BlockEnd(s, k) != k) {
            break;
          }
        }
        // Blanks and punctuation looked at after last are not used up; the outer loop takes them
        // again as units of their own.
        end = last + 1;
      } else {
        // Mirroring happens for single characters alone. Blocks and runs are copied as they are,
        // so a bracket inside them keeps its direction.
        utf8::Encode(unit, Mirror(c));
        units.push_back(std::move(unit));
        ++i;
        continue;
      }
    }
    for (std::size_t k = i; k < end; ++k) utf8::Encode(unit, s[k]);
    units.push_back(std::move(unit));
    i = end;
  }
  std::string out;
  for (auto it = units.rbegin(); it != units.rend(); ++it) out += *it;
  return out;
}

// Greedy word wrap on blanks; a word longer than the limit stays whole.
std::vector<std::vector<char32_t>> Wrap(const std::vector<char32_t>& line, int maxLength) {
  std::vector<std::vector<char32_t>> lines;
  // Lengths are counted in code points, not bytes, and a limit of zero or less means no wrapping.
  if (maxLength <= 0 || line.size() <= static_cast<std::size_t>(maxLength)) {
    lines.push_back(line);
    return lines;
  }
  // Two blanks in a row give an empty word between them, so double blanks inside a line survive
  // the joining below.
  std::vector<std::vector<char32_t>> words(1);
  for (char32_t c : line) {
    if (c == ' ')
      words.emplace_back();
    else
      words.back().push_back(c);
  }
  std::vector<char32_t> cur;
  for (auto& w : words) {
    // The 1 is the blank that would join the word. With a limit of 5, two words of two letters fit
    // exactly (2 + 1 + 2), and a third would make 8 and starts a new line. The blank at the break
    // is dropped.
    if (!cur.empty() && cur.size() + 1 + w.size() > static_cast<std::size_t>(maxLength)) {
      lines.push_back(std::move(cur));
      // A moved-from vector has no guaranteed content, so it is emptied before reuse.
      cur.clear();
    } else if (!cur.empty()) {
      cur.push_back(' ');
    }
    cur.insert(cur.end(), w.begin(), w.end());
  }
  lines.push_back(std::move(cur));
  return lines;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file sets the fail state of ss, not of in, so it counts as read and gives an empty
  // text for the parser to judge.
  ss << in.rdbuf();
  *out = ss.str();
  return !in.bad();
}

}  // namespace

// ---- facility ----------------------------------------------------------------------

Localization& Localization::Instance() {
  // Built once, on the first call, and never deleted, so destructors of static objects can still
  // use it at exit.
  static Localization* instance = [] {
    auto* l = new Localization();
    const std::string folder = DefaultFolder();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
      l->LoadFolder(folder);
    else
      Log::Warning("Localization: no translation folder at " + folder);
    return l;
  }();
  return *instance;
}

std::string Localization::DefaultFolder() {
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* dir = std::getenv("SKV_LOCALIZATION_DIR"); dir && *dir) return dir;
  if (const char* src = std::getenv("SKV_SOURCE_DIR"); src && *src) return std::string(src) + "/content/localization";
  return "content/localization";
}

bool Localization::LoadLanguageFile(const std::string& path) {
  std::string text;
  if (!ReadFile(path, &text)) {
    Log::Error("Localization: cannot read translation file " + path);
    return false;
  }
  return LoadLanguageText(text, path);
}

// Every check that can reject the file comes before the first change to languages_, so a rejected
// file leaves no trace. New checks belong above the merge as well.
bool Localization::LoadLanguageText(std::string_view json, std::string_view origin) {
  const std::string where(origin);
  auto fail = [&](const std::string& why) {
    Log::Error("Localization: translation file " + where + " rejected: " + why);
    return false;
  };
  std::string error;
  Json root = Json::Parse(json, &error);
  // Tested before the object check, so a syntax error is reported with the parser's own reason.
  if (root.IsMissing()) return fail("not JSON (" + error + ")");
  if (!root.IsObject()) return fail("the top level is not an object");
  Json name = root["language"];
  if (!name.IsString() || name.GetStringView().empty()) return fail("\"language\" is missing or not a text");
  Json code = root["code"];
  if (code.NotNull() && !code.IsString()) return fail("\"code\" is not a text");
  Json rtl = root["rightToLeft"];
  if (rtl.NotNull() && !rtl.IsBool()) return fail("\"rightToLeft\" is not true or false");
  Json isDefault = root["default"];
  if (isDefault.NotNull() && !isDefault.IsBool()) return fail("\"default\" is not true or false");
  Json terms = root["terms"];
  if (!terms.IsObject()) return fail("\"terms\" is missing or not an object");

  Language lang;
  lang.name = name.GetString();
  lang.code = code.GetString();
  lang.rightToLeft = rtl.GetBool(false);
  // A bad entry costs just that entry; the rest of the file still loads and the result is still
  // true.
  for (auto& [key, value] : terms.Members()) {
    if (key.empty()) {
      Log::Error("Localization: " + where + ": a term with an empty key skipped");
      continue;
    }
    if (!value.IsString()) {
      Log::Error("Localization: " + where + ": term \"" + key + "\" is not a text; skipped");
      continue;
    }
    lang.terms[key] = value.GetString();
  }

  // Languages are matched by name alone, so two files with the same code but different names stay
  // two languages.
  auto it = std::find_if(languages_.begin(), languages_.end(), [&](const Language& l) { return l.name == lang.name; });
  if (it == languages_.end()) {
    languages_.push_back(std::move(lang));
    // push_back may move the whole list and invalidate iterators, so it is taken anew for use
    // below.
    it = languages_.end() - 1;
  } else {
    // A file that only adds terms may leave out the code and the direction without wiping those
    // already known.
    if (!lang.code.empty()) it->code = lang.code;
    if (rtl.NotNull()) it->rightToLeft = lang.rightToLeft;
    for (auto& [k, v] : lang.terms) it->terms[k] = std::move(v);
  }
  // The first language is a stopgap that one file marked default may replace. Once defaultChosen_
  // is set, later marks change nothing.
  if (current_.empty() || (isDefault.GetBool(false) && !defaultChosen_)) {
    current_ = it->name;
    if (isDefault.GetBool(false)) defaultChosen_ = true;
  }
  return true;
}

int Localization::LoadFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    // Subfolders are not entered, and the extension must match in case.
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    Log::Error("Localization: cannot list translation folder " + folder + ": " + ec.message());
    return 0;
  }
  // Directory order is unspecified. Sorting makes it repeatable which language starts and which
  // file wins when two define the same term.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) loaded += LoadLanguageFile(f.string()) ? 1 : 0;
  return loaded;
}

void Localization::Clear() {
  languages_.clear();
  current_.clear();
  // Left set, this would make the next file marked default lose to whichever language loads first.
  defaultChosen_ = false;
}

// Names are tried for all languages before any code, so a name wins over an equal code whatever
// the load order. The result points into languages_ and may dangle after the next load or Clear,
// which is why current_ holds a name and not a pointer.
const Localization::Language* Localization::Find(std::string_view nameOrCode) const {
  for (const auto& l : languages_)
    if (l.name == nameOrCode) return &l;
  for (const auto& l : languages_)
    if (!l.code.empty() && l.code == nameOrCode) return &l;
  return nullptr;
}

bool Localization::TryGetTranslation(std::string_view term, std::string* out, const TermLookupOptions& options) const {
  const Language* lang =
      Find(options.overrideLanguage.empty() ? std::string_view(current_) : std::string_view(options.overrideLanguage));
  if (!lang) return false;
  auto it = lang->terms.find(term);
  if (it == lang->terms.end()) return false;
  // Parameters go in before the reordering, so their values are wrapped and reversed together with
  // the text around them.
  std::string text = options.applyParameters ? ApplyParameters(it->second, *lang, options) : it->second;
  if (options.fixForRTL && lang->rightToLeft)
    text = ApplyRTLfix(text, options.maxLineLengthForRTL, options.ignoreRTLnumbers);
  *out = std::move(text);
  return true;
}

std::string Localization::GetTranslation(std::string_view term, const TermLookupOptions& options) const {
  std::string text;
  if (!TryGetTranslation(term, &text, options)) return kTermNotFound;
  return text;
}

bool Localization::HasTerm(std::string_view term, std::string_view language) const {
  const Language* lang = Find(language.empty() ? std::string_view(current_) : language);
  return lang && lang->terms.find(term) != lang->terms.end();
}

// Makes one pass and does not scan inserted text again, so a value that itself contains "{[X]}"
// cannot cause a loop.
std::string Localization::ApplyParameters(const std::string& text, const Language& lang,
                                          const TermLookupOptions& options) const {
  if (!options.localParameters) return text;
  std::string out;
  std::size_t pos = 0;
  while (true) {
    auto open = text.find("{[", pos);
    auto close = open == std::string::npos ? std::string::npos : text.find("]}", open + 2);
    // With no opening mark left, or one that is never closed, the rest is copied as it stands.
    if (close == std::string::npos) {
      out.append(text, pos, std::string::npos);
      return out;
    }
    out.append(text, pos, open - pos);
    // In "Hello {[NAME]}" open is 6 and close is 12, so the name is the 4 characters from 8, and
    // the scan goes on at 14.
    const std::string name = text.substr(open + 2, close - open - 2);
    auto p = options.localParameters->find(name);
    // An unknown parameter keeps its marks and stays visible in the text.
    if (p == options.localParameters->end()) {
      out.append(text, open, close + 2 - open);
    } else {
      // The value is looked up in the language of the text, which with an override is not the
      // current one.
      auto t = options.allowLocalizedParameters ? lang.terms.find(p->second) : lang.terms.end();
      out += t != lang.terms.end() ? t->second : p->second;
    }
    pos = close + 2;
  }
}

std::string Localization::CurrentLanguageCode() const {
  const Language* lang = Find(current_);
  return lang ? lang->code : std::string();
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
  const Language* lang = Find(nameOrCode);
  if (!lang) {
    Log::Error("Localization: unknown language \"" + std::string(nameOrCode) + "\"; keeping \"" + current_ + "\"");
    return false;
  }
  current_ = lang->name;
  // Keeps a default file loaded later from undoing the caller's choice.
  defaultChosen_ = true;
  return true;
}

std::vector<std::string> Localization::Languages() const {
  std::vector<std::string> names;
  for (const auto& l : languages_) names.push_back(l.name);
  return names;
}

bool Localization::HasLanguage(std::string_view nameOrCode) const { return Find(nameOrCode) != nullptr; }

bool Localization::IsRightToLeft(std::string_view language) const {
  const Language* lang = Find(language.empty() ? std::string_view(current_) : language);
  return lang && lang->rightToLeft;
}

std::string Localization::ApplyRTLfix(std::string_view text, int maxLineLength, bool ignoreNumbers) {
  const auto cps = Decode(text);
  std::string out;
  std::vector<char32_t> line;
  // Wrapping comes before reversing, so the words read first land on the upper line. Reversing
  // first would put the end of the sentence on top.
  auto flush = [&] {
    bool first = true;
    for (const auto& part : Wrap(line, maxLineLength)) {
      if (!first) out += '\n';
      first = false;
      out += ReorderLine(part, ignoreNumbers);
    }
    line.clear();
  };
  for (char32_t c : cps) {
    if (c == '\n') {
      flush();
      out += '\n';
    } else {
      line.push_back(c);
    }
  }
  // The last line has no newline after it and is written here.
  flush();
  return out;
}

}  // namespace engine
