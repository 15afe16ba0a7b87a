#pragma once
// The lobby dialog (modal LOBBY): creates a party or joins one by its code, then switches
// to the play dialog in party mode. Its lobby handlers live from its creation to its
// destruction; the submit key joins while the join view shows. Main loop only.
#include <string>

#include "app/pages/modal.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class InputField;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ConnectionSettings;
class Lobby;
class MainButton;

class Lobby_Modal : public engine::Cloneable<Lobby_Modal, Modal> {
 public:
  // Set in the layout.
  engine::Weak<engine::InputField> lobbyCode;
  engine::Weak<engine::Label> errorLabel, insertLabel;
  engine::Weak<MainButton> createButton, joinButton, okButton;
  engine::Weak<engine::Node> mainHolder, joinHolder;
  // The shared connection settings (the battle manager's), kept by Setup.
  ConnectionSettings* settings = nullptr;

  void Setup();
  void ShowMainView();
  void ShowJoinView();
  void Submit();
  void ShowError(const std::string& message);
  void OnLobbyUpdated(const Lobby& lobby);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscriptions lobbySubscriptions_;
  engine::Subscription submitSubscription_;
  engine::Subscription codeChangedSubscription_;
  // One switch to the play dialog: later reports before it has loaded do not start its
  // load again.
  bool playDialogRequested_ = false;
};

}  // namespace Skarnvald
