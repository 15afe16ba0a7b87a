#pragma once
// The post-match page (page state POSTMATCH): the standings of the last finished match,
// best place first, one row per player, and a button back to the main page. Without
// stored standings it builds nothing and leaves for the main page as it shows. Made fresh
// on every show; main loop only.
#include <memory>
#include <vector>

#include "app/configs/synergy_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/pages/game_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "game/model/battle_player.h"
#include "game/model/post_match_data.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class ButtonClickBehaviour;
class PostMatchParticipant;

class PostMatch_Page : public engine::Cloneable<PostMatch_Page, GamePage> {
 public:
  engine::Weak<ButtonClickBehaviour> mainMenuButton;
  engine::Weak<engine::Node> hoverEffect;
  engine::TemplateRef participantPortraitObject;
  engine::Weak<engine::Node> participantHolder;
  BattlePlayerList sortingParticipants;
  std::vector<engine::Weak<PostMatchParticipant>> instantiatedParticipantObjects;
  std::shared_ptr<PostMatchData> postMatchData;
  // The synergy set and unit pictures the rows draw from.
  SynergyConfig synergyConfig;
  UnitPictureConfig unitPictures;

  // Smallest place first; players sharing a place keep their order. Null entries go.
  static BattlePlayerList SortByPlace(const BattlePlayerList& players);

  engine::Routine OnBeforeShow() override;
  engine::Routine OnShow() override;
  void SetupPlayerObjects();
  void SetupButtons();
  void EntryAnimation() {}

  static void RegisterComponentType();
};

}  // namespace Skarnvald
