/*
 * Runs one bonus round from the deal to the close, driven by calls that follow the server's
 * events. Setup deals the options and spawns the player row, then NextPlayersTurn and
 * PickedByPlayers alternate for each picker, and Clear ends the round after a delay.
 * NextPlayersTurn records who is picking, and both ClaimCard and PickedByPlayers rely on that
 * record. The player's own pick is remembered until the close, when ApplyOwnPick plays its gain on
 * the battle page.
 */
#include "battle_ui/intermission/intermission_modal.h"

#include <cmath>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "battle/battle_connection.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/battle_ui_intermission_player_object.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/i_board_unit_counter.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

using OptionType = IntermissionData::OptionType;

void Intermission_Modal::Setup(const IntermissionData& data, const BattleInfo& battleInfo,
                               const std::string& playerSelfID, BattleUI_Page* mainPageRef) {
  if (data.Options) listOfOptions.insert(listOfOptions.end(), data.Options->begin(), data.Options->end());
  if (battleInfo.Players)
    for (const auto& [id, player] : *battleInfo.Players)
      if (player) listOfPlayers.push_back(player);
  PlayerSelfIdHolder = playerSelfID;
  ExtensionMethods::Setup(mainHeader.Get(), HEADER_BONUS_ROUND);
  mainPage = mainPageRef;
  // Taken at the opening, because ApplyOwnPick hands it to the health gain effect as the starting
  // value once the round is over.
  if (mainPageRef && mainPageRef->PlayerSelf) playerHealthAtStart = mainPageRef->PlayerSelf->Stats.Health;

  // Card slots are reused from round to round, so each is put back to its hidden, zero-size,
  // tilted start before options are assigned.
  for (const auto& slot : listOfCards) {
    BattleUI_IntermissionCardObject* card = slot.Get();
    if (!card) continue;
    card->node()->SetActive(false);
    card->node()->SetLocalScale({0, 0, 0});
    card->SetEulerAngles({65, 0, 45});
  }
  const std::vector<IntermissionData::Option> options = data.Options.value_or(std::vector<IntermissionData::Option>{});
  if (options.size() > listOfCards.size())
    engine::Log::Error("Intermission_Modal | " + std::to_string(options.size()) + " bonus options for " +
                       std::to_string(listOfCards.size()) + " card slots: the extra options are not shown");
  for (std::size_t i = 0; i < options.size() && i < listOfCards.size(); ++i)
    if (BattleUI_IntermissionCardObject* card = listOfCards[i].Get()) card->Setup(options[i], this);

  // Picking order; players outside it get no entry.
  listOfSpawnedPlayers = BattleUI_IntermissionPlayerObject::SpawnInPickingOrder(
      listOfPlayers, data.PlayerOrder.value_or(std::vector<std::string>{}), playerEntryTemplate.Get(),
      participantHolder.Get(), participantSpacing);

  node()->SetActive(true);
  // Cards start 0.15 s apart, so the fourth begins 0.45 s after the first. The flip below repeats
  // the same stagger from the two-second mark.
  for (std::size_t i = 0; i < listOfCards.size(); ++i)
    if (BattleUI_IntermissionCardObject* card = listOfCards[i].Get()) card->IntroAnimation(0.15f * float(i));
  engine::Weak<Intermission_Modal> self(this);
  engine::Tweens::DelayedCall(this, 2.0f, [self] {
    Intermission_Modal* m = self.Get();
    if (!m) return;
    for (std::size_t i = 0; i < m->listOfCards.size(); ++i)
      if (BattleUI_IntermissionCardObject* card = m->listOfCards[i].Get()) card->FlipCard(0.15f * float(i));
  });
  for (std::size_t i = 0; i < listOfSpawnedPlayers.size(); ++i)
    if (auto* entry = listOfSpawnedPlayers[i].Get()) entry->AppearAnimation(0.1f * float(i));
}

void Intermission_Modal::NextPlayersTurn(const IntermissionData& data) {
  // Set before the entry lookup, so ClaimCard judges the turn correctly even if the active player
  // has no entry in the row.
  CurrentPickingPlayer = data.LatestActivePlayerID;
  std::shared_ptr<BattlePlayer> picking =
      BattleUI_IntermissionPlayerObject::SwitchTurn(listOfSpawnedPlayers, CurrentPickingPlayer);
  // Without a matching entry the header, the countdown and currentPlayerData keep their previous
  // values.
  if (!picking) return;
  currentPlayerData = picking;
  ExtensionMethods::Setup(mainHeader.Get(), picking->Stats.Name + HEADER_IS_PICKING);
  // A bot's turn is announced in the header but starts no countdown.
  if (picking->Stats.IsBot) return;
  const ConnectionSettings* settings = BattleManager::ConnectionSettings();
  const int pickTime = settings ? settings->timerSettings.catchupPick : ConnectionSettings::Timers{}.catchupPick;
  // The setting is in milliseconds and the integer division drops any fraction: 3500 gives a
  // countdown of 3 seconds.
  ActivateTimer(static_cast<float>(pickTime / 1000));
}

void Intermission_Modal::ActivateTimer(float time) {
  timer = time;
  timerIsActive = true;
}

void Intermission_Modal::StopTimer() {
  timerIsActive = false;
  ExtensionMethods::Setup(countdownLabel.Get(), "");
}

// The countdown is display only: running out sends no pick and does not block ClaimCard. From 3
// seconds the label shows 3 down to 2.5, 2 down to 1.5, then 1 until TIMER_END.
void Intermission_Modal::Update() {
  if (!timerIsActive) return;
  timer -= engine::Time::deltaTime();
  // "n0": the nearest whole number, halves away from zero.
  ExtensionMethods::Setup(countdownLabel.Get(), std::to_string(std::lround(timer)));
  // Stopping blanks the label written just above, and since the limit lies above 0.5, the
  // countdown is never left standing at 0.
  if (timer <= TIMER_END) StopTimer();
}

void Intermission_Modal::ClaimCard(const std::string& optionID) {
  if (CurrentPickingPlayer != PlayerSelfIdHolder || HasClaimedCard) return;
  if (auto* connection = BattleManager::BattleConnection()) connection->PickIntermissionBonus(optionID);
  // Set on the click rather than on the server's answer, so a second press made before the reply
  // arrives sends nothing.
  HasClaimedCard = true;
}

// The picker is taken from the latest NextPlayersTurn, not from the message, so that call has to
// come first. The timer stops even when the message carries no option.
void Intermission_Modal::PickedByPlayers(const IntermissionData& data) {
  StopTimer();
  if (!data.LatestPickedOption) return;
  const IntermissionData::Option& picked = *data.LatestPickedOption;
  if (currentPlayerData)
    for (const auto& c : listOfCards)
      if (BattleUI_IntermissionCardObject* card = c.Get(); card && card->optionID == picked.ID)
        card->SetPlayerChosen(*currentPlayerData, picked, picked.WasRandom);
  BattleUI_Page* page = mainPage.Get();
  // Keeps a copy only when the picker is the page's own player, since other players' picks have no
  // gain to play here.
  if (page && page->PlayerSelf && currentPlayerData && currentPlayerData->Stats.ID == page->PlayerSelf->Stats.ID)
    currentPlayedPick = picked;
}

// Highlights go at once, while entries and cards stay visible for END_DELAY so the last pick can
// be seen. The weak handle covers the dialog being destroyed during that wait.
void Intermission_Modal::Clear() {
  for (const auto& e : listOfSpawnedPlayers)
    if (auto* entry = e.Get()) entry->TurnIndicator(false);
  engine::Weak<Intermission_Modal> self(this);
  engine::Tweens::DelayedCall(this, END_DELAY, [self] {
    Intermission_Modal* m = self.Get();
    if (!m) return;
    // Nodes are destroyed before the list is cleared, because the list holds the handles needed to
    // reach them.
    for (const auto& e : m->listOfSpawnedPlayers)
      if (auto* entry = e.Get()) engine::Destroy(entry->node());
    m->ApplyOwnPick();
    // Resets for the next round: a claim left set would refuse its pick, and since Setup appends
    // to listOfPlayers, leftover players would get a second entry each.
    m->HasClaimedCard = false;
    m->listOfSpawnedPlayers.clear();
    m->listOfPlayers.clear();
    ModalManager* modals = GUIManager::Modal();
    if (modals && modals->CurrentModal() == m) modals->Hide(false);
  });
}

// Plays effects only for gold, health and army size; other option types close without one. Nothing
// happens when the player made no pick or the page is gone.
void Intermission_Modal::ApplyOwnPick() {
  BattleUI_Page* page = mainPage.Get();
  if (!currentPlayedPick || !page) return;
  switch (currentPlayedPick->Type) {
    case IntermissionData::OptionType::GOLD:
      if (BattleUI_ShopButton* button = page->shopButtonController.Get())
        if (BattleUI_CoinPriceIcon* gems = button->gemCount.Get()) gems->GemGainEffectActivate(currentPlayedPick->Gold);
      break;
    case IntermissionData::OptionType::HEALTH:
      if (BattleUI_ParticipantsController* panel = page->participantController.Get())
        panel->FindAndActivateHealthGain(PlayerSelfIdHolder, currentPlayedPick->Health, playerHealthAtStart);
      break;
    case IntermissionData::OptionType::ARMY_SIZE_UPGRADE: {
      // The counter the battlefield holds, the page's when the battlefield has none.
      BattlefieldController* battlefield = CurrentBattlefieldController();
      if (IBoardUnitCounter* counter = battlefield ? battlefield->boardUnitCounterController : nullptr)
        counter->GainEffect();
      else if (BattleUI_BoardUnitCounter* own = page->boardUnitCounter.Get())
        own->GainEffect();
      break;
    }
    default: break;
  }
}

// Registers the references and spacing that come with the template; the round's state is left out
// because Setup and the later events fill it.
void Intermission_Modal::RegisterComponentType() {
  using M = Intermission_Modal;
  Modal::RegisterModalType<M>("Intermission_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<M>("Intermission_Modal", "Intermission_Modal")
      .Field("countdownLabel", &M::countdownLabel)
      .Field("countdownHolder", &M::countdownHolder)
      .Field("mainHeader", &M::mainHeader)
      .Field("cardHolder", &M::cardHolder)
      .Field("participantHolder", &M::participantHolder)
      .Field("playerEntryTemplate", &M::playerEntryTemplate)
      .Field("listOfCards", &M::listOfCards)
      .Field("participantSpacing", &M::participantSpacing);
}

}  // namespace Skarnvald
