#pragma once
// The own player's name, health (text and bar), army size and gold. No flow of the
// client shows it yet: it hides itself when created; Setup shows it and UpdatePlayerInfo
// fills it (name and the bar's maximum from the first call).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class BattlePlayer;
class BattleUI_Page;

class BattleUI_PlayerSelfInfo : public engine::Cloneable<BattleUI_PlayerSelfInfo> {
 public:
  engine::Weak<engine::Label> nameLabel, healthLabel, armySizeLabel, goldLabel;
  engine::Weak<engine::Image> healthFill;
  int healthMax = 0;
  bool hasBeenSetup = false;

  void Setup(BattleUI_Page* page);
  void UpdatePlayerInfo(const std::shared_ptr<BattlePlayer>& player);

  static void RegisterComponentType();

 protected:
  void Awake() override;
};

}  // namespace Skarnvald
