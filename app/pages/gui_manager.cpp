/*
 * Serves as the single point through which other code reaches the UI services. An accessor needs
 * the singleton first, then prefers the reference set in the content, and falls back to a search
 * below the manager's node. Camera and video are completed when the instance wakes, while the
 * other parts stay null if the content lacks them, so callers have to check. Rank pictures and the
 * screen format do not depend on the instance at all.
 */
#include "app/pages/gui_manager.h"

#include <string>

#include "app/device/camera_manager.h"
#include "app/media/video_player_controller.h"
#include "app/pages/gui_pool_manager.h"
#include "app/pages/i_background_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/hover_box_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/util.h"
#include "game/model/rank_config.h"

namespace Skarnvald {

namespace {

// A part the content did not name is looked for in the content itself.
template <typename T>
T* PartOf(T* named) {
  // The result of the search below is not stored, so a part the content leaves unnamed is searched
  // for again at every access.
  if (named) return named;
  GUIManager* gm = GUIManager::Instance();
  return gm ? gm->node()->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

// Needs Instance() to return this object already: otherwise the accessors would answer null and a
// second camera register would be added beside an existing one.
void GUIManager::OnInstanceAwake() {
  Util::LogWithColor(Util::DebugColor::GREEN, "GUIManager.Instance ready");
  // The camera register and the video player are built in code; a content that does not
  // bring its own gets them here, so the services always exist.
  if (!Camera()) cameraManager = node()->AddComponent<CameraManager>();
  // Asking through the accessor, not the member, also finds a player that sits in the content
  // without being named.
  if (!Video()) videoPlayerController = VideoPlayerController::Create(node());
}

// The instance is tested before the member is read, as the argument of PartOf would otherwise
// dereference null.
PageManager* GUIManager::Page() { return Instance() ? PartOf(Instance()->pageManager) : nullptr; }
ModalManager* GUIManager::Modal() { return Instance() ? PartOf(Instance()->modalManager) : nullptr; }
TopBarManager* GUIManager::TopBar() { return Instance() ? PartOf(Instance()->topBarManager) : nullptr; }
GUIPoolManager* GUIManager::Pool() { return Instance() ? PartOf(Instance()->guiPoolManager) : nullptr; }
DebugGUIManager* GUIManager::Debug() { return Instance() ? PartOf(Instance()->debugManager) : nullptr; }
CameraManager* GUIManager::Camera() { return Instance() ? PartOf(Instance()->cameraManager) : nullptr; }
HoverBoxManager* GUIManager::HoverBox() { return Instance() ? PartOf(Instance()->hoverBoxManager) : nullptr; }
VideoPlayerController* GUIManager::Video() { return Instance() ? PartOf(Instance()->videoPlayerController) : nullptr; }

// There is no member for the background, so it is found by interface with a search on each call.
IBackgroundManager* GUIManager::Background() {
  GUIManager* gm = Instance();
  return gm ? gm->node()->GetComponentInChildren<IBackgroundManager>(true) : nullptr;
}

const RankConfig& GUIManager::Rank() {
  // The badge pictures of the ladder, as the sprite generator names them.
  static const RankConfig config = [] {
    RankConfig c;
    // The highest rank has the smallest number, so counting up puts its picture at index 0 and
    // that of rank HIGHEST_RANK + i at index i.
    for (int rank = RankConfig::HIGHEST_RANK; rank <= RankConfig::LOWEST_RANK; ++rank)
      c.rankIconArray.push_back("rank/icon_" + std::to_string(rank));
    c.blackSquare = "rank/square_black";
    c.blueSquare = "rank/square_blue";
    c.purpleSquareCopper = "rank/square_purple_copper";
    c.purpleSquareSilver = "rank/square_purple_silver";
    return c;
  }();
  return config;
}

GameFormatType GUIManager::GameFormat() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameFormat() : GameFormatType::PORTRAIT;
}

// The quoted names connect the members to the manager content; changing one here means changing it
// there too.
void GUIManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<GUIManager>("GUIManager")
      .Field("pageManager", &GUIManager::pageManager)
      .Field("modalManager", &GUIManager::modalManager)
      .Field("topBarManager", &GUIManager::topBarManager)
      .Field("guiPoolManager", &GUIManager::guiPoolManager)
      .Field("debugManager", &GUIManager::debugManager)
      .Field("cameraManager", &GUIManager::cameraManager)
      .Field("videoPlayerController", &GUIManager::videoPlayerController)
      .Field("hoverBoxManager", &GUIManager::hoverBoxManager);
}

}  // namespace Skarnvald
