/*
 * Checks the countdown's texts, sizes, hiding and alpha by stepping frames on a landscape page.
 * The fixture fetches the controller and its label and activates the controller's node, and the
 * tests then call the controller directly in place of engine messages. Many expectations come in
 * pairs, one right after the call and one a frame later, because Update writes the number only on
 * the next frame. Start times carry a fraction so that the frames stepped don't cross a whole
 * second by chance.
 */
#include "battle_ui/round_hud/battle_ui_countdown_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "battle_ui/testdata/battle_ui_fixture.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;

class CountdownTest : public testing::BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    if (HasFatalFailure()) return;
    page = MakePage(GameFormatType::LANDSCAPE);
    ASSERT_NE(page, nullptr);
    countdown = page->countdownController.Get();
    ASSERT_NE(countdown, nullptr);
    // Shown() asks for activity in the hierarchy, so the label can count as shown only while the
    // controller's node is active too.
    countdown->node()->SetActive(true);
    label = countdown->textLabel.Get();
    ASSERT_NE(label, nullptr);
  }
  bool Shown() const { return label->node()->activeInHierarchy(); }
  // Steps frames until the timer is at or below `seconds`.
  void StepTo(float seconds) {
    // A failed assertion here leaves just this helper; the calling test goes on.
    ASSERT_TRUE(harness.StepUntil([&] { return countdown->timer <= seconds; }, 2000)) << seconds;
  }
  BattleUI_Page* page = nullptr;
  BattleUI_CountdownController* countdown = nullptr;
  engine::Label* label = nullptr;
};

TEST_F(CountdownTest, TheBuyRoundCountShowsTheSecondsInTheirSizeAndHidesBelowOne) {
  EXPECT_FALSE(Shown()) << "hidden until the first countdown";
  countdown->InitiateCountdown(12.5f, State::BUY_ROUND, true);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::PreparationPhase());
  const std::string holder = TranslatedTerm::Battle::BattleStartingIn() + ": ";
  // One frame takes a little off 12.5, which still rounds down to 12.
  harness.StepFrame();
  EXPECT_EQ(label->text(), holder + "\n <size=60>12");
  StepTo(6.0f);
  // The timer may stop at exactly 6.0, which still reads 6 in the small size; one more frame makes
  // sure it is below.
  harness.StepFrame();
  EXPECT_EQ(label->text(), holder + "\n <size=75>5") << "from 5.99 s the number is drawn larger";
  StepTo(0.95f);
  EXPECT_EQ(label->text(), holder + "\n <size=75>0") << "between 1.0 and 0.9 s the number is 0";
  EXPECT_TRUE(Shown());
  // These frames carry the timer from about 0.95 past HIDE_AT, where Update hides the label and
  // clears isActive.
  harness.StepFrames(5);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(countdown->isActive);
}

TEST_F(CountdownTest, EachStateGivesItsText) {
  struct Case {
    State state;
    std::string first;  // at once
    std::string next;   // on the next frame
  };
  const std::string init = TranslatedTerm::Battle::InitializingMatch() + "..";
  const Case cases[] = {
      {State::INIT, "", init + "\n <size=60>20"},
      {State::BUY_ROUND, TranslatedTerm::Battle::PreparationPhase(),
       TranslatedTerm::Battle::BattleStartingIn() + ": \n <size=60>20"},
      // Another state blanks the label and leaves the count running: only tag and number.
      {State::PLAYBACK, "", "\n <size=60>20"},
      {State::ROUND_END, "", "\n <size=60>20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.state)));
    // Starting each case from a running buy round gives the label and prefix something to lose, so
    // the blanking is really tested, and keeps isActive set for the states that don't set it.
    countdown->InitiateCountdown(21.0f, State::BUY_ROUND, true);
    harness.StepFrame();
    // Playback and round end ignore the 20.5: their 20 comes from the earlier 21.0 less the frames
    // stepped, while the first two cases count from 20.5 itself.
    countdown->InitiateCountdown(20.5f, c.state, true);
    EXPECT_EQ(label->text(), c.first);
    harness.StepFrame();
    EXPECT_EQ(label->text(), c.next);
  }
}

TEST_F(CountdownTest, WaitingIsOverwrittenByARunningCountAndTheUIStateSetsTheAlpha) {
  countdown->WaitingForOpponents();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::WaitingOnOpponents());
  countdown->InitiateCountdown(8.5f, State::BUY_ROUND, true);
  harness.StepFrame();
  // Called during a count this time, so the waiting text lasts until the next frame writes 8
  // again.
  countdown->WaitingForOpponents();
  harness.StepFrame();
  EXPECT_EQ(label->text(), TranslatedTerm::Battle::BattleStartingIn() + ": \n <size=60>8");

  engine::CanvasGroup* group = countdown->canvasGroup.Get();
  ASSERT_NE(group, nullptr);
  struct Case {
    UIState state;
    float alpha;
  };
  // The order matters: DEBUG follows GAME_END and expects 0 because that state leaves the alpha as
  // it was.
  for (const Case& c : {Case{UIState::INTERMISSION, 0}, Case{UIState::PLAYING, 1}, Case{UIState::GAME_END, 0},
                        Case{UIState::DEBUG, 0}, Case{UIState::SPECTATING, 1}}) {
    SCOPED_TRACE(std::string(engine::EnumName(c.state)));
    page->SetUIState(c.state);
    EXPECT_EQ(group->alpha(), c.alpha);
  }
  EXPECT_TRUE(countdown->isActive) << "the alpha hides the count without stopping it";
}

}  // namespace
}  // namespace Skarnvald
