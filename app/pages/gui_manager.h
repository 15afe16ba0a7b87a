#pragma once
// The process-wide owner of the UI services, the root component of the manager content
// "Managers/GUI Manager". Its parts sit in that content; the static accessors reach them
// (null while there is no UI manager or the content lacks the part).
#include "engine/core/singleton.h"
#include "game/helpers/game_format_type.h"

namespace Skarnvald {

class PageManager;
class ModalManager;
class IBackgroundManager;
class TopBarManager;
class GUIPoolManager;
class DebugGUIManager;
class CameraManager;
class VideoPlayerController;
class HoverBoxManager;
class RankConfig;

class GUIManager : public engine::Singleton<GUIManager> {
 public:
  // References set in the manager content.
  PageManager* pageManager = nullptr;
  ModalManager* modalManager = nullptr;
  TopBarManager* topBarManager = nullptr;
  GUIPoolManager* guiPoolManager = nullptr;
  DebugGUIManager* debugManager = nullptr;
  CameraManager* cameraManager = nullptr;
  VideoPlayerController* videoPlayerController = nullptr;
  HoverBoxManager* hoverBoxManager = nullptr;

  static bool IsInstantiated() { return HasInstance(); }

  static PageManager* Page();
  static ModalManager* Modal();
  // The menu background: the component in the content implementing IBackgroundManager.
  static IBackgroundManager* Background();
  static CameraManager* Camera();
  static VideoPlayerController* Video();
  static HoverBoxManager* HoverBox();
  static TopBarManager* TopBar();
  static GUIPoolManager* Pool();
  static DebugGUIManager* Debug();
  static const RankConfig& Rank();

  // The content format of the run (the game manager's; portrait without one).
  static GameFormatType GameFormat();
  static bool ContentFormatIsLandscape() { return GameFormat() == GameFormatType::LANDSCAPE; }

  static void RegisterComponentType();

 protected:
  void OnInstanceAwake() override;
};

}  // namespace Skarnvald
