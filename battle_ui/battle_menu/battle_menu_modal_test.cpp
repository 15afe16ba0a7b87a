/*
 * Drives the battle menu through the modal manager without a match, clicking its buttons by name
 * and reading back texts, active nodes, stored volumes and two counters. Open wires the callbacks
 * before the menu shows, as the battle page does, and quits and closes count how often each is
 * raised. Settle lets pending work finish before a result is read. The last test needs no menu at
 * all, since it checks only the static function that builds the report's fields.
 */
#include "battle_ui/battle_menu/battle_menu_modal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/testdata/dialog_test_fixture.h"
#include "app/pages/back_logic.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/ui/input_field.h"
#include "game/settings/config.h"
#include "online/request.h"

namespace Skarnvald {
namespace {

constexpr float kHalfDb = -6.0206f;  // 20 log10(0.5)

class BattleMenuTest : public dialog_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The component type and the content addresses must be known before Instantiate can turn the
    // layout into a BattleMenu_Modal.
    BattleMenu_Modal::RegisterComponentType();
    Modals().modalConfig->SetAddress(ModalType::BATTLE_MENU, "Modals/BattleMenu Landscape",
                                     "Modals/BattleMenu Portrait");
  }
  // Opened as the battle page opens it.
  BattleMenu_Modal* Open() {
    BattleMenu_Modal* opened = nullptr;
    // The callback writes to a local of Open by reference, so it must have run by the time Settle
    // ends and Open returns.
    Modals().Instantiate(ModalType::BATTLE_MENU, [&](Modal* modal) {
      opened = dynamic_cast<BattleMenu_Modal*>(modal);
      if (!opened) return;
      opened->Setup();
      opened->OnQuitConfirm = [this] { ++quits; };
      opened->OnClose = [this] { ++closes; };
      opened->Show();
    });
    Settle();
    EXPECT_NE(opened, nullptr);
    EXPECT_TRUE(Modals().ModalIsVisible());
    return opened;
  }
  void SetMixer(float db) {
    for (const char* group : {"masterVol", "musicVol", "effectsVol"}) audio->audioMixer->SetFloat(group, db);
  }
  int quits = 0, closes = 0;
};

TEST_F(BattleMenuTest, OpensAtTheMixerLevelsWithTheReportFormHidden) {
  SetMixer(kHalfDb);
  Open();
  // The slider is linear while the mixer is in decibels: 10^(-6.0206 / 20) = 0.5, shown in the
  // caption as 50.
  EXPECT_NEAR(SliderNamed("Master Slider")->value(), 0.5f, 1e-4);
  EXPECT_EQ(Text("Master Label"), "Master: 50");
  EXPECT_EQ(Text("Sound Effects Label"), "Sound effects: 50");
  EXPECT_EQ(Text("Version"), "App Version: " + Config::GetAppVersionString());
  EXPECT_EQ(ButtonText("Quit Button"), "QUIT");
  EXPECT_EQ(ButtonText("Feedback Button"), "SEND FEEDBACK");  // the button writes in capitals
  EXPECT_TRUE(Active("Menu"));
  EXPECT_FALSE(Active("Confirmation"));
  EXPECT_FALSE(Active("Feedback"));
}

TEST_F(BattleMenuTest, EveryWayOutRaisesOnCloseAndStoresTheVolumesUntouched) {
  const char* const ways[] = {"back button", "back action"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    // Stored values are wiped on each pass, so what is found after the close was written by this
    // way out and not by the one before.
    engine::Prefs::Default().DeleteAll();
    engine::Prefs::Default().Save();
    SetMixer(kHalfDb);
    closes = 0;
    Open();
    if (std::string(way) == "back button")
      EXPECT_TRUE(Click("Back Button").clicked);
    else
      BackLogic::GoBack();
    Settle();
    EXPECT_FALSE(Modals().ModalIsVisible());
    EXPECT_EQ(closes, 1);
    // No slider was moved, so the stored level must equal the one the mixer had before the menu
    // opened.
    for (const char* key : {"masterVol", "musicVol", "effectsVol"}) EXPECT_NEAR(StoredFloat(key), kHalfDb, 0.05) << key;
  }
  EXPECT_EQ(quits, 0);
}

TEST_F(BattleMenuTest, TheLeaveQuestionReturnsToTheMenuUntilConfirmed) {
  Open();
  ASSERT_TRUE(Click("Quit Button").clicked);
  EXPECT_FALSE(Active("Menu"));
  EXPECT_EQ(Text("Header"), "Leave Match?");
  EXPECT_EQ(Text("Description"), "Are you sure you want to leave the match?");
  // One close button: the question's, not the menu's beside it.
  EXPECT_TRUE(Active("Close Button"));
  EXPECT_FALSE(Active("Back Button"));
  // Cancel ends the question but not the modal: the menu comes back and neither callback has been
  // raised.
  EXPECT_TRUE(Click("Cancel Button").clicked);
  Settle();
  EXPECT_TRUE(Active("Menu"));
  EXPECT_TRUE(Active("Back Button"));
  EXPECT_TRUE(Modals().ModalIsVisible());
  EXPECT_EQ(quits, 0);

  ASSERT_TRUE(Click("Quit Button").clicked);
  Settle();
  ASSERT_TRUE(Click("Confirm Button").clicked);
  Settle();
  // A confirmed quit raises both callbacks, because confirming also hides the menu and every hide
  // raises OnClose.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Modals().ModalIsVisible());
}

TEST_F(BattleMenuTest, WhileTheMatchIsSetUpTheQuestionHidesTheQuitButton) {
  // The manager has to exist before Engine() can return an engine to put into INIT.
  BattleManager::GetOrCreate("Battle Manager");
  ASSERT_NE(BattleManager::Engine(), nullptr);
  BattleManager::Engine()->SetEngineState(BattleEngine::State::INIT);
  Open();
  ASSERT_TRUE(Click("Quit Button").clicked);
  EXPECT_FALSE(Find("Quit Button")->activeSelf());
}

TEST_F(BattleMenuTest, TheReportFormThanksAndClosesTheMenuTwoSecondsLater) {
  Open();
  ASSERT_TRUE(Click("Feedback Button").clicked);
  EXPECT_FALSE(Active("Menu"));
  EXPECT_TRUE(Active("Feedback"));
  EXPECT_EQ(Text("Feedback Header"), "Have you encountered an error?");
  EXPECT_EQ(Text("Feedback Description"), "Please write a short description of the problem:");
  Find("Description Field")->GetComponent<engine::InputField>()->SetText("units froze");
  ASSERT_TRUE(Click("Send Button").clicked);
  EXPECT_TRUE(Active("Thanks"));
  // FEEDBACK_CLOSE_DELAY is 2 seconds: after 1.5 the thanks still stand, and another 1.0 makes
  // 2.5, past the delay.
  h.StepSeconds(1.5f);
  EXPECT_TRUE(Modals().ModalIsVisible()) << "the thanks stay a moment";
  h.StepSeconds(1.0f);
  Settle();
  EXPECT_FALSE(Modals().ModalIsVisible());
  EXPECT_EQ(closes, 1);
}

TEST(BattleMenuModal, TheReportCarriesTheRoundMessageOnlyWhenOneWasRecorded) {
  const std::string message = R"({"action":"round"})";
  struct Case {
    const char* name;
    const std::string* round;
    bool hasReport;
  };
  // A null round message must leave "report" out of the form altogether, not send it empty.
  const Case cases[] = {{"outside testing mode", nullptr, false}, {"a recorded round", &message, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldMap fields = BattleMenu_Modal::FeedbackFields("units froze", c.round);
    ASSERT_NE(fields.Find("description"), nullptr);
    EXPECT_EQ(*fields.Find("description"), "units froze");
    EXPECT_EQ(fields.Find("report") != nullptr, c.hasReport);
    if (c.hasReport) {
      EXPECT_EQ(*fields.Find("report"), message);
    }
  }
}

}  // namespace
}  // namespace Skarnvald
