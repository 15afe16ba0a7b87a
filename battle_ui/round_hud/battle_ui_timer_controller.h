#pragma once
// A plain seconds timer of the round HUD family. No flow of the client starts it yet:
// hidden when created, StartTimer shows it and counts down each frame, hiding at 0.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class BattleUI_TimerController : public engine::Cloneable<BattleUI_TimerController> {
 public:
  engine::Weak<engine::Label> timerLabel;
  float timer = 0;
  bool isActive = false;

  void StartTimer(float time);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Skarnvald
