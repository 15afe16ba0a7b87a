#pragma once
// The battle pass's reward dialog (modal BATTLEPASS_REWARD): the reward's name and
// picture, and "Claim" or "Okay"; both, and the back key, only close it.
#include <functional>
#include <string>

#include "app/pages/modal.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class MainButton;

class BattlepassReward_Modal : public engine::Cloneable<BattlepassReward_Modal, Modal> {
 public:
  engine::Weak<MainButton> buttonInteract;
  engine::Weak<engine::Label> nameHeader, rarityLabel, levelLabel, typeLabel;
  engine::Weak<engine::Image> rewardImage;
  bool isClaimable = false;
  std::function<void()> OnClaim, OnProceed;

  void Setup(const std::string& name, bool claimable, const std::string& rewardSprite);
  void ClaimReward();
  void Proceed();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
