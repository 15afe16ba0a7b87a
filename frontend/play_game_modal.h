#pragma once
// The play dialog (modal PLAY_GAME): picks a tier (casual or ranked) and a mode
// (multiplayer, bot match, tutorial), queues alone or as a party through the lobby
// manager, shows the party's seats and code, and hands a found match to the battle
// engine. Made fresh from its template each time it opens; its lobby handlers live while
// its component is enabled. Main loop only.
#include <string>

#include "app/pages/modal.h"
#include "battle/connection_settings.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class Lobby;
class LobbyManager;
class LobbyUserComponent;
class PageElement_PlayButton;
class LobbyMessage;

class PlayGame_Modal : public engine::Cloneable<PlayGame_Modal, Modal> {
 public:
  enum class SelectionTier { NONE = 0, CASUAL = 1, RANKED = 2 };
  enum class SelectionMode { NONE = 0, MULTIPLAYER = 1, BOTS = 2, TUTORIAL = 3 };
  static constexpr SelectionTier DEFAULT_SELECTION_TIER = SelectionTier::CASUAL;
  static constexpr SelectionMode DEFAULT_SELECTION_MODE = SelectionMode::MULTIPLAYER;
  // Empty rows are added up to this many seats.
  static constexpr int MIN_LOBBY_ROWS = 4;
  static constexpr float CODE_COPIED_SECONDS = 0.5f;
  static constexpr const char* CODE_COPIED_TEXT = "Code copied!";

  SelectionTier CurrentSelectionTier = SelectionTier::NONE;
  SelectionMode CurrentSelectionMode = SelectionMode::NONE;
  bool IsMultiUserLobbyActivated = false;
  bool soloLobbyFound = false;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> multiplayerButton, botMatchButton, tutorialButton;
  engine::Weak<engine::Animator> multiplayerButtonAnimator, botMatchButtonAnimator, tutorialButtonAnimator;
  engine::Weak<ButtonClickBehaviour> casualSelectButton, rankedSelectButton;
  engine::Weak<engine::Node> casualTextGlow, casualEyesGlow, rankedTextGlow, rankedEyesGlow;
  engine::Weak<engine::CanvasGroup> canvasGroupGameMode;
  engine::Weak<engine::Label> labelRanked, labelCasual, labelHeaderMultiplayer, labelSubHeaderMultiplayer,
      labelHeaderBot, labelSubHeaderBot, labelHeaderTutorial, labelSubHeaderTutorial, labelErrorMessage;
  engine::Weak<PageElement_PlayButton> playButtonController;
  engine::Weak<engine::Node> lobbyHolder, lobbyUsersHolder;
  engine::Weak<LobbyUserComponent> lobbyUserTemplate;
  engine::Weak<engine::Label> lobbyCodeLabel;
  engine::Weak<ButtonClickBehaviour> lobbyLeaveButton, lobbyCodeCopyButton;
  engine::Weak<engine::Image> modalBackground;
  // Template objects the dialog leaves alone.
  engine::Weak<engine::Node> modeSelectorHolder, playButtonHolder, searchModeHolder, tutorialHolder, bastivarHolder,
      tutorialSpeechBubble;

  void Setup(bool isMultiUserLobbyEnabled);
  void SetupLabels();
  void SetupButtons();
  void SetupMultiUserLobby(bool show);
  void SetModeSelectionVisibility(SelectionTier tier, SelectionMode mode);
  void SetModeSelection(SelectionTier tier, SelectionMode mode);
  void OnPlayButtonClick();
  void StartSoloQueue();
  void UpdateMultiUserLobby(const Lobby* lobby);
  void CopyLobbyCode();

  void OnLobbyUpdated(const Lobby& lobby);
  void OnMatchFound(const LobbyMessage& message);
  void ShowErrorMessage(const std::string& message);

  static ConnectionSettings::Type GetQueueType(SelectionTier tier, SelectionMode mode);
  static SelectionTier GetSelectionTierFromLobbyUpdateData(ConnectionSettings::Type queueType);
  static SelectionMode GetSelectionModeFromLobbyUpdateData(ConnectionSettings::Type queueType);
  static void ShowHideObject(engine::Node* object, bool show);
  void CheckAndSetupTutorialMode() {}

  void OnHide() override;
  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static LobbyManager* Lobbies();
  engine::Subscriptions lobbySubscriptions_;
  bool isSetUp_ = false;  // Setup has run: lobby reports count from then on
  engine::TweenId fadeTweenId_ = 0;
  engine::TweenId copiedTweenId_ = 0;
};

}  // namespace Skarnvald
