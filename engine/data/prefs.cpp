/*
 * Keeps typed settings in a map in memory and copies them to and from one JSON file. Construction
 * runs Load, which moves its result into values_ only when the file as a whole is accepted.
 * Setters and deletes change the map and raise dirty_; Save encodes the map, puts a temporary file
 * in place of the real one and clears dirty_. mutex_ guards one store's map, a separate mutex the
 * slot of the process-wide store.
 */
#include "engine/data/prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/data/json_writer.h"

namespace engine {

namespace {

// File layout: {"version":1,"int":{..},"float":{..},"string":{..}}. Keeping the type
// in the section means 1.0f stays a float although JSON writes it as 1.
constexpr int kFormatVersion = 1;

std::mutex& DefaultMutex() {
  static std::mutex m;
  return m;
}

std::unique_ptr<Prefs>& DefaultSlot() {
  static std::unique_ptr<Prefs> slot;
  return slot;
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken: with 10 bytes
// and a first result of 4, p advances by 4 and 6 are left. On false, errno still holds the cause
// for Save() to report.
bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// JSON holds no NaN or infinity; those floats are stored as these texts.
void AppendFloat(std::string& out, float v) {
  if (std::isnan(v)) {
    out += "\"NaN\"";
  } else if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    json_writer::AppendNumber(out, static_cast<double>(v));
  }
}

// Accepts a number or one of the three texts AppendFloat() writes; anything else returns false and
// leaves out untouched, so Load() reports the key as wrong.
bool ReadFloat(const Json& j, float& out) {
  if (j.IsNumber()) {
    out = static_cast<float>(j.GetDouble());
    return true;
  }
  std::string_view s = j.GetStringView();
  if (s == "NaN")
    out = std::nanf("");
  else if (s == "Infinity")
    out = HUGE_VALF;
  else if (s == "-Infinity")
    out = -HUGE_VALF;
  else
    return false;
  return true;
}

}  // namespace

// Load() takes no lock, since no other thread can know the object while its constructor runs.
// dirty_ stays false whatever Load() finds.
Prefs::Prefs(std::filesystem::path path) : path_(std::move(path)) { Load(); }

std::filesystem::path Prefs::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "skarnvald" / "prefs.json";
}

Prefs& Prefs::Default() {
  std::lock_guard lock(DefaultMutex());
  auto& slot = DefaultSlot();
  if (!slot) slot = std::make_unique<Prefs>(DefaultPath());
  return *slot;
}

void Prefs::SetDefaultPath(const std::filesystem::path& path) {
  std::lock_guard lock(DefaultMutex());
  // The new store reads its file before the assignment destroys the old one, which does not save
  // itself.
  DefaultSlot() = std::make_unique<Prefs>(path);
}

std::filesystem::path Prefs::FreeAsideName(const std::string& suffix) const {
  std::error_code ec;
  std::filesystem::path aside = path_;
  aside += suffix;
  // Tries the plain suffix first, then numbers: with .corrupt and .corrupt.1 taken, the result
  // ends in .corrupt.2. Each try starts again from path_ so the numbers do not pile up.
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = path_;
    aside += suffix + "." + std::to_string(n);
  }
  return aside;
}

void Prefs::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  if (!std::filesystem::is_regular_file(path_, ec)) {
    Log::Error("Preferences file " + path_.string() + " is not a regular file; using defaults");
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string error;
  Json root = in ? Json::Parse(buffer.str(), &error) : Json();
  bool newer = false;
  if (!in)
    error = "cannot read the file";
  else if (root.IsMissing())
    error = "not JSON: " + error;
  else if (!root.IsObject())
    error = "not a JSON object";
  else if (const std::int64_t version = root["version"].GetInt64(-1); version != kFormatVersion) {
    // Version 7 is above 1 and sends the file to .newer; version 0 is only unknown and goes to
    // .corrupt.
    newer = version > kFormatVersion;
    error = newer ? "written in the newer format version " + std::to_string(version) : "unknown format version";
  }

  // The sections are read into one map in the order int, float, string, so a key present in two of
  // them ends with the later valid value.
  std::map<std::string, Value, std::less<>> values;
  if (error.empty()) {
    // A value of the wrong type costs only its own key.
    auto wrong = [this](const std::string& key, const char* type) {
      Log::Error("Preferences file " + path_.string() + ": \"" + key + "\" is not " + type + "; using its default");
    };
    auto section = [&](const char* name) {
      const Json list = root[name];
      // A missing or null section counts as empty without a message.
      if (!list.IsMissing() && !list.IsNull() && !list.IsObject())
        Log::Error("Preferences file " + path_.string() + ": \"" + name + "\" is not an object; its keys use defaults");
      return list.IsObject() ? list.Members() : decltype(list.Members()){};
    };
    for (const auto& [key, v] : section("int")) {
      if (v.IsInt())
        values[key] = static_cast<int>(v.GetInt64());
      else
        wrong(key, "a whole number");
    }
    for (const auto& [key, v] : section("float")) {
      float f = 0.0f;
      if (ReadFloat(v, f))
        values[key] = f;
      else
        wrong(key, "a number");
    }
    for (const auto& [key, v] : section("string")) {
      if (v.IsString())
        values[key] = std::string(v.GetStringView());
      else
        wrong(key, "text");
    }
  }
  if (!error.empty()) {
    // Keep the file aside so the next save does not destroy it: a newer version's file
    // for that version to read again, an unreadable one as evidence. Earlier copies stay.
    const std::filesystem::path aside = FreeAsideName(newer ? ".newer" : ".corrupt");
    std::filesystem::rename(path_, aside, ec);
    Log::Error("Preferences file " + path_.string() + " is unreadable (" + error + "); kept as " +
               aside.filename().string() + ", using defaults");
    return;
  }
  values_ = std::move(values);
}

// The caller holds mutex_. The variant's index picks the section, so sections[] must keep the
// order of Value's types: int 0, float 1, string 2. The map's sorted keys make equal contents give
// equal text, and an empty store still writes all three sections, each as {}.
std::string Prefs::Encode() const {
  std::string out = "{\"version\":" + std::to_string(kFormatVersion);
  const char* sections[] = {"int", "float", "string"};
  for (std::size_t type = 0; type < 3; ++type) {
    out += ",\n";
    json_writer::AppendString(out, sections[type]);
    out += ":{";
    bool first = true;
    for (const auto& [key, value] : values_) {
      if (value.index() != type) continue;
      out += first ? "\n" : ",\n";
      first = false;
      json_writer::AppendString(out, key);
      out += ':';
      if (auto* i = std::get_if<int>(&value))
        json_writer::AppendNumber(out, static_cast<std::int64_t>(*i));
      else if (auto* f = std::get_if<float>(&value))
        AppendFloat(out, *f);
      else
        json_writer::AppendString(out, std::get<std::string>(value));
    }
    out += '}';
  }
  out += "}\n";
  return out;
}

// Holds mutex_ from encoding until dirty_ is cleared, so no change can slip in between and count
// as saved without being in the file. A failure leaves dirty_ as it was.
bool Prefs::Save() {
  std::lock_guard lock(mutex_);
  std::string data = Encode();
  auto fail = [&](const std::string& what) {
    Log::Error("Preferences not saved to " + path_.string() + ": " + what);
    return false;
  };
  std::error_code ec;
  std::filesystem::path dir = path_.parent_path();
  if (!dir.empty()) {
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create folder (" + ec.message() + ")");
  }
  // The temporary file sits in the same folder because rename() works only within one file system.
  // The process id keeps two processes from writing into the same temporary file.
  std::filesystem::path tmp = path_;
  tmp += ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  // The data must reach the disk before the rename, or a power loss could leave the real name on a
  // partial file.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // Taken now because close() may overwrite errno.
  std::string why = ok ? "" : std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail(why);
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened or synced does not fail the save, as the new file is already in
  // place.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  return true;
}

bool Prefs::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  // Also replaces a value of another type, so a key never exists as both int and string. Setting
  // an equal value raises dirty_ too.
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
}

int Prefs::GetInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // get_if gives null for another type and nothing is converted: a key set to 1.0f with SetFloat()
  // returns def here.
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

// Returns a copy, so the text stays valid when another thread changes the key after the lock ends.
std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(def);
}

bool Prefs::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace engine
