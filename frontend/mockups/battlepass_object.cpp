/*
 * Fills one row of the battle pass from drawn names and pictures and the two levels it is given.
 * SetupBattlepassObject first decides what the row's level means for both sides, then Highlight
 * marks the sides of the current level, and Fill writes the contents and wires the press. Fill
 * reads the isClaimable flag set before it and hands a copy to the button, so the flag has to be
 * final by then. The claimed flags come from the layout and are only read here.
 */
#include "frontend/mockups/battlepass_object.h"

#include <type_traits>
#include <utility>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/mockups/battlepass_reward_modal.h"

namespace Skarnvald {

// With a pass level of 12, row 11 is claimable and has its line lit, row 12 is highlighted as
// well, and row 13 keeps the line objects as the template left them. Nothing is switched back for
// an unreached row, so a fresh clone is expected. Note the argument order: the names come far
// first, the pictures close first.
void BattlepassObject::SetupBattlepassObject(const std::string& farName, const std::string& closeName,
                                             const std::string& closeRewardImage, const std::string& farRewardImage,
                                             int currentBattlepassLevel, int thisBattlePassLevel) {
  if (engine::Label* label = levelLabel.Get()) label->SetText(std::to_string(thisBattlePassLevel));
  const bool reached = thisBattlePassLevel <= currentBattlepassLevel;
  close.isClaimable = far.isClaimable = reached;
  if (reached) {
    if (engine::Node* n = mainLineObjectNotActive.Get()) n->SetActive(false);
    if (engine::Node* n = mainLineObjectActivated.Get()) n->SetActive(true);
  }
  if (thisBattlePassLevel == currentBattlepassLevel) {
    // The two frames move apart, far by +10 and close by -10 in local y, and a side already
    // claimed stays where it is.
    if (!far.hasBeenClaimed) Highlight(far, HIGHLIGHT_SHIFT);
    if (!close.hasBeenClaimed) Highlight(close, -HIGHLIGHT_SHIFT);
  }
  Fill(close, closeName, closeRewardImage);
  Fill(far, farName, farRewardImage);
}

// The shift is added to the current position while the scale is set outright, so a second call
// would move the frame again: 10, then 20.
void BattlepassObject::Highlight(Side& side, float shift) {
  if (engine::Image* reward = side.rewardImage.Get()) {
    engine::Color c = reward->color();
    // Only the alpha is replaced; the picture keeps the tint from its layout.
    c.a = 1;
    reward->SetColor(c);
  }
  if (engine::Image* frame = side.frameImage.Get()) {
    frame->SetSprite(ableToClaimFrame);
    engine::Node* n = frame->node();
    n->SetLocalScale({HIGHLIGHT_SCALE, HIGHLIGHT_SCALE, HIGHLIGHT_SCALE});
    engine::Vector3 at = n->localPosition();
    at.y += shift;
    n->SetLocalPosition(at);
  }
}

void BattlepassObject::Fill(Side& side, const std::string& name, const std::string& sprite) {
  engine::Node* holder = side.holder.Get();
  // A side with no holder, or with its holder switched off, is left out entirely: no picture,
  // marker or press handler.
  if (!holder || !holder->activeSelf()) return;
  if (engine::Image* reward = side.rewardImage.Get()) reward->SetSprite(sprite);
  side.name = name;
  side.sprite = sprite;
  // Claimed goes before locked, so a claimed reward above the pass level shows only the claimed
  // marker. A claimable, unclaimed one shows neither.
  if (side.hasBeenClaimed) {
    if (engine::Node* n = side.claimedObject.Get()) n->SetActive(true);
  } else if (!side.isClaimable) {
    if (engine::Node* n = side.lockedObject.Get()) n->SetActive(true);
  }
  if (ButtonClickBehaviour* button = side.button.Get()) {
    const std::string shownName = side.name, shownSprite = side.sprite;
    const bool claimable = side.isClaimable;
    // The handler owns copies of the values and no pointer to the row, so it doesn't depend on the
    // row still existing. A later change to the side needs another Fill to reach the dialog.
    button->OnButtonClick = [shownName, claimable, shownSprite] {
      ModalManager* modals = GUIManager::Modal();
      if (!modals) return;
      modals->Instantiate(ModalType::BATTLEPASS_REWARD, [shownName, claimable, shownSprite](Modal* modal) {
        auto* reward = dynamic_cast<BattlepassReward_Modal*>(modal);
        if (!reward) return;
        // The dialog is filled before it is shown, so it doesn't appear with its template texts.
        reward->Setup(shownName, claimable, shownSprite);
        reward->Show();
      });
    };
  }
}

// Points the clone's references at its own nodes. A new reference field needs a line here as well
// as its registration; the strings and flags are plain values and need none.
void BattlepassObject::OnCloned(const engine::CloneMap& map) {
  for (Side* s : {&close, &far}) {
    s->holder = map.Remap(s->holder);
    s->frameImage = map.Remap(s->frameImage);
    s->rewardImage = map.Remap(s->rewardImage);
    s->lockedObject = map.Remap(s->lockedObject);
    s->claimedObject = map.Remap(s->claimedObject);
    s->button = map.Remap(s->button);
  }
  levelLabel = map.Remap(levelLabel);
  mainLineObjectNotActive = map.Remap(mainLineObjectNotActive);
  mainLineObjectActivated = map.Remap(mainLineObjectActivated);
}

void BattlepassObject::RegisterComponentType() {
  using B = BattlepassObject;
  auto type = engine::ComponentRegistry::Instance().Register<B>("BattlepassObject");
  type.Field("levelLabel", &B::levelLabel)
      .Field("mainLineObjectNotActive", &B::mainLineObjectNotActive)
      .Field("mainLineObjectActivated", &B::mainLineObjectActivated)
      .Field("ableToClaimFrame", &B::ableToClaimFrame);
  // Each side's fields carry its name: holderClose, holderFar, ...
  auto side = [&type](const std::string& name, Side B::*which, auto member) {
    // Two member pointers pick the field, first the side and then the member in it. They are
    // captured by value because the reader outlives this function's locals, and the codec is
    // chosen from the field's own type.
    type.Custom(name, [which, member](B& c, const engine::Json& v, engine::FieldContext& ctx) {
      auto& field = (c.*which).*member;
      engine::FieldCodec<std::remove_reference_t<decltype(field)>>::Read(v, field, ctx);
    });
  };
  for (const auto& [suffix, which] : {std::pair{"Close", &B::close}, std::pair{"Far", &B::far}}) {
    const std::string s = suffix;
    side("holder" + s, which, &Side::holder);
    side("frameImage" + s, which, &Side::frameImage);
    side("rewardImage" + s, which, &Side::rewardImage);
    side("lockedObject" + s, which, &Side::lockedObject);
    side("claimedObject" + s, which, &Side::claimedObject);
    side("button" + s, which, &Side::button);
    side("data" + s + "HasBeenClaimed", which, &Side::hasBeenClaimed);
  }
}

}  // namespace Skarnvald
