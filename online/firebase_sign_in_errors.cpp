/*
 * Listens to the shared sign-in object's errors while enabled and shows each on a label for a
 * limited time. OnError picks the words with TextFor, then starts Display, which sets the text,
 * waits and empties the label.
 */
#include "online/firebase_sign_in_errors.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"

namespace Skarnvald::VelkorGames::Authentication {

void FirebaseSignInErrors::OnEnable() {
  if (!errorField.Get()) errorField = engine::Weak<engine::Label>(node()->GetComponent<engine::Label>());
  Velkor_FirebaseSignIn* signIn = Velkor_FirebaseSignIn::Instance();
  if (!signIn) return;
  source_ = engine::Weak<Velkor_FirebaseSignIn>(signIn);
  engine::Weak<FirebaseSignInErrors> self(this);
  handle_ = signIn->OnError.Add([self](const Velkor_FirebaseSignIn::Error& error) {
    if (auto* me = self.Get()) me->OnError(error);
  });
}

void FirebaseSignInErrors::OnDisable() { handle_.Reset(); }

// Text is chosen in order: the table's words for the innermost identity code, then that
// exception's own message if `detailed`, else the general message.
std::string FirebaseSignInErrors::TextFor(const Velkor_FirebaseSignIn::Error& error) const {
  const engine::TaskException* e = error.Exception.get();
  if (!e || e->inner.empty()) {
    engine::Log::Info("Velkor Firebase Signin ERROR: " + error.Message);
    return error.Message;
  }
  // Follows the first inner exception down to the deepest one: for A holding B holding C, C
  // supplies the code and message.
  e = e->inner.front().get();
  while (e && !e->inner.empty()) e = e->inner.front().get();
  if (e->identityCode) {
    std::int32_t code = static_cast<std::int32_t>(*e->identityCode);
    engine::Log::Info("Velkor Firebase Signin ERROR(" + std::to_string(code) + "): " + e->message);
    for (const auto& row : errorMessages) {
      if (row.code != code) continue;
      // The first row with the code decides; if its text is empty the search ends and the fallback
      // below applies.
      if (!row.Message.empty()) return row.Message;
      break;
    }
    return detailed ? e->message : error.Message;
  }
  engine::Log::Info("Velkor Firebase Signin ERROR: " + e->message);
  return detailed ? e->message : error.Message;
}

void FirebaseSignInErrors::OnError(const Velkor_FirebaseSignIn::Error& error) {
  std::string text = TextFor(error);
  // The error is logged by TextFor even when the component is inactive and shows nothing.
  if (isActiveAndEnabled()) StartRoutine(Display(std::move(text)));
}

// `text` is taken by value so that the coroutine owns it. The label is looked up again after the
// wait because it may have been destroyed meanwhile.
engine::Routine FirebaseSignInErrors::Display(std::string text) {
  if (auto* label = errorField.Get()) label->SetText(text);
  co_await engine::Seconds(displayForSeconds);
  if (auto* label = errorField.Get()) label->SetText("");
}

}  // namespace Skarnvald::VelkorGames::Authentication
