/*
 * Fills one captain's panel in a fight and plays its scale animations. UpdatePlayerInfo writes the
 * labels and the bar and then shows the node, which stays hidden from Awake until then.
 * UpdateHealth can be called on its own, but measures against the maximum kept from the last
 * UpdatePlayerInfo. The showcases queue delayed tweens through ScaleTo and put back glow, pivot
 * and hidden nodes in completion callbacks, which hold weak references because the panel may be
 * gone by then.
 */
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"

#include "battle_ui/players/battle_ui_participant_object.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

namespace {
void SetText(const engine::Weak<engine::Label>& l, std::string text) {
  if (engine::Label* label = l.Get()) label->SetText(std::move(text));
}
engine::Node* NodeOf(engine::Component* c) { return c ? c->node() : nullptr; }
// Scales evenly on all axes after a delay in seconds. With no node nothing is started, and done is
// not called either.
void ScaleTo(engine::Node* n, float s, float time, engine::Ease ease, float delay,
             std::function<void()> done = nullptr) {
  if (!n) return;
  auto t = engine::Tweens::Scale(n, {s, s, s}, time).SetEase(ease).SetDelay(delay);
  if (done) t.OnComplete(std::move(done));
}
}  // namespace

void BattleUI_FightingCaptainsStats::Awake() { node()->SetActive(false); }

void BattleUI_FightingCaptainsStats::UpdatePlayerInfo(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return;
  const PlayerStats& stats = player->Stats;
  SetText(playerNameLabel, stats.Name);
  // Set before UpdateHealth below, which needs it for the bar's fill; a player without a captain
  // gets 0.
  healthPointsMax = stats.Captain ? stats.Captain->Health : 0;
  if (engine::Image* fill = healthBarFill.Get()) {
    const std::string& sprite = player->IsSouthTeam ? healthBarGreen : healthBarRed;
    // With no sprite name set for the side, the bar takes a flat placeholder colour instead.
    if (sprite.empty())
      fill->SetColor(player->IsSouthTeam ? BattleUI_ParticipantObject::PLACEHOLDER_GREEN
                                         : BattleUI_ParticipantObject::PLACEHOLDER_RED);
    else
      fill->SetSprite(sprite);
  }
  SetText(maxUnitCountLabel, std::to_string(stats.MaxBoardUnits));
  UpdateHealth(stats.Health);
  SetText(gemAmountLabel, std::to_string(stats.Gold));
  ToggleVisibility(true);
}

void BattleUI_FightingCaptainsStats::UpdateHealth(int health) {
  SetText(playerHealthLabel, std::to_string(health));
  if (engine::Image* fill = healthBarFill.Get())
    fill->SetFillAmount(BattleUI_ParticipantObject::Fill(health, healthPointsMax));
}

void BattleUI_FightingCaptainsStats::ToggleVisibility(bool toggle) { node()->SetActive(toggle); }

// Growing restarts from zero, so the node must be active first. Shrinking switches the node off
// only at the end of its 0.2 seconds, or the animation would not be seen.
void BattleUI_FightingCaptainsStats::Glow(engine::Node* glow, bool toggle) {
  if (!glow) return;
  engine::Weak<engine::Node> g(glow);
  if (toggle) {
    glow->SetActive(true);
    glow->SetLocalScale({0, 0, 0});
    ScaleTo(glow, 1, 0.5f, engine::Ease::InOutBack, 0);
  } else {
    ScaleTo(glow, 0, 0.2f, engine::Ease::InCirc, 0, [g] {
      if (engine::Node* n = g.Get()) n->SetActive(false);
    });
  }
}

void BattleUI_FightingCaptainsStats::FightingCaptainsStatsGlowEffect(bool toggle) { Glow(statsGlow.Get(), toggle); }
void BattleUI_FightingCaptainsStats::FightingCaptainsModelGlowEffect(bool toggle) { Glow(captainGlow.Get(), toggle); }

// Icons double in turn at 0.3, 1.3 and 2.3 seconds, then all shrink together from 3.3 to 3.6, when
// the glow starts to fade. Passing false puts the sizes back at once.
void BattleUI_FightingCaptainsStats::ShowcaseIcons(bool toggle) {
  engine::Node* health = NodeOf(healthIcon.Get());
  engine::Node* unit = NodeOf(unitIcon.Get());
  engine::Node* gem = NodeOf(gemIcon.Get());
  if (!toggle) {
    for (engine::Node* n : {health, unit, gem})
      if (n) n->SetLocalScale({1, 1, 1});
    FightingCaptainsStatsGlowEffect(false);
    return;
  }
  FightingCaptainsStatsGlowEffect(true);
  constexpr float kStart = 0.3f;
  // ShowcaseArmySize moves this pivot to the right edge; here the icon should grow from its
  // middle.
  if (engine::RectTransform* r = unitIcon.Get()) r->pivot = {0.5f, 0.5f};
  ScaleTo(health, 2, 0.5f, engine::Ease::OutBack, kStart);
  ScaleTo(unit, 2, 0.5f, engine::Ease::OutBack, kStart + 1);
  ScaleTo(gem, 2, 0.5f, engine::Ease::OutBack, kStart + 2);
  ScaleTo(health, 1, 0.3f, engine::Ease::InCubic, kStart + 3);
  ScaleTo(unit, 1, 0.3f, engine::Ease::InCubic, kStart + 3);
  engine::Weak<BattleUI_FightingCaptainsStats> self(this);
  // The three icons shrink over the same time, so one callback, on the gem, is enough to end the
  // glow.
  ScaleTo(gem, 1, 0.3f, engine::Ease::InCubic, kStart + 3, [self] {
    if (auto* s = self.Get()) s->FightingCaptainsStatsGlowEffect(false);
  });
}

// Enlarges the unit icon and its count fourfold from 0.5 to 1 second, holds them until 4 and has
// them back by 4.2, with the health and gem parts hidden meanwhile.
void BattleUI_FightingCaptainsStats::ShowcaseArmySize() {
  FightingCaptainsStatsGlowEffect(true);
  engine::Node* hidden[] = {NodeOf(playerHealthLabel.Get()), NodeOf(gemAmountLabel.Get()), NodeOf(gemIcon.Get()),
                            NodeOf(healthIcon.Get())};
  for (engine::Node* n : hidden)
    if (n) n->SetActive(false);
  engine::RectTransform* unitRect = unitIcon.Get();
  // Pivoting on the right edge makes the icon grow to the left, away from that edge. The centre
  // pivot returns only once the scale is 1 again.
  if (unitRect) unitRect->pivot = {1, 0.5f};
  engine::Weak<engine::RectTransform> unit(unitRect);
  ScaleTo(NodeOf(unitRect), 4, 0.5f, engine::Ease::OutQuad, 0.5f);
  ScaleTo(NodeOf(unitRect), 1, 0.2f, engine::Ease::InCubic, 4.0f, [unit] {
    if (engine::RectTransform* r = unit.Get()) r->pivot = {0.5f, 0.5f};
  });
  engine::Node* text = NodeOf(maxUnitCountLabel.Get());
  engine::Weak<BattleUI_FightingCaptainsStats> self(this);
  ScaleTo(text, 4, 0.5f, engine::Ease::OutQuad, 0.5f);
  ScaleTo(text, 1, 0.2f, engine::Ease::InCubic, 4.0f, [self] {
    auto* s = self.Get();
    if (!s) return;
    s->FightingCaptainsStatsGlowEffect(false);
    // The nodes are looked up afresh from the weak panel, because the pointers gathered above may
    // be stale after four seconds.
    for (engine::Node* n : {NodeOf(s->playerHealthLabel.Get()), NodeOf(s->gemAmountLabel.Get()),
                            NodeOf(s->gemIcon.Get()), NodeOf(s->healthIcon.Get())})
      if (n) n->SetActive(true);
  });
}

void BattleUI_FightingCaptainsStats::RegisterComponentType() {
  using C = BattleUI_FightingCaptainsStats;
  // The maximum health is not registered, since each player update sets it.
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_FightingCaptainsStats")
      .Field("playerNameLabel", &C::playerNameLabel)
      .Field("playerHealthLabel", &C::playerHealthLabel)
      .Field("maxUnitCountLabel", &C::maxUnitCountLabel)
      .Field("gemAmountLabel", &C::gemAmountLabel)
      .Field("healthIcon", &C::healthIcon)
      .Field("gemIcon", &C::gemIcon)
      .Field("unitIcon", &C::unitIcon)
      .Field("healthBarFill", &C::healthBarFill)
      .Field("healthBarGreen", &C::healthBarGreen)
      .Field("healthBarRed", &C::healthBarRed)
      .Field("statsGlow", &C::statsGlow)
      .Field("captainGlow", &C::captainGlow);
}

}  // namespace Skarnvald
