/*
 * Brings the game up in a world and reports how far it got. A caller finds the content folder,
 * hands it to Begin, which registers types, connects the world, opens the catalogue and creates
 * the game manager, and then polls Observe. Observe stores nothing: it derives the phase on each
 * call from the live game manager and page manager.
 */
#include "client/client_startup.h"

#include <cstdlib>
#include <system_error>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/game_manager.h"
#include "app/startup/manager_wiring.h"
#include "battle_ui/battle_ui_types.h"
#include "battlefield/battlefield_components.h"
#include "client/composition_root.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/video_decoders.h"
#include "engine/mediaio/ffmpeg_video_decoder.h"
#include "engine/ui/label.h"
#include "frontend/connecting_page.h"
#include "frontend/frontend_page_types.h"
#include "game/settings/config.h"

namespace Skarnvald {

namespace {

// The empty check matters because an empty folder joined with the file name would look in the
// working directory. With the error_code overload, an unreadable path counts as no catalogue
// instead of throwing.
bool HasCatalogue(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "catalogue.json", ec);
}

}  // namespace

void ClientStartup::RegisterTypes() {
  RegisterAppComponentTypes();
  ManagerWiring::RegisterComponentTypes();
  BattlefieldComponents::RegisterComponentTypes();
  RegisterFrontendPageTypes();
  RegisterBattleUIComponentTypes();
}

std::filesystem::path ClientStartup::FindContentRoot(const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> candidates;
  // A variable set to an empty string counts as unset.
  if (const char* root = std::getenv("SKV_CONTENT_ROOT"); root && *root) candidates.emplace_back(root);
  if (const char* src = std::getenv("SKV_SOURCE_DIR"); src && *src)
    candidates.push_back(std::filesystem::path(src) / "content");
  if (!executable.empty()) {
    std::error_code ec;
    // Resolves symbolic links first, so the ".." steps start from the executable's real folder; if
    // that fails, the path is used as given.
    std::filesystem::path exe = std::filesystem::weakly_canonical(executable, ec);
    if (ec) exe = executable;
    candidates.push_back(exe.parent_path() / ".." / ".." / "content");
  }
  candidates.emplace_back("content");
  for (const auto& folder : candidates)
    if (HasCatalogue(folder)) return folder.lexically_normal();
  return {};
}

// Also returns null when CompositionRoot::Connect fails. The game manager is created last, so a
// failed step leaves none behind.
GameManager* ClientStartup::Begin(engine::World& world, const std::filesystem::path& contentRoot, std::string* error) {
  RegisterTypes();
  // The build's settings (the connectivity probe among them) travel with its content.
  Config::SetDefaultSettingsFile((contentRoot / "settings.json").string());
  if (!CompositionRoot::Connect(world, error)) return nullptr;
  engine::ContentStore& store = engine::ContentStore::Of(world);
  if (!store.AddCatalogue(contentRoot / "catalogue.json", error)) return nullptr;
  // Videos are decoded in every run, headless too; what sounds is the caller's choice of
  // audio device (the null device unless it set one).
  engine::VideoDecoders& videos = engine::VideoDecoders::Of(world);
  // A decoder the caller installed before Begin is kept.
  if (!videos.decoder()) videos.SetDecoder(std::make_unique<engine::FfmpegVideoDecoder>());
  engine::Node* node = engine::Node::Create("Game Manager");
  return node->AddComponent<GameManager>();
}

std::string ClientStartup::ConnectFailureText() {
  PageManager* pages = GUIManager::Page();
  if (!pages || pages->CurrentPageInfo().pageState != PageState::CONNECTING) return {};
  GamePage* page = pages->CurrentPageInfo().page();
  auto* connecting = dynamic_cast<Connecting_Page*>(page);
  engine::Label* error = connecting ? connecting->errorText.Get() : nullptr;
  // A hidden label means no failure, whatever text it still holds.
  if (!error || !error->node()->activeInHierarchy()) return {};
  return error->text();
}

// The order of the checks decides: a failed start routine outranks everything, and a failure text
// on the connecting page outranks any page change under way.
ClientStartup::Phase ClientStartup::Observe() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return Phase::STARTING;
  if (gm->startupFailed()) return Phase::STARTUP_FAILED;
  PageManager* pages = GUIManager::Page();
  if (!gm->startupFinished() || !pages) return Phase::STARTING;
  if (!ConnectFailureText().empty()) return Phase::CONNECT_FAILED;
  const PageState state = pages->CurrentPageInfo().pageState;
  auto pastConnecting = [](PageState s) {
    return s != PageState::EMPTY && s != PageState::LOADING && s != PageState::CONNECTING;
  };
  if (pages->IsShowing()) {
    // Once a page after the connect was shown, every later page change stays signed in;
    // the first page after the connect on its way still counts as connecting.
    if (pastConnecting(pages->LastShownPageState())) return Phase::SIGNED_IN;
    return pastConnecting(pages->ShowingPageState()) ? Phase::CONNECTING : Phase::STARTING;
  }
  // No page change is under way, so the current page decides. The three states named here must
  // match those in pastConnecting, as any other state counts as signed in.
  switch (state) {
    case PageState::EMPTY:
    case PageState::LOADING: return Phase::STARTING;
    case PageState::CONNECTING: return Phase::CONNECTING;
    default: return Phase::SIGNED_IN;
  }
}

const char* ClientStartup::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::STARTING: return "starting";
    case Phase::CONNECTING: return "connecting";
    case Phase::SIGNED_IN: return "signed in";
    case Phase::CONNECT_FAILED: return "connect failed";
    case Phase::STARTUP_FAILED: return "start-up failed";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn when a
  // new phase has no name.
  return "?";
}

}  // namespace Skarnvald
