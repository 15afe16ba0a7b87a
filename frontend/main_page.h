#pragma once
// The main page (page state MAIN), the hub between matches: the play button opens the
// play dialog alone, the lobby button the party lobby (or the play dialog of a party in
// progress); the captain and achievement buttons lead to their pages; the community
// button opens the invite link. When it is prepared it asks for the player's status
// (tutorial completed) or starts the tutorial selection. Made fresh on every show.
#include <string>
#include <vector>

#include "app/pages/game_page.h"
#include "battle/connection_settings.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "online/api_helper.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PageElement_PlayButton;
class PageElement_RankIndicator;
class Rotate;

class Main_Page : public engine::Cloneable<Main_Page, GamePage> {
 public:
  static constexpr float LOBBY_PRESS_SCALE = 0.93f;

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> buttonCaptains, buttonPlusstats, lobbyButton, buttonShop, discordButton,
      buttonInventory;
  // Opens the help hub.
  engine::Weak<ButtonClickBehaviour> buttonHelp;
  engine::Weak<PageElement_PlayButton> playButton;
  engine::Weak<engine::Image> lobbyButtonGraphics;
  engine::Weak<engine::Node> hoverEffectCaptain, hoverEffectPlusStats, hoverEffectShop, hoverEffectInventory;
  engine::Weak<engine::Node> tutorialHolder, bastivarHolder, speechBubble;
  // The player's name, where the captain preview will stand.
  engine::Weak<engine::Label> playerNameLabel;
  engine::Weak<PageElement_RankIndicator> rankIndicator;
  // Drag to turn the captain of the background's preview.
  engine::Weak<Rotate> rotateElement;
  ConnectionSettings::Type SelectedQueueType = ConnectionSettings::Type::BOTS;

  engine::Routine OnBeforeShow() override;
  engine::Routine OnShow() override;
  void SetupElements();
  void SetupButtons();
  void CheckForRewards(const APIHelper::GetStatusData& status);
  void InitiateTutorialSelectorModal();
  // The selected captain on the current background, turned by rotateElement.
  void ShowCaptain();
  void OpenCommunityInvite();
  void OpenPlayDialog(bool party);
  void OpenLobbyDialog();
  void CancelTweens(const std::vector<engine::TweenId>& ids);

  static void RegisterComponentType();

 private:
  void AnimateLobbyButton();
};

}  // namespace Skarnvald
