/*
 * Lets the player choose a tier and a mode, searches for a match alone or with a party, and
 * connects when one is found. Clicks go through SetModeSelection, which updates the view and tells
 * a party's lobby; lobby reports go straight to SetModeSelectionVisibility, which touches the view
 * alone. A solo search takes two steps: StartSoloQueue asks for a lobby, and the first report
 * about it starts the queue. OnMatchFound then fills the shared connection settings, closes the
 * lobby and hands over to the battle engine. Setup has to run before lobby reports are acted on.
 */
#include "frontend/play_game_modal.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/lobby_user_component.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/core/clipboard.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/scene3d/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/front_end_sounds.h"
#include "frontend/page_element_play_button.h"
#include "game/helpers/page_state.h"
#include "lobby/lobby.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_message.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {

using Tier = PlayGame_Modal::SelectionTier;
using Mode = PlayGame_Modal::SelectionMode;
using QueueType = ConnectionSettings::Type;

void SetText(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

void SetActive(const engine::Weak<engine::Node>& node, bool active) {
  if (engine::Node* n = node.Get()) n->SetActive(active);
}

void SetButtonShown(const engine::Weak<ButtonClickBehaviour>& button, bool shown) {
  if (ButtonClickBehaviour* b = button.Get()) b->node()->SetActive(shown);
}

// A mode change calls this for all three mode animators, so one receives "On" and the other two
// "Off".
void FireTrigger(const engine::Weak<engine::Animator>& animator, bool on) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(on ? "On" : "Off");
}

// The placeholder look of the mode buttons, in place of their animated art: the chosen
// mode bright, the others dimmed.
void ShowChosen(const engine::Weak<ButtonClickBehaviour>& button, bool chosen) {
  ButtonClickBehaviour* b = button.Get();
  engine::Image* image = b ? b->node()->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // A dimmed button gets 0.45 of each colour part: red 0.35 becomes 0.1575, green 0.55 becomes
  // 0.2475 and blue 0.8 becomes 0.36. Alpha stays 1, so it turns darker, not transparent.
  const float level = chosen ? 1.0f : 0.45f;
  image->SetColor(engine::Color{level * 0.35f, level * 0.55f, level * 0.8f, 1.0f});
}

// Assigns the handler instead of adding one, so running SetupButtons again does not make a click
// fire twice.
void OnClick(const engine::Weak<ButtonClickBehaviour>& button, std::function<void()> handler) {
  if (ButtonClickBehaviour* b = button.Get()) b->OnButtonClick = std::move(handler);
}

}  // namespace

LobbyManager* PlayGame_Modal::Lobbies() { return BattleManager::LobbyConnection(); }

// The tier matters for multiplayer alone: RANKED with BOTS still gives the BOTS queue. A mode of
// NONE also ends up there.
ConnectionSettings::Type PlayGame_Modal::GetQueueType(SelectionTier tier, SelectionMode mode) {
  switch (mode) {
    case Mode::MULTIPLAYER: return tier == Tier::CASUAL ? QueueType::CASUAL : QueueType::RANKED;
    case Mode::TUTORIAL: return QueueType::TUTORIAL;
    case Mode::BOTS:
    case Mode::NONE: break;
  }
  return QueueType::BOTS;
}

// Bots and tutorial count as casual, the one tier under which their buttons are shown.
PlayGame_Modal::SelectionTier PlayGame_Modal::GetSelectionTierFromLobbyUpdateData(ConnectionSettings::Type type) {
  return type == QueueType::RANKED ? Tier::RANKED : Tier::CASUAL;
}

// Together with the tier lookup this is not an exact inverse of GetQueueType: RANKED with BOTS
// becomes the BOTS queue, which reads back as CASUAL with BOTS.
PlayGame_Modal::SelectionMode PlayGame_Modal::GetSelectionModeFromLobbyUpdateData(ConnectionSettings::Type type) {
  switch (type) {
    case QueueType::TUTORIAL: return Mode::TUTORIAL;
    case QueueType::CASUAL:
    case QueueType::RANKED: return Mode::MULTIPLAYER;
    case QueueType::BOTS: break;
  }
  return Mode::BOTS;
}

void PlayGame_Modal::ShowHideObject(engine::Node* object, bool show) {
  if (object) object->SetActive(show);
}

void PlayGame_Modal::OnEnable() {
  Modal::OnEnable();
  if (LobbyManager* lobbies = Lobbies()) {
    // The handlers hold a weak reference, so an event raised after the dialog is gone does
    // nothing.
    engine::Weak<PlayGame_Modal> self(this);
    lobbySubscriptions_ += lobbies->OnLobbyUpdated.Add([self](const Lobby& lobby) {
      if (PlayGame_Modal* modal = self.Get()) modal->OnLobbyUpdated(lobby);
    });
    lobbySubscriptions_ += lobbies->OnMatchFound.Add([self](const LobbyMessage& message) {
      if (PlayGame_Modal* modal = self.Get()) modal->OnMatchFound(message);
    });
    lobbySubscriptions_ += lobbies->OnErrorMessage.Add([self](const std::string& message) {
      if (PlayGame_Modal* modal = self.Get()) modal->ShowErrorMessage(message);
    });
    // The search is over: back to idle, so play starts a new one.
    lobbySubscriptions_ += lobbies->OnQueueLost.Add([self] {
      PlayGame_Modal* modal = self.Get();
      if (!modal) return;
      modal->soloLobbyFound = false;
      if (PageElement_PlayButton* play = modal->playButtonController.Get()) play->TogglePlayButtonCancelState(false);
    });
  }
  FrontEndSounds::Battle(UIBattle_SoundBank::SoundTypeBattle::PLAY_CLICK);
}

void PlayGame_Modal::OnDisable() {
  lobbySubscriptions_.Clear();
  Modal::OnDisable();
}

// The party flag comes first because the button setup reads it to decide on the tutorial button.
// The lobby step comes last, since it may close the dialog when there is no lobby to show.
void PlayGame_Modal::Setup(bool isMultiUserLobbyEnabled) {
  IsMultiUserLobbyActivated = isMultiUserLobbyEnabled;
  isSetUp_ = true;
  SetupLabels();
  SetupButtons();
  SetupMultiUserLobby(IsMultiUserLobbyActivated);
}

void PlayGame_Modal::SetupLabels() {
  using C = TranslatedTerm::Common;
  SetText(labelRanked, C::Ranked());
  SetText(labelCasual, C::Casual());
  SetText(labelHeaderMultiplayer, C::Multiplayer());
  // This text depends on the tier, which is why a tier change runs SetupLabels again.
  SetText(labelSubHeaderMultiplayer,
          CurrentSelectionTier == Tier::RANKED ? C::RankedDescription() : C::CasualDescription());
  SetText(labelHeaderBot, C::Bot_Match());
  SetText(labelSubHeaderBot, C::BotMatchDescription());
  SetText(labelHeaderTutorial, C::Tutorial());
  SetText(labelSubHeaderTutorial, C::TutorialDescription());
}

void PlayGame_Modal::SetupButtons() {
  // Uses the view-only call, so opening the dialog does not change the queue type of a party's
  // lobby.
  SetModeSelectionVisibility(Tier::CASUAL, Mode::MULTIPLAYER);
  engine::Weak<PlayGame_Modal> self(this);
  // Wraps a step with the check that the dialog still exists and the click sound after it. The
  // sound plays even when the step changes nothing, as when the current tier is clicked again.
  auto select = [self](std::function<void(PlayGame_Modal&)> step) {
    return [self, step] {
      PlayGame_Modal* modal = self.Get();
      if (!modal) return;
      step(*modal);
      FrontEndSounds::Common(UICommon_SoundBank::SoundType::buttonDown);
    };
  };
  // Acts on a real tier change alone. With CASUAL and BOTS chosen, clicking casual keeps BOTS,
  // while clicking ranked moves to RANKED and MULTIPLAYER, as bots have no button there.
  OnClick(casualSelectButton, select([](PlayGame_Modal& m) {
            if (m.CurrentSelectionTier != Tier::CASUAL) m.SetModeSelection(Tier::CASUAL, Mode::MULTIPLAYER);
          }));
  OnClick(rankedSelectButton, select([](PlayGame_Modal& m) {
            if (m.CurrentSelectionTier != Tier::RANKED) m.SetModeSelection(Tier::RANKED, Mode::MULTIPLAYER);
          }));
  OnClick(multiplayerButton,
          select([](PlayGame_Modal& m) { m.SetModeSelection(m.CurrentSelectionTier, Mode::MULTIPLAYER); }));
  OnClick(botMatchButton, select([](PlayGame_Modal& m) { m.SetModeSelection(m.CurrentSelectionTier, Mode::BOTS); }));
  OnClick(tutorialButton,
          select([](PlayGame_Modal& m) { m.SetModeSelection(m.CurrentSelectionTier, Mode::TUTORIAL); }));
  if (PageElement_PlayButton* play = playButtonController.Get()) {
    play->OnButtonClick = [self] {
      if (PlayGame_Modal* modal = self.Get()) modal->OnPlayButtonClick();
    };
  }
  // Leaving just asks for the dialog to be hidden; stopping the search and closing the lobby are
  // the work of OnHide.
  OnClick(lobbyLeaveButton, [] {
    if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
    FrontEndSounds::Common(UICommon_SoundBank::SoundType::buttonCancel);
  });
  OnClick(lobbyCodeCopyButton, [self] {
    if (PlayGame_Modal* modal = self.Get()) modal->CopyLobbyCode();
  });
}

void PlayGame_Modal::CopyLobbyCode() {
  LobbyManager* lobbies = Lobbies();
  const Lobby* lobby = lobbies ? lobbies->CurrentLobby() : nullptr;
  if (!lobby) return;
  // Kept as a copy because the lobby may have changed or closed by the time the delayed call puts
  // the code back.
  const std::string code = lobby->Id;
  engine::Clipboard::SetText(code);
  engine::Label* label = lobbyCodeLabel.Get();
  if (!label) return;
  // The label has no letter spacing of its own to restore; the code comes back as it was.
  label->SetText(CODE_COPIED_TEXT);
  // Without this, a second click would have its notice cut short by the first click's timer.
  engine::Tweens::Cancel(copiedTweenId_);
  engine::Weak<PlayGame_Modal> self(this);
  copiedTweenId_ = engine::Tweens::DelayedCall(this, CODE_COPIED_SECONDS, [self, code] {
                     PlayGame_Modal* modal = self.Get();
                     if (!modal) return;
                     SetText(modal->lobbyCodeLabel, code);
                   }).id();
}

// Changes what is shown without telling the lobby, so it can be used for lobby reports too. A new
// tier goes on even if the mode is the same, because the tier decides which mode buttons are
// visible; with both unchanged it returns before any trigger fires.
void PlayGame_Modal::SetModeSelectionVisibility(SelectionTier tier, SelectionMode mode) {
  if (tier != CurrentSelectionTier) {
    CurrentSelectionTier = tier;
    const bool ranked = tier == Tier::RANKED;
    SetActive(rankedTextGlow, ranked);
    SetActive(rankedEyesGlow, ranked);
    SetActive(casualTextGlow, !ranked);
    SetActive(casualEyesGlow, !ranked);
    if (engine::CanvasGroup* group = canvasGroupGameMode.Get()) {
      // Stops a fade still running, so that two tweens do not drive the same alpha. The new one
      // goes from 0 to 1 in 0.2 seconds and starts slowly: halfway, at 0.1 seconds, InQuad gives
      // 0.5 squared, or 0.25.
      engine::Tweens::Cancel(fadeTweenId_);
      group->SetAlpha(0);
      fadeTweenId_ = engine::Tweens::Alpha(group, 1, 0.2f).SetEase(engine::Ease::InQuad).id();
    }
    SetupLabels();
  } else if (mode == CurrentSelectionMode) {
    return;
  }
  CurrentSelectionMode = mode;
  FireTrigger(multiplayerButtonAnimator, mode == Mode::MULTIPLAYER);
  FireTrigger(botMatchButtonAnimator, mode == Mode::BOTS);
  FireTrigger(tutorialButtonAnimator, mode == Mode::TUTORIAL);
  ShowChosen(multiplayerButton, mode == Mode::MULTIPLAYER);
  ShowChosen(botMatchButton, mode == Mode::BOTS);
  ShowChosen(tutorialButton, mode == Mode::TUTORIAL);

  // The button's face follows the lobby's real queue state. With no lobby it is left as it was.
  LobbyManager* lobbies = Lobbies();
  if (const Lobby* lobby = lobbies ? lobbies->CurrentLobby() : nullptr)
    if (PageElement_PlayButton* play = playButtonController.Get()) play->TogglePlayButtonCancelState(lobby->IsQueued);

  // CASUAL alone shows all three modes, CASUAL in a party shows multiplayer and bots, and RANKED
  // shows multiplayer only.
  const bool casual = CurrentSelectionTier == Tier::CASUAL;
  SetButtonShown(multiplayerButton, true);
  SetButtonShown(botMatchButton, casual);
  SetButtonShown(tutorialButton, casual && !IsMultiUserLobbyActivated);
}

// The path for the player's own choices. A party's lobby hears of the change at once, while a solo
// choice is kept here until StartSoloQueue writes it into the settings. Repeating the current
// choice sends nothing.
void PlayGame_Modal::SetModeSelection(SelectionTier tier, SelectionMode mode) {
  if (tier == CurrentSelectionTier && mode == CurrentSelectionMode) return;
  SetModeSelectionVisibility(tier, mode);
  if (IsMultiUserLobbyActivated)
    if (LobbyManager* lobbies = Lobbies())
      lobbies->ChangeQueueType(GetQueueType(CurrentSelectionTier, CurrentSelectionMode));
}

// One button both starts and stops the search. The queued check comes first and serves solo and
// party alike, so a press during a search cannot start another.
void PlayGame_Modal::OnPlayButtonClick() {
  LobbyManager* lobbies = Lobbies();
  const Lobby* lobby = lobbies ? lobbies->CurrentLobby() : nullptr;
  if (lobby && lobby->IsQueued) {
    lobbies->StopQueue();
    if (PageElement_PlayButton* play = playButtonController.Get()) play->TogglePlayButtonCancelState(false);
    return;
  }
  // The cancel face is not set here for a party; it appears when a lobby report says the lobby is
  // queued.
  if (IsMultiUserLobbyActivated) {
    if (lobbies) lobbies->StartQueue();
    FrontEndSounds::Battle(UIBattle_SoundBank::SoundTypeBattle::BATTLE_QUEUE);
    return;
  }
  StartSoloQueue();
}

void PlayGame_Modal::StartSoloQueue() {
  // The tutorial needs no lobby or queue: it opens the battle page with its option set and hides
  // this dialog.
  if (CurrentSelectionMode == Mode::TUTORIAL) {
    if (PageManager* pages = GUIManager::Page())
      pages->Show(PageState::BATTLE_UI, PageOptions::GetInstance("IS_TUTORIAL_BATTLE", true), false);
    if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
    return;
  }
  ConnectionSettings* settings = BattleManager::ConnectionSettings();
  LobbyManager* lobbies = Lobbies();
  if (!settings || !lobbies) {
    engine::Log::Error("PlayGame_Modal: no battle manager with a lobby manager to queue with");
    return;
  }
  // Has to be set before GetLobbyAndCreate, which is given these settings.
  settings->QueueType = GetQueueType(CurrentSelectionTier, CurrentSelectionMode);
  if (PageElement_PlayButton* play = playButtonController.Get()) play->TogglePlayButtonCancelState(true);
  // Cleared before the lobby is requested, so that a report arriving during that call already
  // counts as the first one and starts the queue.
  soloLobbyFound = false;
  lobbies->GetLobbyAndCreate(*settings);
  FrontEndSounds::Battle(UIBattle_SoundBank::SoundTypeBattle::BATTLE_QUEUE);
}

void PlayGame_Modal::OnLobbyUpdated(const Lobby& lobby) {
  // The dialog listens from its enabling, a frame or more before its opener sets it up: a
  // party's report in between is no solo lobby reporting back (it would queue the party).
  // Setup reads the current lobby itself.
  if (!isSetUp_) return;
  if (IsMultiUserLobbyActivated) {
    UpdateMultiUserLobby(&lobby);
    // The party's queue type is turned back into a tier and a mode for display. Going through
    // SetModeSelection instead would answer a report with a ChangeQueueType of its own.
    const QueueType type = lobby.QueueType();
    SetModeSelectionVisibility(GetSelectionTierFromLobbyUpdateData(type), GetSelectionModeFromLobbyUpdateData(type));
    return;
  }
  // Only the first report after StartSoloQueue may start the queue; later ones, such as those
  // about the running search, would start it again. The flag is set before StartQueue, so a report
  // raised inside that call is ignored as well.
  if (soloLobbyFound) return;
  soloLobbyFound = true;
  if (LobbyManager* lobbies = Lobbies()) lobbies->StartQueue();
}

// Rebuilds the party's rows from scratch on each report, so joined and departed users need no
// tracking. A null lobby means there is no party to show, and the dialog is hidden.
void PlayGame_Modal::UpdateMultiUserLobby(const Lobby* lobby) {
  if (!lobby) {
    if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
    return;
  }
  if (engine::Node* holder = lobbyUsersHolder.Get()) {
    for (int i = 0; i < holder->childCount(); ++i) engine::Destroy(holder->GetChild(i));
    LobbyUserComponent* rowTemplate = lobbyUserTemplate.Get();
    auto addRow = [&](const LobbyUser* user) {
      if (!rowTemplate) return;
      engine::Node* row = engine::Node::Instantiate(*rowTemplate->node(), holder);
      // Switched on after cloning, so the template itself can stay hidden in the layout.
      row->SetActive(true);
      if (auto* seat = row->GetComponent<LobbyUserComponent>()) seat->Setup(user);
    };
    int rows = 0;
    for (const LobbyUser& user : lobby->Users) {
      addRow(&user);
      ++rows;
    }
    // Fills up with empty seats to the minimum. One user gets MIN_LOBBY_ROWS - 1 empty rows below;
    // a party at or above the minimum gets none.
    for (; rows < MIN_LOBBY_ROWS; ++rows) addRow(nullptr);
  }
  SetText(lobbyCodeLabel, lobby->Id);
  PageElement_PlayButton* play = playButtonController.Get();
  if (!play) return;
  // Sets the cancel face but does not take it away; that happens when the player stops the search,
  // when the queue is lost, or on a mode change.
  if (lobby->IsQueued) play->TogglePlayButtonCancelState(true);
  play->TogglePlayButtonInteractivity(true);
}

// The background catches pointer input in party mode and lets it pass in solo mode.
void PlayGame_Modal::SetupMultiUserLobby(bool show) {
  if (engine::Image* background = modalBackground.Get()) background->SetRaycastTarget(show);
  if (show) {
    LobbyManager* lobbies = Lobbies();
    UpdateMultiUserLobby(lobbies ? lobbies->CurrentLobby() : nullptr);
  } else {
    SetActive(lobbyHolder, false);
  }
}

void PlayGame_Modal::OnMatchFound(const LobbyMessage& message) {
  // Switched off before anything else, so the player cannot cancel or queue again while the match
  // is being joined.
  if (PageElement_PlayButton* play = playButtonController.Get()) play->TogglePlayButtonInteractivity(false);
  ConnectionSettings* settings = BattleManager::ConnectionSettings();
  LobbyManager* lobbies = Lobbies();
  if (!settings) return;
  if (!message.serverInfo) {
    // The lobby manager hands over only matches with a server; kept as a guard.
    engine::Log::Error("PlayGame_Modal: a found match without a match server is dropped");
    return;
  }
  // Read now and not when the search began, so a captain chosen during the search is the one taken
  // into battle.
  settings->CaptainID = DataManager::SelectedCaptainID();
  // The lobby's own queue type replaces the one in the settings, since a party's type may have
  // been set by a report. It must be read before the lobby is closed below.
  if (const Lobby* lobby = lobbies ? lobbies->CurrentLobby() : nullptr) settings->QueueType = lobby->QueueType();
  settings->MatchID = message.matchId;
  settings->MatchURL = ConnectionSettings::GetURLFromServerInfo(*message.serverInfo);
  // Everything needed from the lobby has been copied into the settings by now, so it can be closed
  // before connecting.
  if (lobbies) lobbies->Close();
  if (BattleEngine* engine = BattleManager::Engine()) engine->ConnectToMatch(*settings);
  FrontEndSounds::Battle(UIBattle_SoundBank::SoundTypeBattle::MATCH_FOUND);
}

// An empty message hides the label, which lets a caller clear an earlier error.
void PlayGame_Modal::ShowErrorMessage(const std::string& message) {
  engine::Label* label = labelErrorMessage.Get();
  if (!label) return;
  label->node()->SetActive(!message.empty());
  label->SetText(message);
}

void PlayGame_Modal::OnHide() {
  Modal::OnHide();
  LobbyManager* lobbies = Lobbies();
  if (!lobbies) return;
  // A running search is stopped while its lobby is still the current one; Close follows whether or
  // not there was a search.
  if (const Lobby* lobby = lobbies->CurrentLobby(); lobby && lobby->IsQueued) lobbies->StopQueue();
  lobbies->Close();
}

void PlayGame_Modal::RegisterComponentType() {
  using M = PlayGame_Modal;
  // Registers the modal type first; the fields are then added under the same name. The strings are
  // what layouts refer to, so they have to match the layout even if a member is renamed.
  RegisterModalType<M>("PlayGame_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<M>("PlayGame_Modal", "PlayGame_Modal")
      .Field("multiplayerButton", &M::multiplayerButton)
      .Field("botMatchButton", &M::botMatchButton)
      .Field("tutorialButton", &M::tutorialButton)
      .Field("multiplayerButtonAnimator", &M::multiplayerButtonAnimator)
      .Field("botMatchButtonAnimator", &M::botMatchButtonAnimator)
      .Field("tutorialButtonAnimator", &M::tutorialButtonAnimator)
      .Field("casualSelectButton", &M::casualSelectButton)
      .Field("rankedSelectButton", &M::rankedSelectButton)
      .Field("casualTextGlow", &M::casualTextGlow)
      .Field("casualEyesGlow", &M::casualEyesGlow)
      .Field("rankedTextGlow", &M::rankedTextGlow)
      .Field("rankedEyesGlow", &M::rankedEyesGlow)
      .Field("canvasGroupGameMode", &M::canvasGroupGameMode)
      .Field("labelRanked", &M::labelRanked)
      .Field("labelCasual", &M::labelCasual)
      .Field("labelHeaderMultiplayer", &M::labelHeaderMultiplayer)
      .Field("labelSubHeaderMultiplayer", &M::labelSubHeaderMultiplayer)
      .Field("labelHeaderBot", &M::labelHeaderBot)
      .Field("labelSubHeaderBot", &M::labelSubHeaderBot)
      .Field("labelHeaderTutorial", &M::labelHeaderTutorial)
      .Field("labelSubHeaderTutorial", &M::labelSubHeaderTutorial)
      .Field("labelErrorMessage", &M::labelErrorMessage)
      .Field("playButtonController", &M::playButtonController)
      .Field("lobbyHolder", &M::lobbyHolder)
      .Field("lobbyUsersHolder", &M::lobbyUsersHolder)
      .Field("lobbyUserTemplate", &M::lobbyUserTemplate)
      .Field("lobbyCodeLabel", &M::lobbyCodeLabel)
      .Field("lobbyLeaveButton", &M::lobbyLeaveButton)
      .Field("lobbyCodeCopyButton", &M::lobbyCodeCopyButton)
      .Field("modalBackground", &M::modalBackground)
      .Field("modeSelectorHolder", &M::modeSelectorHolder)
      .Field("playButtonHolder", &M::playButtonHolder)
      .Field("searchModeHolder", &M::searchModeHolder)
      .Field("tutorialHolder", &M::tutorialHolder)
      .Field("bastivarHolder", &M::bastivarHolder)
      .Field("tutorialSpeechBubble", &M::tutorialSpeechBubble);
}

}  // namespace Skarnvald
