// libFuzzer target: arbitrary bytes as content files: a template (layouts, pages, dialogs)
// and the content catalogue that lists the addresses and the remote content's sizes and
// checksums (the content-delivery manifest).
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/content/content_store.h"
#include "engine/content/content_template.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

namespace {
std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "skv_content_fuzz.XXXXXX").string();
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
  const std::string_view text = Skarnvald::fuzzing::Text(data, size);
  std::string error;
  auto none = [](std::string_view, std::string& why) -> std::shared_ptr<const engine::ContentTemplate> {
    why = "no other templates here";
    return nullptr;
  };
  (void)engine::ContentTemplate::FromText("Fuzz/Template", text, none, error, false);

  const std::filesystem::path catalogue = Folder() / "catalogue.json";
  {
    std::ofstream out(catalogue, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  static engine::World* world = new engine::World();  // lives as long as the process
  engine::ContentStore& store = engine::ContentStore::Of(*world);
  store.ClearCatalogue();
  if (store.AddCatalogue(catalogue, &error)) (void)store.MissingRemoteEntries("RemoteContent");
  return 0;
}
