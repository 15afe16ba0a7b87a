/*
 * Binds one player to the widgets of its row and writes each stats update into them. Setup comes
 * first: it stores the player and the tap handler and leaves the button off until SetInteractable
 * turns it on. The first UpdateParticipant with health above 0 also fixes healthPointsMax, the
 * divisor for the bar. HealthGainEffect animates the same bar and number, so it needs that
 * divisor. Widgets are weak handles, and a missing one is skipped.
 */
#include "battle_ui/players/battle_ui_participant_object.h"

#include "app/configs/captain_picture_config.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/round_hud/whole_number_text.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

namespace {
void Show(const engine::Weak<engine::Node>& n, bool on) {
  if (engine::Node* node = n.Get()) node->SetActive(on);
}
void SetText(const engine::Weak<engine::Label>& l, std::string text) {
  if (engine::Label* label = l.Get()) label->SetText(std::move(text));
}
}  // namespace

// The ratio is not clamped here: with a first health of 75, 50 gives about 0.67 and 90 gives 1.2.
float BattleUI_ParticipantObject::Fill(int health, int healthMax) {
  return healthMax > 0 ? float(health) / float(healthMax) : 0.0f;
}

void BattleUI_ParticipantObject::Setup(const std::shared_ptr<Skarnvald::BattlePlayer>& player,
                                       BattleUI_ParticipantsController* controller) {
  BattlePlayer = player;
  engine::Weak<BattleUI_ParticipantObject> self(this);
  engine::Weak<BattleUI_ParticipantsController> panel(controller);
  if (ButtonClickBehaviour* button = buttonClickBehaviour.Get()) {
    button->OnButtonClick = [self, panel] {
      BattleUI_ParticipantObject* row = self.Get();
      if (!row) return;
      // Read at the tap, so the handler may be assigned after Setup, and copied so that it
      // outlives a change of the field during the call. It runs before the visibility pass, which
      // then sees the focus it left.
      if (auto clicked = row->OnParticipantClicked) clicked(row->BattlePlayer);
      if (BattleUI_ParticipantsController* p = panel.Get()) p->UpdateParticipantVisibility();
    };
    button->isInteractable(false);
  }
  Show(healthbarGlow, false);
  Show(defeatedObject, false);
}

void BattleUI_ParticipantObject::SetInteractable(bool on) {
  if (ButtonClickBehaviour* button = buttonClickBehaviour.Get()) button->isInteractable(on);
}

void BattleUI_ParticipantObject::UpdateParticipant(const std::shared_ptr<Skarnvald::BattlePlayer>& playerInfo,
                                                   bool isPlayer) {
  if (!playerInfo) return;
  BattlePlayer = playerInfo;
  const PlayerStats& stats = playerInfo->Stats;
  // Returns before the once-only block, so a participant already out at its first update gets no
  // name or icon and hasInfoBeenSet stays false.
  if (stats.Health <= 0) {
    Show(defeatedObject, true);
    if (engine::Image* icon = captainImage.Get()) icon->node()->SetActive(false);
    UpdateHealth(0);
    if (engine::Image* bg = healthBarBackground.Get()) bg->node()->SetActive(false);
    Show(statHolder, false);
    return;
  }
  UpdateHealth(stats.Health);
  UpdateAmountOfUnits(stats.MaxBoardUnits);
  SetText(gemAmountLabel, std::to_string(stats.Gold));
  if (engine::Image* fill = healthBarFill.Get()) {
    const std::string& sprite = isPlayer ? healthBarGreen : healthBarRed;
    // Without art the two fills differ by colour alone.
    if (sprite.empty())
      fill->SetColor(isPlayer ? PLACEHOLDER_GREEN : PLACEHOLDER_RED);
    else
      fill->SetSprite(sprite);
  }
  // The UpdateHealth above ran with healthPointsMax still 0, so the bar is empty here. With a
  // first health of 75 the divisor becomes 75 and the repeated call fills the bar to 1.
  if (!hasInfoBeenSet) {
    SetText(playerNameLabel, stats.Name);
    ChangeVisuals(stats.Captain.get());
    healthPointsMax = stats.Health;
    UpdateHealth(stats.Health);
  }
}

void BattleUI_ParticipantObject::UpdateHealth(int health) {
  SetText(healthPointsLabel, std::to_string(health));
  if (engine::Image* fill = healthBarFill.Get()) fill->SetFillAmount(Fill(health, healthPointsMax));
}

void BattleUI_ParticipantObject::UpdateAmountOfUnits(int amount) { SetText(amountOfUnits, std::to_string(amount)); }

void BattleUI_ParticipantObject::ChangeVisuals(const Captain* captain) {
  if (engine::Image* icon = captainImage.Get()) {
    const CaptainPictureConfig* pictures = ManagerWiring::CaptainPictures();
    if (pictures && captain) icon->SetSprite(pictures->GetCaptainIcon(captain->Type));
  }
  // Set even without pictures or a captain, so UpdateParticipant does not try the icon again. A
  // call before the first update would make that update skip the name and healthPointsMax.
  hasInfoBeenSet = true;
}

// Runs from the given starting health to the player's current Stats.Health, which must already
// include the gain. With 60 at the start, 70 now and a maximum of 75, the bar goes from 0.8 to
// about 0.93.
void BattleUI_ParticipantObject::HealthGainEffect(int, int playerHealthAtStart) {
  if (!BattlePlayer) return;
  // A tween still running from an earlier gain would overwrite the start values set next.
  engine::Tweens::Cancel(fillTween_);
  engine::Tweens::Cancel(numberTween_);
  UpdateHealth(playerHealthAtStart);
  Show(healthbarGlow, true);
  const int target = BattlePlayer->Stats.Health;
  engine::Weak<BattleUI_ParticipantObject> self(this);
  // Read after UpdateHealth, so this is the fill for the starting health.
  const float from = healthBarFill.Get() ? healthBarFill.Get()->fillAmount() : 0.0f;
  fillTween_ = engine::Tweens::Value(this, from, Fill(target, healthPointsMax), 0.8f)
                   .OnUpdate([self](float v) {
                     if (auto* row = self.Get())
                       if (engine::Image* fill = row->healthBarFill.Get()) fill->SetFillAmount(v);
                   })
                   .OnComplete([self] {
                     if (auto* row = self.Get()) Show(row->healthbarGlow, false);
                   })
                   .id();
  numberTween_ = engine::Tweens::Value(this, float(playerHealthAtStart), float(target), 0.8f)
                     .OnUpdate([self](float v) {
                       if (auto* row = self.Get()) SetText(row->healthPointsLabel, WholeNumberText(v));
                     })
                     .id();
}

void BattleUI_ParticipantObject::OnDestroy() {
  engine::Tweens::Cancel(fillTween_);
  engine::Tweens::Cancel(numberTween_);
}

void BattleUI_ParticipantObject::RegisterComponentType() {
  using C = BattleUI_ParticipantObject;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_ParticipantObject")
      .Field("buttonClickBehaviour", &C::buttonClickBehaviour)
      .Field("playerNameLabel", &C::playerNameLabel)
      .Field("captainImage", &C::captainImage)
      .Field("canvasGroup", &C::canvasGroup)
      .Field("amountOfUnits", &C::amountOfUnits)
      .Field("healthBarFill", &C::healthBarFill)
      .Field("healthBarBackground", &C::healthBarBackground)
      .Field("healthPointsLabel", &C::healthPointsLabel)
      .Field("gemAmountLabel", &C::gemAmountLabel)
      .Field("statHolder", &C::statHolder)
      .Field("healthBarRed", &C::healthBarRed)
      .Field("healthBarGreen", &C::healthBarGreen)
      .Field("defeatedObject", &C::defeatedObject)
      .Field("healthbarGlow", &C::healthbarGlow);
}

}  // namespace Skarnvald
