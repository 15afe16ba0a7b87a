/*
 * Tests the play dialog, from its plain queue mappings up to a started tutorial battle. The two
 * table tests call static functions and need no world. The others run on a fixture without a lobby
 * server, so a test plays the server itself: it hands a Lobby to the lobby manager, and the dialog
 * answers the report. Results are read from the dialog's public fields and from which nodes are
 * active. The layout test skips the dialog host and loads the templates straight from the content
 * store.
 */
#include "frontend/play_game_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_config.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/lobby_user_component.h"
#include "app/widgets/main_button.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "frontend/frontend_page_types.h"
#include "frontend/lobby_modal.h"
#include "frontend/page_element_play_button.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "lobby/lobby.h"
#include "lobby/lobby_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using Tier = PlayGame_Modal::SelectionTier;
using Mode = PlayGame_Modal::SelectionMode;
using Queue = ConnectionSettings::Type;

// The tier counts only for multiplayer: RANKED with BOTS still queues for BOTS. Unset values land
// on a real queue too, tier NONE with multiplayer on RANKED and CASUAL with mode NONE on BOTS.
TEST(PlayGame_Modal, QueueTypeOfEverySelection) {
  const struct {
    Tier tier;
    Mode mode;
    Queue queue;
  } cases[] = {
      {Tier::CASUAL, Mode::MULTIPLAYER, Queue::CASUAL}, {Tier::RANKED, Mode::MULTIPLAYER, Queue::RANKED},
      {Tier::NONE, Mode::MULTIPLAYER, Queue::RANKED},   {Tier::CASUAL, Mode::TUTORIAL, Queue::TUTORIAL},
      {Tier::RANKED, Mode::TUTORIAL, Queue::TUTORIAL},  {Tier::CASUAL, Mode::BOTS, Queue::BOTS},
      {Tier::RANKED, Mode::BOTS, Queue::BOTS},          {Tier::CASUAL, Mode::NONE, Queue::BOTS},
  };
  for (const auto& c : cases) {
    // Enum classes have no stream output of their own, so the trace prints their numbers: 2/1 is
    // ranked multiplayer.
    SCOPED_TRACE(testing::Message() << int(c.tier) << "/" << int(c.mode));
    EXPECT_EQ(PlayGame_Modal::GetQueueType(c.tier, c.mode), c.queue);
  }
}

// The way back loses the tier of a bot or tutorial queue: RANKED with BOTS becomes the BOTS queue,
// which is shown as CASUAL with BOTS. The cast 9 matches none of the other rows and still has to
// give a valid selection.
TEST(PlayGame_Modal, SelectionShownForEveryLobbyQueueType) {
  const struct {
    Queue queue;
    Tier tier;
    Mode mode;
  } cases[] = {
      {Queue::BOTS, Tier::CASUAL, Mode::BOTS},           {Queue::TUTORIAL, Tier::CASUAL, Mode::TUTORIAL},
      {Queue::CASUAL, Tier::CASUAL, Mode::MULTIPLAYER},  {Queue::RANKED, Tier::RANKED, Mode::MULTIPLAYER},
      {static_cast<Queue>(9), Tier::CASUAL, Mode::BOTS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.queue));
    EXPECT_EQ(PlayGame_Modal::GetSelectionTierFromLobbyUpdateData(c.queue), c.tier);
    EXPECT_EQ(PlayGame_Modal::GetSelectionModeFromLobbyUpdateData(c.queue), c.mode);
  }
}

using PlayGameModalTest = testing_env::FrontEndDialogTest;

// Ranked leaves only the multiplayer button, and a party has no tutorial even in casual. The rows
// without a party come first, so no lobby has been set while their dialogs open.
TEST_F(PlayGameModalTest, ModeButtonsFollowTheTierAndThePartyMode) {
  const struct {
    bool party;
    Tier tier;
    bool bots, tutorial;
  } cases[] = {
      {false, Tier::CASUAL, true, true},
      {false, Tier::RANKED, false, false},
      {true, Tier::CASUAL, true, false},
      {true, Tier::RANKED, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "party " << c.party << ", tier " << int(c.tier));
    // The set-up of a party dialog shows the current lobby, so the lobby has to be in place before
    // Open.
    if (c.party) lobbies->CurrentLobby(Party(1));
    PlayGame_Modal* play = Open(c.party);
    ASSERT_NE(play, nullptr);
    play->SetModeSelection(c.tier, Mode::MULTIPLAYER);
    EXPECT_TRUE(Shown(play->multiplayerButton));
    EXPECT_EQ(Shown(play->botMatchButton), c.bots);
    EXPECT_EQ(Shown(play->tutorialButton), c.tutorial);
    // One glow is read from each tier, the ranked text and the casual eyes, and exactly one of the
    // two is lit in each row.
    EXPECT_EQ(play->rankedTextGlow.Get()->activeSelf(), c.tier == Tier::RANKED);
    EXPECT_EQ(play->casualEyesGlow.Get()->activeSelf(), c.tier != Tier::RANKED);
    const std::string sub = play->labelSubHeaderMultiplayer.Get()->text();
    EXPECT_EQ(sub, c.tier == Tier::RANKED ? TranslatedTerm::Common::RankedDescription()
                                          : TranslatedTerm::Common::CasualDescription());
    // Hiding instantly skips the fade, and the extra frame lets the old dialog go before the next
    // row opens its own.
    GUIManager::Modal()->HideInstantly();
    harness.StepFrame();
  }
}

// The empty rows make up the difference to MIN_LOBBY_ROWS and never go below zero: 2 members give
// 2 empty seats, 3 give 1, and 5 give none.
TEST_F(PlayGameModalTest, SeatsFillUpToFourAndShowEveryMemberOfALargerParty) {
  lobbies->CurrentLobby(Party(2));
  PlayGame_Modal* play = Open(true);
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->lobbyHolder.Get()->activeSelf());
  EXPECT_EQ(Seats(*play), std::make_pair(2, 2));
  // The code a party shares is the lobby's Id, which the fixture sets to PARTY7.
  EXPECT_EQ(play->lobbyCodeLabel.Get()->text(), "PARTY7");

  // A report through the lobby manager rebuilds them; ranked shows without a change sent.
  lobbies->CurrentLobby(Party(5, "ranked"));
  // No frame has been stepped since the report, so rows of the old party may still hang under the
  // holder. Seats skips those that are being destroyed, which is why the count is right at once.
  EXPECT_EQ(Seats(*play), std::make_pair(5, 0));
  EXPECT_EQ(play->CurrentSelectionTier, Tier::RANKED);
  EXPECT_EQ(play->CurrentSelectionMode, Mode::MULTIPLAYER);

  // The flag is set before the lobby is handed over, because the report itself brings the play
  // button into its cancel state.
  Lobby queued = Party(3);
  queued.IsQueued = true;
  lobbies->CurrentLobby(queued);
  EXPECT_EQ(Seats(*play), std::make_pair(3, 1));
  EXPECT_TRUE(play->playButtonController.Get()->IsInCancelState()) << "a queued party shows the search";
  // The button must take clicks during the search, or the party could not cancel it.
  EXPECT_TRUE(play->playButtonController.Get()->IsInteractable());
}

// The tap goes through the pointer input as a player's would, so this also proves that the leave
// button is wired. The steps give the click and the hiding time to finish; after them both the
// lobby and the dialog must be gone.
TEST_F(PlayGameModalTest, HidingTheDialogLeavesTheParty) {
  lobbies->CurrentLobby(Party(2));
  PlayGame_Modal* play = Open(true);
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*play->lobbyLeaveButton.Get()->node())));
  harness.StepFrames(10);
  EXPECT_EQ(lobbies->CurrentLobby(), nullptr);
  EXPECT_EQ(GUIManager::Modal()->CurrentModal(), nullptr);
}

// An empty message is the signal to clear the line: it hides the label's node, so no blank error
// stays on screen.
TEST_F(PlayGameModalTest, TheErrorLineShowsOnlyAMessage) {
  PlayGame_Modal* play = Open(false);
  ASSERT_NE(play, nullptr);
  engine::Label* error = play->labelErrorMessage.Get();
  EXPECT_FALSE(error->node()->activeSelf());
  lobbies->OnErrorMessage.Invoke("queue is full");
  EXPECT_TRUE(error->node()->activeSelf());
  EXPECT_EQ(error->text(), "queue is full");
  lobbies->OnErrorMessage.Invoke("");
  EXPECT_FALSE(error->node()->activeSelf());
}

// Without a party the dialog needs a lobby only to queue with. The first report sets
// soloLobbyFound, and the reports after it must change nothing.
TEST_F(PlayGameModalTest, AloneOnlyTheFirstLobbyReportStartsTheSearch) {
  PlayGame_Modal* play = Open(false);
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->lobbyHolder.Get()->activeSelf());
  EXPECT_FALSE(play->soloLobbyFound);
  lobbies->CurrentLobby(Party(1));
  EXPECT_TRUE(play->soloLobbyFound);
  // Later reports leave the seats and the selection alone.
  lobbies->CurrentLobby(Party(3, "ranked"));
  // Handled as a party's, the second report would have turned the tier to RANKED and put four rows
  // under the holder, three filled and one empty.
  EXPECT_EQ(play->CurrentSelectionTier, Tier::CASUAL);
  EXPECT_EQ(play->lobbyUsersHolder.Get()->childCount(), 0);
}

// The lobby dialog's party report can reach the play dialog between its enabling and its
// set-up (the report that follows the one that opened it); that is no solo lobby.
TEST_F(PlayGameModalTest, AReportBeforeTheSetUpStartsNoSearch) {
  // The callback runs when the dialog exists but has not been set up, so a report sent here
  // arrives while isSetUp_ is still false.
  PlayGame_Modal* play = OpenModal<PlayGame_Modal>(ModalType::PLAY_GAME, [this](PlayGame_Modal& m) {
    lobbies->CurrentLobby(Party(2));
    EXPECT_FALSE(m.soloLobbyFound) << "no queue started for the party";
    m.Setup(true);
  });
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->soloLobbyFound);
  // The early report was ignored, so these two filled seats can only come from Setup reading the
  // current lobby.
  EXPECT_EQ(Seats(*play), std::make_pair(2, 2)) << "the set-up shows the party's seats";
}

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

TEST_F(PlayGameModalTest, TheTutorialModeOpensTheTutorialBattleWithoutALobby) {
  PlayGame_Modal* play = Open(false);
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*play->tutorialButton.Get()->node())));
  // The first tap only picks the mode. The frames let it take effect before the second tap, since
  // the play button acts on the selection it finds.
  harness.StepFrames(10);
  EXPECT_EQ(play->CurrentSelectionMode, Mode::TUTORIAL);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*play->playButtonController.Get()->node())));
  PageManager* pages = GUIManager::Page();
  // The battle page does not open within the tap, so the test steps until the page state changes,
  // up to a limit.
  ASSERT_TRUE(harness.StepUntil([&] { return pages->CurrentPageInfo().pageState == PageState::BATTLE_UI; }, 120));
  ASSERT_NE(pages->GetPageOptions(), nullptr);
  EXPECT_TRUE(pages->GetPageOptions()->GetBool("IS_TUTORIAL_BATTLE"));
  EXPECT_EQ(lobbies->Service(), nullptr) << "no lobby was asked for";
  EXPECT_EQ(lobbies->CurrentLobby(), nullptr);
}

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// A part the layout fails to bind shows up only as an empty weak handle, so loading the template
// proves too little. Landscape and portrait are separate templates and can break separately.
TEST_F(PlayGameModalTest, BothLayoutsOfBothDialogsBindEveryPart) {
  const ModalConfig& modals = *GUIManager::Modal()->modalConfig;
  engine::ContentStore& store = engine::ContentStore::Of(harness.world());
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    std::string error;
    auto playTemplate = store.LoadTemplateNow(modals.GetAddress(ModalType::PLAY_GAME, format), error);
    ASSERT_TRUE(playTemplate) << error;
    engine::Node* node = playTemplate->Instantiate();
    auto* play = node->GetComponent<PlayGame_Modal>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->ContentFormat(), format);
    // Nodes, labels and buttons share the base Object, which lets one list hold them all. A part
    // newly added to the dialog is checked only if it is listed here.
    for (const engine::Object* part : std::initializer_list<const engine::Object*>{
             play->multiplayerButton.Get(), play->botMatchButton.Get(), play->tutorialButton.Get(),
             play->casualSelectButton.Get(), play->rankedSelectButton.Get(), play->casualTextGlow.Get(),
             play->rankedEyesGlow.Get(), play->canvasGroupGameMode.Get(), play->labelRanked.Get(),
             play->labelSubHeaderTutorial.Get(), play->labelErrorMessage.Get(), play->playButtonController.Get(),
             play->lobbyHolder.Get(), play->lobbyUsersHolder.Get(), play->lobbyUserTemplate.Get(),
             play->lobbyCodeLabel.Get(), play->lobbyLeaveButton.Get(), play->lobbyCodeCopyButton.Get(),
             play->modalBackground.Get()})
      EXPECT_NE(part, nullptr);
    PageElement_PlayButton* button = play->playButtonController.Get();
    EXPECT_NE(button->buttonPlay.Get(), nullptr);
    EXPECT_NE(button->labelPlayButtonCancel.Get(), nullptr);
    EXPECT_NE(button->buttonProtoType.Get(), nullptr);
    EXPECT_FALSE(play->lobbyUserTemplate.Get()->node()->activeSelf()) << "the seat template stays hidden";
    // The variable is used again for the lobby dialog below. The frame stepped at the end of the
    // loop lets both instances go before the next format.
    engine::Destroy(node);

    auto lobbyTemplate = store.LoadTemplateNow(modals.GetAddress(ModalType::LOBBY, format), error);
    ASSERT_TRUE(lobbyTemplate) << error;
    node = lobbyTemplate->Instantiate();
    auto* lobby = node->GetComponent<Lobby_Modal>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->ContentFormat(), format);
    for (const engine::Object* part : std::initializer_list<const engine::Object*>{
             lobby->lobbyCode.Get(), lobby->errorLabel.Get(), lobby->insertLabel.Get(), lobby->createButton.Get(),
             lobby->joinButton.Get(), lobby->okButton.Get(), lobby->mainHolder.Get(), lobby->joinHolder.Get()})
      EXPECT_NE(part, nullptr);
    engine::Destroy(node);
    harness.StepFrame();
  }
}

}  // namespace
}  // namespace Skarnvald
