/*
 * Runs the dialog that sorts players into newcomers and experts. Setup connects each button to its
 * choice and fills in the texts. Both choices play the press effect and close the dialog with a
 * forced hide; the newcomer is first sent to the battle page with the tutorial option set, while
 * the expert has the tutorial marked completed and gets the top bar back.
 */
#include "battle_ui/tutorial/tutorial_selection_modal.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/pages/top_bar_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_ui_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

// Passes the layout references through the clone map, so that a copy of the dialog works with its
// own buttons and labels and not with those of its source.
void TutorialSelection_Modal::OnCloned(const engine::CloneMap& map) {
  buttonNewbie = map.Remap(buttonNewbie);
  buttonExpert = map.Remap(buttonExpert);
  labelNewbie = map.Remap(labelNewbie);
  labelExpert = map.Remap(labelExpert);
  headerLabel = map.Remap(headerLabel);
}

void TutorialSelection_Modal::Setup() {
  // The click handlers hold only a weak reference, so a click that arrives after the dialog is
  // gone does nothing.
  engine::Weak<TutorialSelection_Modal> self(this);
  if (ButtonClickBehaviour* b = buttonNewbie.Get())
    b->OnButtonClick = [self] { engine::IfAlive(self, [](TutorialSelection_Modal& m) { m.ChooseNewbie(); }); };
  if (ButtonClickBehaviour* b = buttonExpert.Get())
    b->OnButtonClick = [self] { engine::IfAlive(self, [](TutorialSelection_Modal& m) { m.ChooseExpert(); }); };
  if (engine::Label* l = labelNewbie.Get()) l->SetText(TranslatedTerm::Tutorial::imanewbie());
  if (engine::Label* l = labelExpert.Get()) l->SetText(TranslatedTerm::Tutorial::imanexpert());
  if (engine::Label* l = headerLabel.Get()) l->SetText(TranslatedTerm::Tutorial::autobattlerfamiliarity());
}

void TutorialSelection_Modal::ChooseNewbie() {
  if (PageManager* pages = GUIManager::Page())
    pages->Show(PageState::BATTLE_UI, PageOptions::GetInstance(BattleUI_Page::PAGE_OPTIONS_IS_TUTORIAL_BATTLE, true),
                false);
  if (ButtonClickBehaviour* b = buttonNewbie.Get()) PressEffect(b->node());
  // The forced form is needed because the dialog is opened with hiding blocked, and an ordinary
  // Hide(false) is refused then.
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(true);
}

void TutorialSelection_Modal::ChooseExpert() {
  DataManager::TutorialIsCompleted(true);
  if (ButtonClickBehaviour* b = buttonExpert.Get()) PressEffect(b->node());
  if (TopBarManager* bar = GUIManager::TopBar()) bar->ToggleShow(true);
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(true);
}

void TutorialSelection_Modal::PressEffect(engine::Node* button) {
  // The button may be destroyed during the 0.1 seconds of the first tween, so its completion looks
  // the node up again before scaling it.
  engine::Weak<engine::Node> target(button);
  // Shrinks to 0.93 in 0.1 seconds, then returns to 1 in 0.05. The way back targets a fixed 1, so
  // it suits buttons whose resting scale is 1.
  engine::Tweens::Scale(button, {PRESS_SCALE, PRESS_SCALE, PRESS_SCALE}, 0.1f)
      .SetEase(engine::Ease::OutCirc)
      .OnComplete([target] {
        if (engine::Node* n = target.Get()) engine::Tweens::Scale(n, {1, 1, 1}, 0.05f);
      });
}

void TutorialSelection_Modal::RegisterComponentType() {
  RegisterModalType<TutorialSelection_Modal>("TutorialSelection_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<TutorialSelection_Modal>("TutorialSelection_Modal", "TutorialSelection_Modal")
      .Field("buttonNewbie", &TutorialSelection_Modal::buttonNewbie)
      .Field("buttonExpert", &TutorialSelection_Modal::buttonExpert)
      .Field("labelNewbie", &TutorialSelection_Modal::labelNewbie)
      .Field("labelExpert", &TutorialSelection_Modal::labelExpert)
      .Field("headerLabel", &TutorialSelection_Modal::headerLabel);
}

}  // namespace Skarnvald
