/*
 * Spawns one entry per known player in the picking order and moves the turn highlight along the
 * resulting row. SpawnInPickingOrder clones a template and fills each copy through Setup, which
 * has to come first because it stores the player whose ID SwitchTurn compares later. SwitchTurn
 * drives TurnIndicator on each live entry, which combines a scale tween with the colour fade of
 * ToggleGreyMode. The red channel of the captain image doubles as the state of that fade. Tween
 * callbacks hold weak handles, since an entry can be destroyed while an animation is pending.
 */
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"

#include <algorithm>
#include <string>

#include "app/configs/captain_picture_config.h"
#include "app/startup/manager_wiring.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

using engine::Ease;
using engine::Tweens;

void BattleUI_IntermissionPlayerObject::Setup(const std::shared_ptr<BattlePlayer>& playerData, int pickNumber) {
  // Stored before the null check, so an entry set up without a player can never match an ID in
  // SwitchTurn.
  dataPlayer = playerData;
  if (!playerData) return;
  const PlayerStats& stats = playerData->Stats;
  ExtensionMethods::Setup(playerNameHeader.Get(), stats.Name);
  ExtensionMethods::Setup(healthLabel.Get(), std::to_string(stats.Health));
  ExtensionMethods::Setup(unitsLabel.Get(), std::to_string(stats.MaxBoardUnits));
  ExtensionMethods::Setup(gemLabel.Get(), std::to_string(stats.Gold));
  ToggleGreyMode(false);
  ExtensionMethods::Setup(pickHeader.Get(), std::to_string(pickNumber) + ". PICK");
  if (const CaptainPictureConfig* pictures = ManagerWiring::CaptainPictures())
    if (engine::Image* image = captainImage.Get())
      image->SetSprite(pictures->GetCaptainIcon(stats.Captain ? stats.Captain->Type : Captain::CaptainType::NONE));
}

// Overshoots to 1.7, then settles at 1.3, the same resting scale that TurnIndicator(false) returns
// to.
void BattleUI_IntermissionPlayerObject::AppearAnimation(float delay) {
  engine::Weak<BattleUI_IntermissionPlayerObject> self(this);
  Tweens::Scale(node(), {1.7f, 1.7f, 1.7f}, 0.4f).SetEase(Ease::OutBack).SetDelay(delay).OnComplete([self] {
    if (auto* p = self.Get()) Tweens::Scale(p->node(), {1.3f, 1.3f, 1.3f}, 0.2f).SetEase(Ease::InQuint);
  });
}

// Gaining the turn starts the colour fade and the growth together; losing it shrinks the entry
// first and fades the colour only once the shrink has completed.
void BattleUI_IntermissionPlayerObject::TurnIndicator(bool indicatorStatus) {
  if (engine::Node* turn = myTurnImage.Get()) turn->SetActive(indicatorStatus);
  if (indicatorStatus) {
    ToggleGreyMode(true);
    Tweens::Scale(node(), {1.6f, 1.6f, 1.6f}, 0.4f).SetEase(Ease::InOutBack);
    return;
  }
  engine::Weak<BattleUI_IntermissionPlayerObject> self(this);
  Tweens::Scale(node(), {1.3f, 1.3f, 1.3f}, 0.2f).SetEase(Ease::InQuint).OnComplete([self] {
    if (auto* p = self.Get()) p->ToggleGreyMode(false);
  });
}

void BattleUI_IntermissionPlayerObject::Colour(engine::Color c) {
  for (auto* image : {captainImage.Get(), healthIcon.Get(), gemIcon.Get(), unitIcon.Get()})
    if (image) image->SetColor(c);
}

// Despite the name, true fades the images to full white and false fades them to the greyed look.
// Only red is animated; green, blue and alpha come from greyedOutColor on the way back. Red
// already at the target value (1 for true, 0 for false) means there is nothing to do, which keeps
// repeated calls from restarting the fade.
void BattleUI_IntermissionPlayerObject::ToggleGreyMode(bool greyStatus) {
  engine::Image* captain = captainImage.Get();
  if (!captain || captain->color().r == (greyStatus ? 1.0f : 0.0f)) return;
  engine::Weak<BattleUI_IntermissionPlayerObject> self(this);
  if (greyStatus) {
    Tweens::Value(this, 0, 1, 0.3f).OnUpdate([self](float v) {
      if (auto* p = self.Get()) p->Colour({v, 1, 1, 1});
    });
  } else {
    Tweens::Value(this, 1, 0, 0.3f).OnUpdate([self](float v) {
      if (auto* p = self.Get()) p->Colour({v, p->greyedOutColor.g, p->greyedOutColor.b, p->greyedOutColor.a});
    });
  }
}

BattleUI_IntermissionPlayerObject::Entries BattleUI_IntermissionPlayerObject::SpawnInPickingOrder(
    std::vector<std::shared_ptr<BattlePlayer>>& players, const std::vector<std::string>& order,
    const BattleUI_IntermissionPlayerObject* entryTemplate, engine::Node* holder, engine::Vector2 spacing) {
  // Players missing from the order get -1, so they sort to the front and are skipped when entries
  // are made. The stable sort keeps their relative order.
  auto position = [&order](const std::shared_ptr<BattlePlayer>& p) {
    auto it = std::find(order.begin(), order.end(), p->Stats.ID);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  };
  std::stable_sort(players.begin(), players.end(),
                   [&](const auto& a, const auto& b) { return position(a) < position(b); });
  Entries entries;
  if (!entryTemplate || !holder) return entries;
  // Counts entries made, not places in the order: with order p2, x, u-42 and no player x, u-42 is
  // numbered 2.
  int pick = 0;
  for (const auto& player : players) {
    if (position(player) < 0) continue;
    engine::Node* copy = engine::Node::Instantiate(*entryTemplate->node(), holder);
    copy->SetActive(true);
    auto* entry = copy->GetComponent<BattleUI_IntermissionPlayerObject>();
    entry->Setup(player, ++pick);
    entries.emplace_back(entry);
  }
  // Offsets are symmetric about the holder's centre: two entries give a middle of 0.5, so a
  // spacing of 300 puts them at -150 and 150. With no entries the value is meaningless, but the
  // loop that uses it does not run.
  const float middle = 0.5f * static_cast<float>(entries.size() - 1);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (auto* rect = entries[i].Get()->node()->GetComponent<engine::RectTransform>())
      rect->anchoredPosition = spacing * (static_cast<float>(i) - middle);
  return entries;
}

std::shared_ptr<BattlePlayer> BattleUI_IntermissionPlayerObject::SwitchTurn(const Entries& entries,
                                                                            const std::string& playerID) {
  // Stays null when no live entry has the ID; the highlight is then taken off all of them.
  std::shared_ptr<BattlePlayer> picking;
  for (const auto& e : entries) {
    BattleUI_IntermissionPlayerObject* entry = e.Get();
    if (!entry) continue;
    const bool turn = entry->dataPlayer && entry->dataPlayer->Stats.ID == playerID;
    entry->TurnIndicator(turn);
    if (turn) picking = entry->dataPlayer;
  }
  return picking;
}

// Redirects the copied handles from the template's children to the clone's own, so that Setup on a
// copy does not write into the template.
void BattleUI_IntermissionPlayerObject::OnCloned(const engine::CloneMap& map) {
  for (auto* label : {&pickHeader, &playerNameHeader, &healthLabel, &unitsLabel, &gemLabel}) *label = map.Remap(*label);
  for (auto* image : {&captainImage, &healthIcon, &gemIcon, &unitIcon}) *image = map.Remap(*image);
  statusHolder = map.Remap(statusHolder);
  myTurnImage = map.Remap(myTurnImage);
}

void BattleUI_IntermissionPlayerObject::RegisterComponentType() {
  using P = BattleUI_IntermissionPlayerObject;
  engine::ComponentRegistry::Instance()
      .Register<P>("BattleUI_IntermissionPlayerObject")
      .Field("pickHeader", &P::pickHeader)
      .Field("playerNameHeader", &P::playerNameHeader)
      .Field("healthLabel", &P::healthLabel)
      .Field("unitsLabel", &P::unitsLabel)
      .Field("gemLabel", &P::gemLabel)
      .Field("captainImage", &P::captainImage)
      .Field("healthIcon", &P::healthIcon)
      .Field("gemIcon", &P::gemIcon)
      .Field("unitIcon", &P::unitIcon)
      .Field("statusHolder", &P::statusHolder)
      .Field("greyedOutColor", &P::greyedOutColor)
      .Field("myTurnImage", &P::myTurnImage);
}

}  // namespace Skarnvald
