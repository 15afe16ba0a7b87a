#pragma once
// One player entry of the intermission dialog: pick number, name, health, army size and
// gold, the captain's icon, greyed out except during the player's own turn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/battle_player.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_IntermissionPlayerObject : public engine::Cloneable<BattleUI_IntermissionPlayerObject> {
 public:
  engine::Weak<engine::Label> pickHeader, playerNameHeader, healthLabel, unitsLabel, gemLabel;
  engine::Weak<engine::Image> captainImage, healthIcon, gemIcon, unitIcon;
  std::shared_ptr<BattlePlayer> dataPlayer;
  engine::Weak<engine::Node> statusHolder;
  engine::Color greyedOutColor{0, 1, 1, 1};
  engine::Weak<engine::Node> myTurnImage;

  void Setup(const std::shared_ptr<BattlePlayer>& playerData, int pickNumber);
  void AppearAnimation(float delay);
  void TurnIndicator(bool indicatorStatus);
  void ToggleGreyMode(bool greyStatus);

  void OnCloned(const engine::CloneMap& map) override;

  using Entries = std::vector<engine::Weak<BattleUI_IntermissionPlayerObject>>;
  // Orders `players` by their place in `order` (players outside it first) and makes an
  // entry from `entryTemplate` under `holder` for each player in it, numbered from 1, in
  // a row centred in the holder, `spacing` apart.
  static Entries SpawnInPickingOrder(std::vector<std::shared_ptr<BattlePlayer>>& players,
                                     const std::vector<std::string>& order,
                                     const BattleUI_IntermissionPlayerObject* entryTemplate, engine::Node* holder,
                                     engine::Vector2 spacing);
  // Shows the turn on the entry of `playerID` and takes it off every other; the player
  // whose turn it is, or none.
  static std::shared_ptr<BattlePlayer> SwitchTurn(const Entries& entries, const std::string& playerID);

  static void RegisterComponentType();

 private:
  void Colour(engine::Color c);
};

}  // namespace Skarnvald
