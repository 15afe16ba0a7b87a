#pragma once
// An embedded bonus-round panel, the dialog's earlier form: the players in picking order
// with whose turn it is, and the picked card marked. It deals no options (every card slot
// stays hidden) and sends no picks; no flow of the client starts it.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/battle_player.h"
#include "game/model/intermission_data.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_IntermissionCardObject;
class BattleUI_IntermissionPlayerObject;

class BattleUI_IntermissionController : public engine::Cloneable<BattleUI_IntermissionController> {
 public:
  engine::Weak<engine::Label> mainHeader;
  engine::Weak<engine::Node> cardHolder, participantHolder;
  engine::Weak<BattleUI_IntermissionPlayerObject> playerEntryTemplate;
  engine::Vector2 participantSpacing{300, 0};
  std::string CurrentPickingPlayer;
  std::vector<engine::Weak<BattleUI_IntermissionCardObject>> listOfCards;
  std::vector<std::shared_ptr<BattlePlayer>> listOfPlayers;
  std::vector<engine::Weak<BattleUI_IntermissionPlayerObject>> listOfSpawnedPlayers;

  void Setup(const IntermissionData& data, const BattleInfo& battleInfo);
  void NextPlayersTurn(const IntermissionData& data);
  void PickedByPlayers(const IntermissionData& data);
  void Clear();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
