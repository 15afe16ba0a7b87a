/*
 * Builds a confirmation dialog by hand, clicks its buttons by node name and checks that the
 * owner's handlers run. It then calls Show again with other texts and a new confirm handler, and
 * finally hides the panel.
 */
#include "app/widgets/page_element_confirmation_dialog.h"

#include <gtest/gtest.h>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "app/widgets/testdata/widget_test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

using testing::Panel;
using testing::UiFixture;

TEST(PageElementConfirmationDialog, ButtonsRaiseTheOwnersHandlers) {
  UiFixture f;
  engine::Node* panel = engine::Canvas::CreateRectNode("Confirmation", f.canvas, {600, 400});
  auto* d = panel->AddComponent<PageElement_ConfirmationDialog>();
  d->labelConfirmationHeader = engine::Canvas::CreateRectNode("Header", panel)->AddComponent<engine::Label>();
  d->labelConfirmationDescription = engine::Canvas::CreateRectNode("Description", panel)->AddComponent<engine::Label>();
  MainButton* confirm = MainButton::Create("Confirm Button", panel, {200, 80});
  // At x = -150 and 150 with a width of 200, the two buttons leave a gap of 100 between them, so
  // neither covers the other.
  confirm->GetComponent<engine::RectTransform>()->anchoredPosition = {-150, -100};
  MainButton* cancel = MainButton::Create("Cancel Button", panel, {200, 80});
  cancel->GetComponent<engine::RectTransform>()->anchoredPosition = {150, -100};
  engine::Node* close = Panel("Close Button", panel, {60, 60}, {250, 150});
  // buttonComponent is not assigned by hand, so the click behaviour added below relies on this
  // button being on the same node.
  close->AddComponent<engine::Button>();
  d->buttonConfirm = confirm;
  d->buttonCancel = cancel;
  d->buttonClose = close->AddComponent<ButtonClickBehaviour>();
  // Starting hidden makes the later activeSelf check prove that Show activated the panel.
  panel->SetActive(false);

  std::string said;
  d->OnConfirm = [&] { said += "confirm "; };
  d->OnCancel = [&] { said += "cancel "; };
  d->OnClose = [&] { said += "close "; };
  d->Show("Quit Game?", "Are you sure you want to quit the game?");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(confirm->buttonLabel->text(), "CONFIRM");
  EXPECT_EQ(cancel->buttonLabel->text(), "CANCEL");
  EXPECT_EQ(d->labelConfirmationHeader->text(), "Quit Game?");
  f.h.StepFrame();
  // The three clicks follow each other without a wait because the cooldown belongs to each button
  // and not to the dialog.
  EXPECT_TRUE(engine::PointerRouter::Click("Confirm Button").clicked);
  EXPECT_TRUE(engine::PointerRouter::Click("Cancel Button").clicked);
  EXPECT_TRUE(engine::PointerRouter::Click("Close Button").clicked);
  EXPECT_EQ(said, "confirm cancel close ");
  EXPECT_TRUE(panel->activeSelf());  // the owner hides it

  // A second Show replaces the handlers of the first; the owner's new slot is used.
  f.h.StepSeconds(0.2);
  // This handler assigns where the first one appended, so the old handler running in its place
  // would leave a different string.
  d->OnConfirm = [&] { said = "new confirm"; };
  d->Show("Sure?", "Really?", "Yes", "No");
  EXPECT_EQ(confirm->buttonLabel->text(), "YES");
  engine::PointerRouter::Click("Confirm Button");
  EXPECT_EQ(said, "new confirm");
  d->Hide();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace Skarnvald
