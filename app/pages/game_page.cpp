/*
 * Gives pages empty default show hooks and two ways to request data: with callbacks, or as a
 * routine that holds the show until the outcome is known. Both LoadDataBeforeShow overloads end in
 * one implementation, which sends through the virtual LoadData and waits on a state shared with
 * its callbacks. A reply, a failure and the time-out compete, and the first to arrive decides the
 * outcome.
 */
#include "app/pages/game_page.h"

#include <memory>
#include <optional>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

PageOptionsPtr GamePage::CurrentPageOptions() const {
  if (PageManager* pm = GUIManager::Page()) return pm->GetPageOptions();
  return PageOptions::GetInstance();
}

engine::Routine GamePage::OnBeforeShow() { co_return; }
engine::Routine GamePage::OnShow() { co_return; }

engine::Routine GamePage::RunOnBeforeShow() { co_await OnBeforeShow(); }
engine::Routine GamePage::RunOnShow() { co_await OnShow(); }

void GamePage::LoadData(const std::string& url, SuccessCallback returnSuccess, FailCallback returnFail) {
  LoadData(url, nullptr, std::move(returnSuccess), std::move(returnFail));
}

void GamePage::LoadData(const std::string& url, const FieldMap* postData, SuccessCallback returnSuccess,
                        FailCallback returnFail) {
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    // Here the failure callback runs before LoadData returns, so a caller must have everything it
    // touches ready before the call.
    engine::Log::Error("No REST client for " + url);
    if (returnFail) returnFail("no REST client");
    return;
  }
  auto onSuccess = Bind<const engine::Json&>(this, [returnSuccess](const engine::Json& reply) {
    if (returnSuccess) returnSuccess(reply);
  });
  auto onFail = Bind<const std::string&>(this, [returnFail](const std::string& message) {
    if (returnFail) returnFail(message);
  });
  // Null selects the request without form fields; an empty map still goes out through the overload
  // that takes fields.
  if (postData)
    api->Post(*postData, url, onSuccess, onFail);
  else
    api->Post(url, onSuccess, onFail);
}

engine::Routine GamePage::LoadDataBeforeShow(std::string url, SuccessCallback returnSuccess, FailCallback returnFail) {
  return LoadDataBeforeShowImpl(std::move(url), std::nullopt, std::move(returnSuccess), std::move(returnFail));
}

engine::Routine GamePage::LoadDataBeforeShow(std::string url, FieldMap postData, SuccessCallback returnSuccess,
                                             FailCallback returnFail) {
  return LoadDataBeforeShowImpl(std::move(url), std::move(postData), std::move(returnSuccess), std::move(returnFail));
}

// The parameters are taken by value because the routine is suspended while it waits, and
// references to a caller's arguments could dangle by then.
engine::Routine GamePage::LoadDataBeforeShowImpl(std::string url, std::optional<FieldMap> postData,
                                                 SuccessCallback returnSuccess, FailCallback returnFail) {
  struct Arrival {
    bool arrived = false;
    std::optional<engine::Json> reply;
    std::string message;
  };
  // Shared with both callbacks, which may still be called after this routine has ended and must
  // then find valid memory.
  auto state = std::make_shared<Arrival>();
  auto success = [state](const engine::Json& reply) {
    if (state->arrived) return;
    state->arrived = true;
    state->reply = reply;
  };
  // Any failure ends the wait, also one without a text: otherwise the show would hang.
  auto fail = [state](const std::string& message) {
    if (state->arrived) return;
    state->arrived = true;
    state->message = message;
  };
  LoadData(url, postData ? &*postData : nullptr, success, fail);

  // Counted from after the request is sent: at a time of 12.0 the wait gives up at 42.0.
  const double deadline = engine::Time::unscaledTime() + LOAD_DATA_TIMEOUT_SECONDS;
  // Named, not a temporary: g++ 12 destroys the temporaries of a co_await operand twice,
  // which over-released the captured state.
  auto arrivedOrLate =
      engine::Until([state, deadline] { return state->arrived || engine::Time::unscaledTime() >= deadline; });
  co_await arrivedOrLate;
  if (!state->arrived) {
    // Marking the time-out as an arrival makes both callbacks ignore an answer that comes later.
    state->arrived = true;
    state->message = "no answer from " + url + " in time";
    engine::Log::Warning(state->message);
  }
  if (state->reply) {
    if (returnSuccess) returnSuccess(*state->reply);
  } else if (!state->message.empty()) {
    // A failure without a text has ended the wait but reaches neither callback, so a page cannot
    // count on one of them being called.
    if (returnFail) returnFail(state->message);
  }
  co_await engine::NextFrame();
}

void GamePage::RegisterComponentType() { RegisterPageType<GamePage>("GamePage"); }

}  // namespace Skarnvald
