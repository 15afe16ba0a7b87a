#pragma once
// One player entry of the intermission dialog: pick number, name, health, army size and
// gold, the captain's icon, greyed out except during the player's own turn.
#include <memory>

#include "battle/model/battle_player.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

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

  static void RegisterComponentType();

 private:
  void Colour(engine::Color c);
};

}  // namespace Skarnvald
