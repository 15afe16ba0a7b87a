#pragma once
// One row of the players panel: a participant's name, captain icon, health bar and
// number, army size and gold. The first accepted update sets name, icon and the health
// that fills the bar (later health above it shows a full bar); a defeated participant
// shows the defeated mark, health 0 and no stats. A tap raises OnParticipantClicked with
// the row's player; the row's button takes taps only during a fight. Main loop only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/captain.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattlePlayer;
class BattleUI_ParticipantsController;
class ButtonClickBehaviour;

class BattleUI_ParticipantObject : public engine::Cloneable<BattleUI_ParticipantObject> {
 public:
  // Fill colours used while the fill sprites are not given.
  static constexpr engine::Color PLACEHOLDER_GREEN{0.25f, 0.75f, 0.3f, 1};
  static constexpr engine::Color PLACEHOLDER_RED{0.8f, 0.2f, 0.18f, 1};

  std::function<void(const std::shared_ptr<BattlePlayer>&)> OnParticipantClicked;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  std::shared_ptr<Skarnvald::BattlePlayer> BattlePlayer;
  engine::Weak<engine::Label> playerNameLabel;
  engine::Weak<engine::Image> captainImage;
  bool hasInfoBeenSet = false;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Label> amountOfUnits;
  engine::Weak<engine::Image> healthBarFill, healthBarBackground;
  int healthPointsMax = 0;
  engine::Weak<engine::Label> healthPointsLabel;
  engine::Weak<engine::Label> gemAmountLabel;
  engine::Weak<engine::Node> statHolder;
  std::string healthBarRed, healthBarGreen;  // sprites
  engine::Weak<engine::Node> defeatedObject;
  engine::Weak<engine::Node> healthbarGlow;

  void Setup(const std::shared_ptr<Skarnvald::BattlePlayer>& player, BattleUI_ParticipantsController* controller);
  void UpdateParticipant(const std::shared_ptr<Skarnvald::BattlePlayer>& playerInfo, bool isPlayer);
  void UpdateHealth(int health);
  void UpdateAmountOfUnits(int amount);
  // Sets the captain icon; this marks the row's once-only information as set.
  void ChangeVisuals(const Captain* captain);
  void HealthGainEffect(int amountGained, int playerHealthAtStart);
  void SetInteractable(bool on);

  // Health over the first health seen; 0 when that was 0 (an empty bar, never infinite).
  static float Fill(int health, int healthMax);

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  engine::TweenId fillTween_ = 0, numberTween_ = 0;
};

}  // namespace Skarnvald
