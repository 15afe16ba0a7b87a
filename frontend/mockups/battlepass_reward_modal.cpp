/*
 * Fills the reward dialog and routes its ways out. Setup picks one of two button roles from the
 * claimable flag, and the press or the back key then ends in ClaimReward or Proceed, which call
 * their optional hook and hide the modal.
 */
#include "frontend/mockups/battlepass_reward_modal.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/main_button.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattlepassReward_Modal::Setup(const std::string& name, bool claimable, const std::string& rewardSprite) {
  isClaimable = claimable;
  if (engine::Label* header = nameHeader.Get()) header->SetText(name);
  if (engine::Image* image = rewardImage.Get()) image->SetSprite(rewardSprite);
  // The handlers hold a weak reference, so one that runs after the dialog is gone does nothing.
  engine::Weak<BattlepassReward_Modal> self(this);
  if (MainButton* button = buttonInteract.Get()) {
    if (claimable)
      button->Setup("Claim", MainButtonColorPreset::GOLDEN, [self] {
        if (BattlepassReward_Modal* m = self.Get()) m->ClaimReward();
      });
    else
      button->Setup("Okay", MainButtonColorPreset::BLUE_GREY, [self] {
        if (BattlepassReward_Modal* m = self.Get()) m->Proceed();
      });
  }
  // Back leads to Proceed even when the reward is claimable, so leaving this way never calls
  // OnClaim.
  BackLogic::AddInterception(
      [self] {
        if (BattlepassReward_Modal* m = self.Get()) m->Proceed();
      },
      BackLogic::InterceptType::MODAL);
}

void BattlepassReward_Modal::ClaimReward() {
  // The hook is looked up at the press, so it may be set after Setup. It runs before the modal is
  // hidden, and an unset one is skipped.
  if (OnClaim) OnClaim();
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
}

void BattlepassReward_Modal::Proceed() {
  if (OnProceed) OnProceed();
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
}

void BattlepassReward_Modal::RegisterComponentType() {
  RegisterModalType<BattlepassReward_Modal>("BattlepassReward_Modal");
  using M = BattlepassReward_Modal;
  engine::ComponentRegistry::Instance()
      .Extend<M>("BattlepassReward_Modal", "BattlepassReward_Modal")
      .Field("buttonInteract", &M::buttonInteract)
      .Field("nameHeader", &M::nameHeader)
      .Field("rarityLabel", &M::rarityLabel)
      .Field("levelLabel", &M::levelLabel)
      .Field("typeLabel", &M::typeLabel)
      .Field("rewardImage", &M::rewardImage);
}

}  // namespace Skarnvald
