/*
 * Writes a player's stats into a few labels and a health bar, skipping a widget whose handle is
 * empty.
 */
#include "battle_ui/round_hud/battle_ui_player_self_info.h"

#include <string>

#include "battle_ui/players/battle_ui_participant_object.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

void BattleUI_PlayerSelfInfo::Awake() { node()->SetActive(false); }

void BattleUI_PlayerSelfInfo::Setup(BattleUI_Page*) { node()->SetActive(true); }

// A null player leaves the panel as it was.
void BattleUI_PlayerSelfInfo::UpdatePlayerInfo(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return;
  const PlayerStats& stats = player->Stats;
  // Set here and not in Setup, so calling Setup again keeps the name and the maximum. The first
  // health seen counts as full: if it is 80, later values are measured against 80, whatever the
  // player started the match with.
  if (!hasBeenSetup) {
    hasBeenSetup = true;
    if (engine::Label* l = nameLabel.Get()) l->SetText(stats.Name);
    healthMax = stats.Health;
  }
  if (engine::Label* l = armySizeLabel.Get()) l->SetText(std::to_string(stats.MaxBoardUnits));
  if (engine::Label* l = healthLabel.Get()) l->SetText(std::to_string(stats.Health));
  // The bar uses the same Fill helper as the participant objects.
  if (engine::Image* fill = healthFill.Get())
    fill->SetFillAmount(BattleUI_ParticipantObject::Fill(stats.Health, healthMax));
  if (engine::Label* l = goldLabel.Get()) l->SetText(std::to_string(stats.Gold));
}

void BattleUI_PlayerSelfInfo::RegisterComponentType() {
  using C = BattleUI_PlayerSelfInfo;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_PlayerSelfInfo")
      .Field("nameLabel", &C::nameLabel)
      .Field("healthLabel", &C::healthLabel)
      .Field("armySizeLabel", &C::armySizeLabel)
      .Field("goldLabel", &C::goldLabel)
      .Field("healthFill", &C::healthFill);
}

}  // namespace Skarnvald
