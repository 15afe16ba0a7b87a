/*
 * Shows the settings page over another page, presses each of its text buttons and checks the label
 * and the single log line it causes, then leaves with the back button.
 */
#include "app/dialogs/settings_page.h"

#include <gtest/gtest.h>

#include "app/dialogs/testdata/dialog_test_fixture.h"
#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

class SettingsPageTest : public dialog_test::DialogTest {};

TEST_F(SettingsPageTest, ButtonsLogWhatWasPressedAndBackLeaves) {
  // The news page goes first so that the back button has a page to return to.
  ASSERT_TRUE(ShowAndWait(PageState::NEWS, true));
  ASSERT_TRUE(ShowAndWait(PageState::SETTINGS, true));
  ASSERT_EQ(Current(), PageState::SETTINGS);
  ASSERT_NE(dynamic_cast<Settings_Page*>(Pages().CurrentPageInfo().page()), nullptr);
  struct Case {
    const char* button;
    const char* text;
    const char* logged;
  };
  // The page passes "Game", yet the label is expected to read "GAME": the button shows capitals.
  const Case cases[] = {
      {"Game Button", "GAME", "GAME"},
      {"Video Button", "VIDEO", "VIDEO"},
      {"Sound Button", "SOUND", "SOUND"},
      {"Keys Button", "KEYS", "KEYS"},
      {"Test Button", "ENGLISH", "TEST BUTTON PRESSED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(ButtonText(c.button), c.text);
    // A fresh capture in each round, so the one line counted below belongs to this click.
    engine::LogCapture log;
    ASSERT_TRUE(Click(c.button).clicked);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].first, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].second, c.logged);
  }
  ASSERT_TRUE(Click("Back Button").clicked);
  Settle();
  EXPECT_EQ(Current(), PageState::NEWS);
}

}  // namespace
}  // namespace Skarnvald
