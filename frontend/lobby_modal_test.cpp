/*
 * Drives the lobby dialog as a player would, with taps, typed codes and the submit key, and as the
 * lobby manager would, with errors and party updates. The fixture adds an input manager to the
 * shared dialog fixture, because the join view subscribes to its submit event when it opens.
 */
#include "frontend/lobby_modal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/device/input_manager.h"
#include "app/widgets/main_button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

class LobbyModalTest : public testing_env::FrontEndDialogTest {
 protected:
  void SetUp() override {
    FrontEndDialogTest::SetUp();
    input = engine::Node::Create("Input Manager")->AddComponent<InputManager>();
  }
  Lobby_Modal* OpenLobby() {
    return OpenModal<Lobby_Modal>(ModalType::LOBBY, [](Lobby_Modal& m) { m.Setup(); });
  }
  InputManager* input = nullptr;
};

TEST_F(LobbyModalTest, TheCodeNeedsTwoCharactersForTheButtonButNotForTheSubmitKey) {
  Lobby_Modal* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->insertLabel.Get()->text(), TranslatedTerm::Common::InsertLobbyCode());
  EXPECT_TRUE(lobby->mainHolder.Get()->activeSelf());
  EXPECT_FALSE(lobby->joinHolder.Get()->activeSelf());
  // The main view holds no submit subscription, so the key must leave the lobby id untouched.
  input->SubmitPerformed();
  EXPECT_EQ(BattleManager::ConnectionSettings()->LobbyID, "") << "the submit key joins only from the join view";

  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*lobby->joinButton.Get()->node())));
  harness.StepFrames(10);
  EXPECT_FALSE(lobby->mainHolder.Get()->activeSelf());
  EXPECT_TRUE(lobby->joinHolder.Get()->activeSelf());
  engine::InputField* code = lobby->lobbyCode.Get();
  EXPECT_TRUE(code->isFocused()) << "the join view puts the cursor in the code";

  // The last row goes back from a long code to one character. It shows that the button turns off
  // again, and it leaves "X" in the field for the submit check below.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"", false}, {"P", false}, {"PA", true}, {"PARTY7", true}, {"X", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    code->SetText(c.text);
    EXPECT_EQ(lobby->okButton.Get()->IsInteractable(), c.ok);
  }
  // One character: the button refuses, the submit key sends it as it is.
  input->SubmitPerformed();
  EXPECT_EQ(BattleManager::ConnectionSettings()->LobbyID, "X");
}

TEST_F(LobbyModalTest, AReportClearsTheErrorAndSwitchesToThePartysPlayDialog) {
  Lobby_Modal* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  lobbies->OnErrorMessage.Invoke("no such lobby");
  EXPECT_EQ(lobby->errorLabel.Get()->text(), "no such lobby");
  lobbies->CurrentLobby(Party(2));
  EXPECT_EQ(lobby->errorLabel.Get()->text(), "");
  // This second update follows at once, to check that the dialog handles repeated reports during
  // the switch.
  lobbies->CurrentLobby(Party(3));
  auto* play = dynamic_cast<PlayGame_Modal*>(GUIManager::Modal()->CurrentModal());
  // The play dialog doesn't have to be current at once, so the cast is repeated on each step until
  // it is there and its animation has ended.
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        play = dynamic_cast<PlayGame_Modal*>(GUIManager::Modal()->CurrentModal());
        return play && !GUIManager::Modal()->IsAnimating();
      },
      60));
  EXPECT_TRUE(play->IsMultiUserLobbyActivated);
  // The three comes from the second update, so the play dialog must show the latest party, not the
  // one that triggered the switch.
  EXPECT_EQ(Seats(*play), std::make_pair(3, 1));
  EXPECT_NE(lobbies->CurrentLobby(), nullptr) << "the party is kept across the switch";
}

}  // namespace
}  // namespace Skarnvald
