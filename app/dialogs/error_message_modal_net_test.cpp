// The error dialog's report, as the game's REST server receives it.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/error_message_modal.h"
#include "app/startup/app_components.h"
#include "app/widgets/main_button.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/content/content_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_query.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

// Builds the portrait error layout directly on a canvas, without the debug overlay, and points it
// at a test server. The token and user id set here are what the tests look for, or expect to be
// absent, in the received form.
class ErrorReportNetTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    RegisterAppComponentTypes();
    // The shipped UI manager content names the battle interface's pooled widgets.
    RegisterBattleUIComponentTypes();
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    auto layout = store.LoadTemplateNow("Modals/Error Portrait", error);
    ASSERT_TRUE(layout) << error;
    canvas = engine::Canvas::CreateRoot("Debug Canvas", {1080, 1920});
    engine::Node* node = layout->Instantiate(canvas);
    ASSERT_NE(node, nullptr);
    modal = node->GetComponent<ErrorMessage_Modal>();
    ASSERT_NE(modal, nullptr);
    // The answer is prepared before any click, so the report finds an endpoint that replies with
    // an empty JSON object.
    Serve(R"({"path": "/api/public/log-error", "json": {}})");
    DataManager::APIToken("tok-err-93f1");
    DataManager::User().ID = "user-7";
  }
  void TearDown() override {
    // Secrets are registered with the log, not with this fixture, so they would otherwise go on
    // redacting text in later tests.
    engine::Log::ClearSecrets();
    OnlineNetTest::TearDown();
  }

  // Clicks the close button as a person would and waits for the report.
  test_server::HttpExchange CloseAndReceive() {
    // Waiting stops at the first report, and the run then goes on until idle so that a duplicate
    // would arrive too and break the count of one. If the button or the report is missing, an
    // empty exchange is returned after the failure is recorded.
    harness.StepFrame();
    engine::Node* button = engine::UiQuery::Find(*canvas, "Close Button");
    EXPECT_NE(button, nullptr);
    if (!button) return {};
    EXPECT_TRUE(engine::PointerRouter::Click(*button).clicked);
    EXPECT_TRUE(RunUntil([&] { return !RequestsTo("/api/public/log-error").empty(); }));
    RunUntilIdle();
    auto reports = RequestsTo("/api/public/log-error");
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? test_server::HttpExchange{} : reports.back();
  }

  engine::Node* canvas = nullptr;
  ErrorMessage_Modal* modal = nullptr;
};

TEST_F(ErrorReportNetTest, CloseSendsTheMessageAsABugReportWithoutTheToken) {
  modal->Setup("first");
  // The second Setup replaces the button's callback, so the report carries this text alone,
  // although the dialog lists both. Redaction takes out the token's value and leaves the address
  // before it readable.
  modal->Setup("request failed: https://api.example/user/get?token=tok-err-93f1 (500)");
  const auto report = CloseAndReceive();
  EXPECT_EQ(report.Form("type"), "Bug Found");
  EXPECT_EQ(report.Form("user_id"), "user-7");
  const std::string message = report.Form("error_message");
  EXPECT_NE(message.find("request failed: https://api.example/user/get?token="), std::string::npos) << message;
  EXPECT_EQ(message.find("first"), std::string::npos) << "only the latest set-up is sent";
  for (const auto& [key, value] : report.form) {
    // The form's own token field is left out of the check; no other field may contain the value.
    if (key != "token") {
      EXPECT_EQ(value.find("tok-err-93f1"), std::string::npos) << key << ": " << value;
    }
  }
  // Nor does the dialog show it.
  EXPECT_EQ(modal->logs().back().find("tok-err-93f1"), std::string::npos);
}

TEST_F(ErrorReportNetTest, ALongMessageIsSentCutAndPastFiftyTheLatestIsStillSent) {
  for (std::size_t i = 0; i < ErrorMessage_Modal::MAX_LOG_ENTRIES; ++i) modal->Setup("m" + std::to_string(i));
  // With 50 entries AddLog returns early, but Setup still arms the button with the new text, cut
  // from 6000 to 5000 characters.
  modal->Setup(std::string(6000, 'z'));  // not listed any more, but the button sends it
  EXPECT_EQ(modal->logs().size(), ErrorMessage_Modal::MAX_LOG_ENTRIES);
  const auto report = CloseAndReceive();
  const std::string message = report.Form("error_message");
  // Trailing spaces are dropped before comparing, so only the text itself has to match.
  EXPECT_EQ(message.substr(0, message.find_last_not_of(' ') + 1), std::string(5000, 'z'));
}

}  // namespace
}  // namespace Skarnvald
