/*
 * Builds the rows on the first accepted players update, then passes each update to the rows whose
 * player has the same Stats.ID. Rows are held as weak handles, and the loops over them go through
 * Rows(), which drops those gone or being destroyed. InitiateCombatMode and EndCombatMode switch
 * isInCombat, without which UpdateParticipantVisibility changes no row. Changes to which rows
 * show, or in what order, are followed by LayoutOnce, because the layout group is switched off
 * between arrangements.
 */
#include "battle_ui/players/battle_ui_participants_controller.h"

#include <algorithm>

#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_participant_object.h"
#include "battlefield/battle_board.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "game/model/battle_player.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {
// The captain is copied into an object of its own, so changes to this participant do not reach the
// army manager's entry.
std::shared_ptr<BattlePlayer> MadeUpParticipant(const char* name, const char* id, Captain::CaptainType captain) {
  auto p = std::make_shared<BattlePlayer>();
  p->Stats.Name = name;
  p->Stats.ID = id;
  p->Stats.Health = 75;
  p->Stats.Gold = 10;
  p->Stats.MaxBoardUnits = 3;
  if (ArmyManager* army = ArmyManager::Instance())
    if (auto c = army->GetCaptainFromType(captain)) p->Stats.Captain = std::make_shared<Captain>(*c);
  return p;
}
}  // namespace

// Returns a new vector, so a caller can loop over it while instantiatedParticipants changes. The
// IsDestroying check leaves out rows whose destruction has begun but whose handle still resolves.
std::vector<BattleUI_ParticipantObject*> BattleUI_ParticipantsController::Rows() const {
  std::vector<BattleUI_ParticipantObject*> rows;
  for (const auto& w : instantiatedParticipants)
    if (BattleUI_ParticipantObject* r = w.Get(); r && !r->node()->IsDestroying()) rows.push_back(r);
  return rows;
}

void BattleUI_ParticipantsController::SetupAndUpdateParticipants(BattleInfo::PlayerMap& players,
                                                                 const std::string& playerSelfID,
                                                                 BattleUI_Page* mainRef) {
  // An empty optional means not decided yet: the battle type is asked once and the answer kept.
  // While it is true nothing is created, so the first call after the block is lifted does the
  // set-up.
  if (!TutorialBlock) TutorialBlock = BattleManager::IsTutorialBattle();
  if (*TutorialBlock) return;
  if (!hasBeenInitialized) {
    // Set before the rows are made, so a row that fails is not tried again. The page and own ID of
    // this first call are kept; later calls' values are ignored.
    hasBeenInitialized = true;
    mainPage = engine::Weak<BattleUI_Page>(mainRef);
    playerSelfIDHolder = playerSelfID;
    const bool tutorial = BattleManager::IsTutorialBattle();
    // Still true in a tutorial whose block has been lifted. The entries go into the caller's map,
    // and try_emplace keeps one already there. Rows are matched by Stats.ID, here "80" and "10",
    // not by the map keys.
    if (tutorial) {
      players.try_emplace("fake001", MadeUpParticipant("Wreckmonger", "80", Captain::CaptainType::ELOWICK));
      players.try_emplace("fake002", MadeUpParticipant("Duskhowl", "10", Captain::CaptainType::GNASHCROWN));
    }
    engine::Node* holder = participantHolder.Get() ? participantHolder.Get() : node();
    for (const auto& [id, player] : players) {
      engine::Node* made = participantTemplate ? participantTemplate.Instantiate(holder) : nullptr;
      auto* row = made ? made->GetComponent<BattleUI_ParticipantObject>() : nullptr;
      if (!row) {
        engine::Log::Error("BattleUI_ParticipantsController | no row template with a BattleUI_ParticipantObject: " +
                           std::string("the player is not listed"));
        // Removes the instance that lacks the row component; the remaining players still get their
        // rows.
        if (made) engine::Destroy(made);
        continue;
      }
      row->Setup(player, this);
      // The handlers the engine's action holds when it is raised (the battlefield's).
      row->OnParticipantClicked = [](const std::shared_ptr<BattlePlayer>& p) {
        if (BattleEngine* engine = BattleManager::Engine()) engine->OnAction_ParticipantClicked.Invoke(p);
      };
      instantiatedParticipants.emplace_back(row);
      // Invisible until RollingEntryAnimation fades the row in, one second later; updates fill it
      // meanwhile.
      if (engine::CanvasGroup* g = row->canvasGroup.Get()) g->SetAlpha(0);
    }
    engine::Weak<BattleUI_ParticipantsController> self(this);
    engine::Tweens::DelayedCall(this, 1.0f, [self, tutorial] {
      if (auto* c = self.Get()) tutorial ? c->ShowcaseParticipants() : c->RollingEntryAnimation();
    });
  }
  for (const auto& [id, player] : players) {
    if (!player) continue;
    for (BattleUI_ParticipantObject* row : Rows())
      if (row->BattlePlayer && row->BattlePlayer->Stats.ID == player->Stats.ID)
        row->UpdateParticipant(player, player->Stats.ID == playerSelfIDHolder);
  }
  LayoutOnce();
}

// Hides each row whose board is in focus and hands its player to the fighting captains, so a
// focused fight with two listed players calls Setup twice. Rows with no board or a dead player
// keep their current state.
void BattleUI_ParticipantsController::UpdateParticipantVisibility() {
  LayoutOnce();
  for (BattleUI_ParticipantObject* row : Rows()) {
    const std::shared_ptr<BattlePlayer>& player = row->BattlePlayer;
    if (!player || !player->CurrentBattleBoard || !player->IsAlive() || playerSelfIDHolder.empty() ||
        !hasBeenInitialized || !isInCombat)
      continue;
    if (player->CurrentBattleBoard->IsBoardShownInFocus) {
      row->node()->SetActive(false);
      if (BattleUI_Page* page = mainPage.Get())
        if (auto* captains = page->fightingCaptainsController.Get()) captains->Setup(player);
    } else {
      row->node()->SetActive(true);
    }
  }
  LayoutOnce();
}

void BattleUI_ParticipantsController::InitiateCombatMode() {
  if (engine::Node* swords = swordIconHolder.Get()) swords->SetActive(true);
  // Must be set before the visibility pass, which otherwise skips each row.
  isInCombat = true;
  UpdateParticipantVisibility();
  // A player without a board has no fight to show, so that row stays untappable.
  for (BattleUI_ParticipantObject* row : Rows())
    if (row->BattlePlayer && row->BattlePlayer->CurrentBattleBoard) row->SetInteractable(true);
  LayoutOnce();
}

void BattleUI_ParticipantsController::EndCombatMode() {
  isInCombat = false;
  if (BattleUI_Page* page = mainPage.Get())
    if (auto* captains = page->fightingCaptainsController.Get()) captains->ClearData();
  if (engine::Node* swords = swordIconHolder.Get()) swords->SetActive(false);
  std::vector<BattleUI_ParticipantObject*> rows = Rows();
  auto health = [](const BattleUI_ParticipantObject* r) { return r->BattlePlayer ? r->BattlePlayer->Stats.Health : 0; };
  // Rows() gives creation order and the sort is stable, so ties keep that order whatever the last
  // round showed: health 40, 75, 40 puts the second row first, then the first, then the third. A
  // row without a player counts as 0.
  std::stable_sort(
      rows.begin(), rows.end(),
      [&](const BattleUI_ParticipantObject* a, const BattleUI_ParticipantObject* b) { return health(a) > health(b); });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i]->node()->SetSiblingIndex(int(i));
    rows[i]->SetInteractable(false);
    rows[i]->node()->SetActive(true);
  }
  LayoutOnce();
}

void BattleUI_ParticipantsController::RollingEntryAnimation() {
  const std::vector<BattleUI_ParticipantObject*> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each row starts 0.1 s after the one before: the fourth waits 0.3 s and reaches full size at
    // 0.7 s.
    const float delay = float(i) * 0.1f;
    if (engine::CanvasGroup* g = rows[i]->canvasGroup.Get())
      engine::Tweens::Alpha(g, 1, 0.15f).SetEase(engine::Ease::InCubic).SetDelay(delay);
    rows[i]->node()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(rows[i]->node(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::InOutBack).SetDelay(delay);
  }
}

// The row animates towards its player's current health, so the stats must be updated before this
// call. An unknown ID does nothing.
void BattleUI_ParticipantsController::FindAndActivateHealthGain(const std::string& playerID, int gainAmount,
                                                                int playerHPAtStart) {
  for (BattleUI_ParticipantObject* row : Rows())
    if (row->BattlePlayer && row->BattlePlayer->Stats.ID == playerID)
      row->HealthGainEffect(gainAmount, playerHPAtStart);
}

void BattleUI_ParticipantsController::ShowcaseParticipants() {
  node()->SetActive(true);
  RollingEntryAnimation();
  ParticipantsGlowEffect(true);
}

void BattleUI_ParticipantsController::ParticipantsGlowEffect(bool toggle) {
  engine::Node* glow = participantGlow.Get();
  if (!glow) return;
  engine::CanvasGroup* canvas = participantGlowCanvas.Get();
  if (toggle) {
    glow->SetActive(true);
    if (canvas) engine::Tweens::Alpha(canvas, 1, 0.3f).SetEase(engine::Ease::OutQuad);
    engine::Tweens::Scale(glow, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutQuad);
  } else {
    if (canvas) engine::Tweens::Alpha(canvas, 0, 0.2f).SetEase(engine::Ease::OutQuad);
    engine::Weak<engine::Node> g(glow);
    // The node is switched off only once it has shrunk, so the fade stays visible.
    engine::Tweens::Scale(glow, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InCirc).OnComplete([g] {
      if (engine::Node* n = g.Get()) n->SetActive(false);
    });
  }
}

void BattleUI_ParticipantsController::TweenOutBottomTwo() {
  const std::vector<BattleUI_ParticipantObject*> rows = Rows();
  if (rows.size() < 4) return;
  auto moveOut = [](BattleUI_ParticipantObject* row) {
    engine::Vector3 to = row->node()->localPosition();
    to.x = 600;
    return engine::Tweens::MoveLocal(row->node(), to, 0.8f).SetEase(engine::Ease::InOutBack);
  };
  moveOut(rows[2]);
  engine::Weak<BattleUI_ParticipantsController> self(this);
  engine::Weak<BattleUI_ParticipantObject> third(rows[2]), fourth(rows[3]);
  // The fourth row in creation order starts 0.3 s after the third and ends at 1.1 s, when the
  // third's 0.8 s move is over, so this one callback can remove both.
  moveOut(rows[3]).SetDelay(0.3f).OnComplete([self, third, fourth] {
    auto* c = self.Get();
    if (!c) return;
    for (const auto& w : {fourth, third}) {
      BattleUI_ParticipantObject* row = w.Get();
      if (!row) continue;
      std::erase_if(c->instantiatedParticipants, [row](const auto& e) { return e.Get() == row; });
      engine::Destroy(row->node());
    }
  });
}

void BattleUI_ParticipantsController::SetAlphaToZero() {
  for (BattleUI_ParticipantObject* row : Rows())
    if (engine::CanvasGroup* g = row->canvasGroup.Get()) g->SetAlpha(0);
}

void BattleUI_ParticipantsController::OnUIStateChanged(UIState state) {
  engine::CanvasGroup* g = canvasGroup.Get();
  if (!g) return;
  if (state == UIState::GAME_END) {
    g->SetAlpha(0);
    // At alpha 0 the panel could still catch taps meant for what lies behind it.
    g->SetBlocksRaycasts(false);
  } else if (state == UIState::SPECTATING) {
    g->SetAlpha(1);
    g->SetBlocksRaycasts(true);
  }
}

void BattleUI_ParticipantsController::LayoutOnce() { StartRoutine(LayoutRoutine()); }

engine::Routine BattleUI_ParticipantsController::LayoutRoutine() {
  // Laid out now and once more at the end of the frame, after every change of the frame;
  // off in between.
  if (auto* layout = participantHolderLayout.Get()) {
    layout->SetEnabled(true);
    layout->Arrange();
  }
  auto end = engine::EndOfFrame();
  co_await end;
  // Fetched again because the layout group may have been destroyed during the wait.
  if (auto* layout = participantHolderLayout.Get()) {
    layout->Arrange();
    layout->SetEnabled(false);
  }
}

void BattleUI_ParticipantsController::RegisterComponentType() {
  using C = BattleUI_ParticipantsController;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_ParticipantsController")
      .Field("participantTemplate", &C::participantTemplate)
      .Field("participantHolder", &C::participantHolder)
      .Field("participantHolderLayout", &C::participantHolderLayout)
      .Field("swordIconHolder", &C::swordIconHolder)
      .Field("canvasGroup", &C::canvasGroup)
      .Field("participantGlow", &C::participantGlow)
      .Field("participantGlowCanvas", &C::participantGlowCanvas);
}

}  // namespace Skarnvald
