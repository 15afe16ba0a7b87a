#pragma once
// Key-value preferences kept in a file of the user's data folder. Values are typed
// (int, float, string); a key holds one value at a time. Changes stay in memory until
// Save(), which replaces the file atomically, so a crash never leaves half a file.
// A file that cannot be read gives the defaults and one logged error, and is kept aside
// (".corrupt", or ".newer" for a newer format version; earlier copies are not
// overwritten). A value of the wrong type is logged and only its key takes the default.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
 public:
  // Reads `path` if it exists.
  explicit Prefs(std::filesystem::path path);

  // The process-wide store; its file is DefaultPath() unless SetDefaultPath() chose
  // another (tests, the app's own settings).
  static Prefs& Default();
  // Drops the current default store (unsaved changes are lost; references to it from
  // Default() die with it) and opens `path`.
  static void SetDefaultPath(const std::filesystem::path& path);
  // $XDG_DATA_HOME/skarnvald/prefs.json, else ~/.local/share/skarnvald/prefs.json.
  static std::filesystem::path DefaultPath();

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The stored value, or `def` when the key is missing or holds another type.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file (temp file, flush to disk, rename). False (and an error line) on
  // failure; the values stay in memory.
  bool Save();
  bool HasUnsavedChanges() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  std::string Encode() const;
  // `path_` + suffix, numbered (".1", ".2", ...) when that name is taken.
  std::filesystem::path FreeAsideName(const std::string& suffix) const;

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
