/*
 * Opens the confirmation dialog through the modal manager, presses its buttons by node name and
 * checks the texts, the handler that ran and whether the dialog is gone. The handlers do no work
 * of their own: they record an event name, which the tests look up afterwards.
 */
#include "app/dialogs/generic_confirm_modal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/testdata/dialog_test_fixture.h"

namespace Skarnvald {
namespace {

class GenericConfirmModalTest : public dialog_test::DialogTest {
 protected:
  // The callback fills `opened` by reference during the instantiation. A dialog of another type
  // leaves it null, which is why the tests assert on the result.
  GenericConfirm_Modal* Open(const std::string& question) {
    GenericConfirm_Modal* opened = nullptr;
    Modals().Instantiate(ModalType::GENERIC_CONFIRM, [&](Modal* m) {
      opened = dynamic_cast<GenericConfirm_Modal*>(m);
      if (!opened) return;
      opened->Setup(question);
      opened->OnConfirm = [] { frame_test::Record("confirm"); };
      opened->OnCancel = [] { frame_test::Record("cancel"); };
      m->Show();
    });
    Settle();
    return opened;
  }
};

TEST_F(GenericConfirmModalTest, EachButtonRaisesItsHandlerAndHides) {
  struct Case {
    const char* button;
    const char* raised;
  };
  const Case cases[] = {{"Confirm Button", "confirm"}, {"Cancel Button", "cancel"}, {"Close Button", "cancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The rounds share one event list. Without clearing it, the second round would count the first
    // one's "confirm" too and the sum below would be 2.
    frame_test::Events().clear();
    ASSERT_NE(Open(""), nullptr);
    EXPECT_EQ(Text("Header"), "Quit Game?");
    EXPECT_EQ(Text("Description"), "Are you sure you want to quit the game?");
    EXPECT_EQ(ButtonText("Confirm Button"), "CONFIRM");
    EXPECT_EQ(ButtonText("Cancel Button"), "CANCEL");
    ASSERT_TRUE(Click(c.button).clicked);
    EXPECT_TRUE(frame_test::Recorded(c.raised));
    EXPECT_EQ(frame_test::Recorded("confirm") + frame_test::Recorded("cancel"), 1);
    Settle();
    EXPECT_FALSE(Modals().ModalIsVisible());
  }
}

TEST_F(GenericConfirmModalTest, AQuestionTakesTheDescriptionsPlace) {
  ASSERT_NE(Open("Leave the match?"), nullptr);
  EXPECT_EQ(Text("Header"), "Quit Game?");
  EXPECT_EQ(Text("Description"), "Leave the match?");
}

TEST_F(GenericConfirmModalTest, BlockedHideKeepsItOpen) {
  ASSERT_NE(Open(""), nullptr);
  // Blocking stops the hide, not the handler, so "confirm" is still recorded.
  Modals().BlockHide(true);
  ASSERT_TRUE(Click("Confirm Button").clicked);
  Settle();
  EXPECT_TRUE(frame_test::Recorded("confirm"));
  EXPECT_TRUE(Modals().ModalIsVisible());
}

}  // namespace
}  // namespace Skarnvald
