/*
 * Sends create and join requests to the lobby manager and shows what comes back. Awake subscribes
 * to the reports, Setup fills the widgets and opens the main view, and the join view leads to
 * Submit by button or submit key. A request yields no result here: a lobby update clears the error
 * and moves on to the play dialog, while a failure arrives as an error message for the label. The
 * callbacks hold the dialog weakly, so one that outlives it does nothing.
 */
#include "frontend/lobby_modal.h"

#include "app/device/input_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/main_button.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/play_game_modal.h"
#include "lobby/lobby.h"
#include "lobby/lobby_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

void Lobby_Modal::Awake() {
  Modal::Awake();
  LobbyManager* lobbies = BattleManager::LobbyConnection();
  // Without a lobby connection at this point the dialog receives no reports, since Setup doesn't
  // subscribe again.
  if (!lobbies) return;
  engine::Weak<Lobby_Modal> self(this);
  lobbySubscriptions_ += lobbies->OnLobbyUpdated.Add([self](const Lobby& lobby) {
    if (Lobby_Modal* modal = self.Get()) modal->OnLobbyUpdated(lobby);
  });
  lobbySubscriptions_ += lobbies->OnErrorMessage.Add([self](const std::string& message) {
    if (Lobby_Modal* modal = self.Get()) modal->ShowError(message);
  });
}

void Lobby_Modal::OnDestroy() {
  // The handlers are released before the base class tears down, so no report reaches a
  // half-destroyed dialog.
  lobbySubscriptions_.Clear();
  submitSubscription_ = {};
  codeChangedSubscription_ = {};
  Modal::OnDestroy();
}

void Lobby_Modal::Setup() {
  // This may be null; creating and submitting check for it and then do nothing.
  settings = BattleManager::ConnectionSettings();
  if (engine::Label* label = insertLabel.Get()) label->SetText(TranslatedTerm::Common::InsertLobbyCode());
  engine::Weak<Lobby_Modal> self(this);
  if (MainButton* create = createButton.Get()) {
    create->Setup(TranslatedTerm::Common::CreateParty(), MainButtonColorPreset::BLUE_GREY, [self] {
      Lobby_Modal* modal = self.Get();
      LobbyManager* lobbies = BattleManager::LobbyConnection();
      if (!modal || !modal->settings || !lobbies) return;
      // The queue type is written into the shared settings before the call, because the request is
      // made from those settings.
      modal->settings->QueueType = PlayGame_Modal::GetQueueType(PlayGame_Modal::SelectionTier::CASUAL,
                                                                PlayGame_Modal::SelectionMode::MULTIPLAYER);
      lobbies->GetLobbyAndCreate(*modal->settings);
    });
  }
  if (MainButton* join = joinButton.Get()) {
    join->Setup(TranslatedTerm::Common::JoinParty(), MainButtonColorPreset::BLUE_GREY, [self] {
      if (Lobby_Modal* modal = self.Get()) modal->ShowJoinView();
    });
  }
  if (MainButton* ok = okButton.Get()) {
    ok->Setup(TranslatedTerm::Common::Ok(), MainButtonColorPreset::BLUE_GREY, [self] {
      if (Lobby_Modal* modal = self.Get()) modal->Submit();
    });
  }
  if (engine::InputField* field = lobbyCode.Get()) {
    // The OK button needs at least two bytes of text: "P" leaves it off, "PA" turns it on. This
    // rule belongs to the button alone; the submit key calls Submit directly.
    auto apply = [self](const std::string& text) {
      Lobby_Modal* modal = self.Get();
      if (!modal) return;
      if (MainButton* ok = modal->okButton.Get()) ok->IsInteractable(text.size() > 1);
    };
    codeChangedSubscription_ = field->onValueChanged.Add(apply);
    // The change event reports only later edits, so the rule is applied once by hand to the text
    // already in the field.
    apply(field->text());
  }
  ShowMainView();
}

void Lobby_Modal::ShowMainView() {
  if (engine::Node* join = joinHolder.Get()) join->SetActive(false);
  if (engine::Node* main = mainHolder.Get()) main->SetActive(true);
  // Dropping the subscription keeps the submit key from joining while the code field is hidden.
  submitSubscription_ = {};
}

void Lobby_Modal::ShowJoinView() {
  if (engine::Node* main = mainHolder.Get()) main->SetActive(false);
  if (engine::Node* join = joinHolder.Get()) join->SetActive(true);
  if (InputManager* input = InputManager::Instance()) {
    engine::Weak<Lobby_Modal> self(this);
    // Assigning replaces any earlier subscription, so showing this view twice still gives one join
    // per key press.
    submitSubscription_ = input->OnSubmit.Add([self] {
      if (Lobby_Modal* modal = self.Get()) modal->Submit();
    });
  }
  if (engine::InputField* field = lobbyCode.Get()) engine::PointerInput::SetSelected(field->node());
}

void Lobby_Modal::Submit() {
  LobbyManager* lobbies = BattleManager::LobbyConnection();
  engine::InputField* field = lobbyCode.Get();
  if (!settings || !lobbies || !field) return;
  settings->LobbyID = field->text();
  lobbies->Join(*settings);
}

void Lobby_Modal::ShowError(const std::string& message) {
  if (engine::Label* label = errorLabel.Get()) label->SetText(message);
}

void Lobby_Modal::OnLobbyUpdated(const Lobby&) {
  if (engine::Label* label = errorLabel.Get()) label->SetText("");
  if (playDialogRequested_) return;
  ModalManager* modals = GUIManager::Modal();
  // The flag is set only once a modal manager is found, so a report that finds none leaves the
  // next one free to try again.
  if (!modals) return;
  playDialogRequested_ = true;
  modals->Instantiate(ModalType::PLAY_GAME, [](Modal* modal) {
    auto* play = dynamic_cast<PlayGame_Modal*>(modal);
    if (!play) return;
    play->Setup(true);
    play->Show();
  });
}

void Lobby_Modal::RegisterComponentType() {
  RegisterModalType<Lobby_Modal>("Lobby_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<Lobby_Modal>("Lobby_Modal", "Lobby_Modal")
      .Field("lobbyCode", &Lobby_Modal::lobbyCode)
      .Field("errorLabel", &Lobby_Modal::errorLabel)
      .Field("insertLabel", &Lobby_Modal::insertLabel)
      .Field("createButton", &Lobby_Modal::createButton)
      .Field("joinButton", &Lobby_Modal::joinButton)
      .Field("okButton", &Lobby_Modal::okButton)
      .Field("mainHolder", &Lobby_Modal::mainHolder)
      .Field("joinHolder", &Lobby_Modal::joinHolder);
}

}  // namespace Skarnvald
