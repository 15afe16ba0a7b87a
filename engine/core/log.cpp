/*
 * Formats log lines, masks sensitive text in them and delivers them to stderr, an optional file
 * and subscribed listeners. One process-wide sink holds the settings, the secret list and a queue,
 * all guarded by one mutex. Write redacts first, then prints under the lock, and either calls the
 * listeners directly or, off the main thread, queues the line for Pump. Listener calls happen with
 * the mutex released, so a listener may itself log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The mutex guards every other field here. The listeners live outside, because Write and Pump call
// them without the lock.
struct Sink {
  std::mutex mutex;
  // Kept free of empty strings and duplicates, and sorted longest first by AddSecret.
  std::vector<std::string> secrets;  // raw and encoded forms
  // Lines are queued after redaction, so Pump can hand them on as they are.
  std::deque<std::pair<LogLevel, std::string>> pending;
  // Until SetMainThread is called, this is whichever thread first touched the sink.
  std::thread::id main_thread = std::this_thread::get_id();
  LogLevel console_level = LogLevel::Info;
  FILE* file = nullptr;
};

Sink& GetSink() {
  static Sink* sink = new Sink();  // never destroyed: logging may happen during exit
  return *sink;
}

Event<LogLevel, const std::string&>& Listeners() {
  static auto* ev = new Event<LogLevel, const std::string&>();
  return *ev;
}

// Letters, digits and "-_.~" pass through; other bytes become % and two hex digits. For example "a
// b/c" in upper case gives "a%20b%2Fc", or "a+b%2Fc" with plus_for_space.
std::string PercentEncode(std::string_view s, bool upper, bool plus_for_space) {
  static const char* hex_u = "0123456789ABCDEF";
  static const char* hex_l = "0123456789abcdef";
  const char* hex = upper ? hex_u : hex_l;
  std::string out;
  // The bytes are read as unsigned so that values above 127 give a valid hex index and a legal
  // argument for isalnum.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ' && plus_for_space) {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool IEquals(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool IsValueEnd(char c) {
  return c == '&' || c == '"' || c == '\'' || c == ',' || c == '}' || c == ';' || c == ' ' || c == '\t' || c == '\n' ||
         c == '\r' || c == ']' || c == '#';
}

// Blanks out the value of every field whose key ends in "token" (token=…, "token": "…",
// idToken=…), whatever the secret list holds.
void RedactTokenFields(std::string& s) {
  // Must stay lower case only for readability, since IEquals folds both sides.
  static constexpr std::string_view kKey = "token";
  std::size_t pos = 0;
  while (pos + kKey.size() <= s.size()) {
    std::size_t i = 0;
    while (i < kKey.size() && IEquals(s[pos + i], kKey[i])) ++i;
    if (i < kKey.size()) {
      ++pos;
      continue;
    }
    std::size_t p = pos + kKey.size();
    // key must end here: next char is not an identifier char
    if (p < s.size() && (std::isalnum(static_cast<unsigned char>(s[p])) || s[p] == '_')) {
      // A longer word such as "tokens=5" or "token_id=7" is a different key, so the scan resumes
      // after the match.
      pos = p;
      continue;
    }
    // In JSON the key's closing quote stands between the key and the colon.
    bool quoted_key = p < s.size() && s[p] == '"';
    if (quoted_key) ++p;
    while (p < s.size() && s[p] == ' ') ++p;
    if (p >= s.size() || (s[p] != '=' && s[p] != ':')) {
      // No separator follows, so this is ordinary prose such as "token expired".
      pos = pos + kKey.size();
      continue;
    }
    ++p;
    while (p < s.size() && s[p] == ' ') ++p;
    bool quoted_value = p < s.size() && s[p] == '"';
    if (quoted_value) ++p;
    std::size_t start = p;
    if (quoted_value) {
      while (p < s.size() && s[p] != '"') {
        // Steps over an escaped character, so that \" inside the value does not end it early and
        // leave the rest readable.
        if (s[p] == '\\' && p + 1 < s.size()) ++p;
        ++p;
      }
    } else {
      while (p < s.size() && !IsValueEnd(s[p])) ++p;
    }
    if (p > start) {
      // null / empty values stay readable
      std::string_view value(s.data() + start, p - start);
      // Only a bare null is kept; a quoted "null" is real text and is masked.
      if (!(value == "null" && !quoted_value)) {
        s.replace(start, p - start, "***");
        // The replacement may change the string's length, so the old end index is no longer valid.
        // In "token=abcdef&x=1" the value spans 6 to 12, and afterwards the scan goes on at 9, the
        // "&".
        p = start + 3;
      }
    }
    pos = p;
  }
}

void ReplaceAll(std::string& s, const std::string& needle, std::string_view with) {
  // An empty needle matches at every position, so the loop would never end.
  if (needle.empty()) return;
  std::size_t pos = 0;
  while ((pos = s.find(needle, pos)) != std::string::npos) {
    s.replace(pos, needle.size(), with);
    // Continues behind the inserted text, so a needle that occurs in the replacement is not found
    // again.
    pos += with.size();
  }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARN";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Exception: return "EXCEPTION";
  }
  // Reached only for a value outside the enumerators.
  return "INFO";
}

std::string Log::Redact(std::string_view text) {
  std::string out(text);
  std::vector<std::string> secrets;
  {
    // The list is copied so that the scan runs without the lock. The mutex is not recursive, so
    // callers must not hold it when they call Redact.
    std::lock_guard lock(GetSink().mutex);
    secrets = GetSink().secrets;
  }
  for (const auto& secret : secrets) ReplaceAll(out, secret, "***");
  RedactTokenFields(out);
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  Sink& sink = GetSink();
  {
    // A line nobody receives is not redacted (that copy and scan is most of a write).
    std::lock_guard lock(sink.mutex);
    // The thread test comes before HasSubscribers, so the listener list is looked at only on the
    // main thread. A line from another thread always goes on, as a listener may be there by the
    // time Pump runs.
    if (level < sink.console_level && !sink.file && std::this_thread::get_id() == sink.main_thread &&
        !Listeners().HasSubscribers()) {
      return;
    }
  }
  std::string line = Redact(text);
  bool on_main;
  {
    // Printing under the lock keeps lines from different threads from mixing. The console level
    // limits stderr only; the file receives every level.
    std::lock_guard lock(sink.mutex);
    if (level >= sink.console_level) {
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    }
    if (sink.file) {
      std::fprintf(sink.file, "[%s] %s\n", LogLevelName(level), line.c_str());
      // Flushed per line, so the text has left the stdio buffer if the process then dies.
      std::fflush(sink.file);
    }
    on_main = std::this_thread::get_id() == sink.main_thread;
    if (!on_main) sink.pending.emplace_back(level, line);
  }
  // Runs after the lock is released; a listener that logs would otherwise deadlock on the mutex.
  if (on_main) Listeners().Invoke(level, line);
}

Event<LogLevel, const std::string&>& Log::OnMessage() { return Listeners(); }

void Log::Pump() {
  Sink& sink = GetSink();
  std::deque<std::pair<LogLevel, std::string>> batch;
  {
    std::lock_guard lock(sink.mutex);
    // Takes the whole queue in one swap. Lines queued while the listeners run wait for the next
    // Pump, and a queued line can arrive after a newer one written on the main thread.
    batch.swap(sink.pending);
  }
  for (auto& [level, line] : batch) Listeners().Invoke(level, line);
}

void Log::SetMainThread() {
  std::lock_guard lock(GetSink().mutex);
  GetSink().main_thread = std::this_thread::get_id();
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(GetSink().mutex);
  GetSink().console_level = level;
}

void Log::SetFile(const std::string& path) {
  Sink& sink = GetSink();
  std::lock_guard lock(sink.mutex);
  if (sink.file) std::fclose(sink.file);
  // If the file can't be opened, fopen returns null, which is the same state as file output being
  // off.
  sink.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::AddSecret(std::string_view secret) {
  if (secret.empty()) return;
  Sink& sink = GetSink();
  std::lock_guard lock(sink.mutex);
  // "ab+c" yields "ab+c", "ab%2Bc" and "ab%2bc"; the fourth form repeats the second and is dropped
  // below. A purely alphanumeric secret is stored once.
  std::vector<std::string> forms = {std::string(secret), PercentEncode(secret, true, false),
                                    PercentEncode(secret, false, false), PercentEncode(secret, true, true)};
  for (auto& f : forms) {
    if (std::find(sink.secrets.begin(), sink.secrets.end(), f) == sink.secrets.end())
      sink.secrets.push_back(std::move(f));
  }
  // longest first, so a secret that contains another is replaced whole
  std::sort(sink.secrets.begin(), sink.secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Log::RemoveSecret(std::string_view secret) {
  Sink& sink = GetSink();
  std::lock_guard lock(sink.mutex);
  // These forms must match the ones AddSecret builds, or an encoded form would stay registered.
  std::vector<std::string> forms = {std::string(secret), PercentEncode(secret, true, false),
                                    PercentEncode(secret, false, false), PercentEncode(secret, true, true)};
  std::erase_if(sink.secrets,
                [&](const std::string& s) { return std::find(forms.begin(), forms.end(), s) != forms.end(); });
}

void Log::ClearSecrets() {
  std::lock_guard lock(GetSink().mutex);
  GetSink().secrets.clear();
}

}  // namespace engine
