/*
 * Prepares the settings page before it shows: one table gives each text button its label and a
 * handler that logs a fixed line, and the back button is tied to the general back action. No
 * setting is read or changed here.
 */
#include "app/dialogs/settings_page.h"

#include <string>

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/core/log.h"

namespace Skarnvald {

// Points the copy's references at its own buttons, so that OnBeforeShow does not set up those of
// the source.
void Settings_Page::OnCloned(const engine::CloneMap& map) {
  gameButton = map.Remap(gameButton);
  videoButton = map.Remap(videoButton);
  soundButton = map.Remap(soundButton);
  keysButton = map.Remap(keysButton);
  test = map.Remap(test);
  backButton = map.Remap(backButton);
}

engine::Routine Settings_Page::OnBeforeShow() {
  struct Entry {
    engine::Weak<MainButton>* button;
    const char* text;
    const char* logLine;
  };
  const Entry entries[] = {
      {&gameButton, "Game", "GAME"}, {&videoButton, "Video", "VIDEO"},          {&soundButton, "Sound", "SOUND"},
      {&keysButton, "Keys", "KEYS"}, {&test, "ENGLISH", "TEST BUTTON PRESSED"},
  };
  // A button absent from the layout is skipped. The handler owns its line, since the table is gone
  // by the time of a press.
  for (const Entry& e : entries)
    if (MainButton* b = e.button->Get())
      b->Setup(e.text, MainButtonColorPreset::BLACK, [line = std::string(e.logLine)] { engine::Log::Info(line); });
  if (ButtonClickBehaviour* b = backButton.Get()) b->OnButtonClick = [] { BackLogic::GoBack(); };
  // Waiting comes last, so the buttons are ready a frame before the routine ends.
  co_await engine::NextFrame();
}

void Settings_Page::RegisterComponentType() {
  RegisterPageType<Settings_Page>("Settings_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Settings_Page>("Settings_Page", "Settings_Page")
      .Field("gameButton", &Settings_Page::gameButton)
      .Field("videoButton", &Settings_Page::videoButton)
      .Field("soundButton", &Settings_Page::soundButton)
      .Field("keysButton", &Settings_Page::keysButton)
      .Field("test", &Settings_Page::test)
      .Field("backButton", &Settings_Page::backButton);
}

}  // namespace Skarnvald
