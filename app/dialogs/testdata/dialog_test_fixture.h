#pragma once
// The app frame's test world with the game's own dialog and page templates (content/)
// bound to their dialog types, and a default audio manager for the volume sliders.
#include <gtest/gtest.h>

#include <string>

#include "app/media/audio_manager.h"
#include "app/pages/modal_config.h"
#include "app/pages/page_config.h"
#include "app/testdata/frame_test_fixture.h"
#include "app/widgets/main_button.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_query.h"

namespace Skarnvald::dialog_test {

class DialogTest : public frame_test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    engine::ContentStore& store = engine::ContentStore::Of(h.world());
    std::string error;
    // The game's templates, then the frame's test managers and pages over them.
    ASSERT_TRUE(store.AddCatalogue(frame_test::SourceDir() / "content/catalogue.json", &error)) << error;
    ASSERT_TRUE(store.AddCatalogue(frame_test::SourceDir() / "app/testdata/frame/catalogue.json", &error)) << error;
    audio = AudioManager::CreateDefault();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(MakeGui(), nullptr);
    Modals().modalConfig->SetAddress(ModalType::SETTINGS_MENU, "Modals/SettingsMenu Landscape",
                                     "Modals/SettingsMenu Portrait");
    Modals().modalConfig->SetAddress(ModalType::GENERIC_CONFIRM, "Modals/GenericConfirm Landscape",
                                     "Modals/GenericConfirm Portrait");
    Modals().modalConfig->SetAddress(ModalType::ERROR, "Modals/Error Landscape", "Modals/Error Portrait");
    Pages().pageConfig->SetAddress(PageState::SETTINGS, "Pages/Settings Landscape", "Pages/Settings Portrait");
  }

  // Widgets of the dialog on show (the debug overlay's first, else of the whole scene),
  // by name.
  engine::Node* Root() {
    if (DebugGUIManager* d = GUIManager::Debug(); d && d->CurrentModal()) return d->CurrentModal()->node();
    ModalManager* m = GUIManager::Modal();
    return m && m->CurrentModal() ? m->CurrentModal()->node() : nullptr;
  }
  engine::Node* Find(std::string_view name) {
    engine::Node* root = Root();
    return root ? engine::UiQuery::Find(*root, name) : engine::PointerRouter::FindInScene(name);
  }
  engine::ClickResult Click(std::string_view name) {
    engine::Node* n = Find(name);
    if (!n) return {false, "no node " + std::string(name)};
    return engine::PointerRouter::Click(*n);
  }
  // The point at `fraction` of the way along the named node's rectangle.
  engine::Vector2 Along(std::string_view name, float fraction) {
    engine::UiRect r = engine::PointerRouter::ScreenRect(*Find(name));
    return {r.min.x + fraction * r.size().x, r.center().y};
  }
  // Presses the slider in its middle and drags to `fraction` of its width.
  void DragSlider(std::string_view name, float fraction) {
    engine::PointerInput::Drag(Along(name, 0.5f), Along(name, fraction));
  }
  engine::Slider* SliderNamed(std::string_view name) {
    engine::Node* n = Find(name);
    return n ? n->GetComponent<engine::Slider>() : nullptr;
  }
  std::string Text(std::string_view name) {
    engine::Node* n = Find(name);
    engine::Label* l = n ? n->GetComponent<engine::Label>() : nullptr;
    return l ? l->text() : "<no label " + std::string(name) + ">";
  }
  // The label text of the named text button.
  std::string ButtonText(std::string_view name) {
    engine::Node* n = Find(name);
    MainButton* b = n ? n->GetComponent<MainButton>() : nullptr;
    return b && b->buttonLabel ? b->buttonLabel->text() : "<no button " + std::string(name) + ">";
  }
  bool Active(std::string_view name) {
    engine::Node* n = Find(name);
    return n && n->activeInHierarchy();
  }
  // The preferences as a new run would read them from the file.
  static float StoredFloat(const std::string& key, float def = 12345) {
    return engine::Prefs(engine::Prefs::Default().path()).GetFloat(key, def);
  }

  AudioManager* audio = nullptr;
};

}  // namespace Skarnvald::dialog_test
