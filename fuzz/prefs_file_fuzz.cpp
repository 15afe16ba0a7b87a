// libFuzzer target: arbitrary bytes as the preferences file, read as the client reads it
// at start-up.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/data/prefs.h"
#include "fuzz/fuzz_support.h"

namespace {
std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "skv_prefs_fuzz.XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()) ? pattern : "/tmp");
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Skarnvald::fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::Prefs prefs(file);
    (void)prefs.GetInt("SelectedCaptainID");
    (void)prefs.GetFloat("MasterVolume", 1.0f);
    (void)prefs.GetString("API_TOKEN");
    (void)prefs.HasKey("TutorialCompleted");
  }
  // An unreadable file is kept aside as evidence; the next input starts from an empty folder.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove(entry.path(), ec);
  return 0;
}
