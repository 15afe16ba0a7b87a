/*
 * Sends text to the linked system clipboard when there is one, and otherwise to a service of the
 * current world. The link is looked up on each call, so text kept by the world is not seen while a
 * system clipboard is linked. With neither, SetText drops the text.
 */
#include "engine/core/clipboard.h"

#include "engine/core/links.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// The clipboard of a run without a system one.
class WorldClipboard : public WorldService {
 public:
  explicit WorldClipboard(World&) {}
  std::string text;
};

}  // namespace

void Clipboard::SetText(const std::string& text) {
  if (IClipboard* system = Links::Get<IClipboard>()) {
    system->SetText(text);
    return;
  }
  if (World* world = World::Current()) world->Service<WorldClipboard>().text = text;
}

std::string Clipboard::GetText() {
  if (const IClipboard* system = Links::Get<IClipboard>()) return system->GetText();
  const World* world = World::Current();
  const WorldClipboard* own = world ? world->FindService<WorldClipboard>() : nullptr;
  return own ? own->text : std::string();
}

}  // namespace engine
