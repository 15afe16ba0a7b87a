/*
 * Checks the cutting of long messages by itself, then the dialog as the debug overlay opens it.
 * OpenWithError logs an error and waits for the modal, after which tests call Setup directly and
 * read the label and button by node name.
 */
#include "app/dialogs/error_message_modal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/testdata/dialog_test_fixture.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

TEST(ErrorMessageModal, TruncateLogKeepsTheFirstFiveThousandCharacters) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // 6000 characters of two bytes are 12000 bytes. The cut falls after 5000 characters, at byte
  // 10000, where counting bytes would have stopped at 2500 characters.
  std::string e6000;
  for (int i = 0; i < 6000; ++i) e6000 += "\xC3\xA9";  // é, two bytes each
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "boom", "boom"},
      {"exactly the limit", std::string(5000, 'x'), std::string(5000, 'x')},
      {"over the limit", std::string(6000, 'x'), std::string(5000, 'x')},
      {"multi-byte characters are counted, never split", e6000, e6000.substr(0, 10000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorMessage_Modal::TruncateLog(c.in), c.out);
  }
}

class ErrorMessageModalTest : public dialog_test::DialogTest {
 protected:
  // The run's first error opens the dialog in the debug overlay.
  ErrorMessage_Modal* OpenWithError(const std::string& text) {
    // Logging alone opens the dialog, so the wait is bounded and the result can be null; callers
    // assert on it before going on.
    engine::Log::Error(text);
    h.StepUntil([] { return GUIManager::Debug()->ModalIsVisible(); }, 60);
    auto* modal = dynamic_cast<ErrorMessage_Modal*>(GUIManager::Debug()->CurrentModal());
    EXPECT_NE(modal, nullptr);
    return modal;
  }
  std::string Message() { return Text("Message"); }
};

TEST_F(ErrorMessageModalTest, ListsItsMessagesNewestLastAndCutsLongOnes) {
  ErrorMessage_Modal* modal = OpenWithError("first");
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(ButtonText("Close Button"), "CLOSE AND SEND ERROR LOG");
  // The overlay's text is kept whole as a prefix and only searched for "first", so the test does
  // not depend on what else the line contains.
  const std::string first = Message();
  EXPECT_NE(first.find("first"), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 2), "\n\n");

  modal->Setup("second");
  modal->Setup(std::string(6000, 'y'));
  EXPECT_EQ(Message(), first + "second\n\n" + std::string(5000, 'y') + "\n\n");
  EXPECT_EQ(modal->logs().size(), 3u);
}

TEST_F(ErrorMessageModalTest, HoldsFiftyMessagesAndDropsFurtherOnes) {
  ErrorMessage_Modal* modal = OpenWithError("0");
  ASSERT_NE(modal, nullptr);
  // The opening error is entry one, and 1 to 49 bring the list to exactly 50.
  for (int i = 1; i < 50; ++i) modal->Setup(std::to_string(i));
  ASSERT_EQ(modal->logs().size(), ErrorMessage_Modal::MAX_LOG_ENTRIES);
  const std::string full = Message();
  EXPECT_NE(full.find("\n\n49\n\n"), std::string::npos);
  // The full list leaves the label untouched, while the button is set up again.
  modal->Setup("fifty-one");
  EXPECT_EQ(modal->logs().size(), ErrorMessage_Modal::MAX_LOG_ENTRIES);
  EXPECT_EQ(Message(), full);
  EXPECT_EQ(ButtonText("Close Button"), "CLOSE AND SEND ERROR LOG");  // still armed
}

TEST_F(ErrorMessageModalTest, CloseButtonGoesBackAndClosesTheOverlay) {
  ASSERT_NE(OpenWithError("broken"), nullptr);
  h.StepFrame();
  // Closing takes two steps: the modal is hidden at once, but it stays the current modal until a
  // further frame has run.
  ASSERT_TRUE(Click("Close Button").clicked);  // no REST client here: nothing is sent
  EXPECT_FALSE(GUIManager::Debug()->ModalIsVisible());
  h.StepFrame();
  EXPECT_EQ(GUIManager::Debug()->CurrentModal(), nullptr);
}

}  // namespace
}  // namespace Skarnvald
