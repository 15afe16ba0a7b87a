/*
 * Tells the component registry how the account pages' components are filled from layout data. Each
 * registration pairs a field name with a pointer to the member it sets, and a codec teaches the
 * field system to read one row of the error label's table. The registration has to run before a
 * layout that uses these components is loaded.
 */
#include "online/sign_in_component_types.h"

#include "engine/content/component_registry.h"
#include "engine/ui/input_field.h"
#include "online/firebase_email_credential_provider.h"
#include "online/firebase_facebook_credential_provider.h"
#include "online/firebase_google_credential_provider.h"
#include "online/firebase_reset_password.h"
#include "online/firebase_sign_in_errors.h"
#include "online/goto_page_button.h"

namespace engine {

// A row of the error label's table: {"code": <identity-service code>, "Message": text}.
template <>
struct FieldCodec<Skarnvald::VelkorGames::Authentication::FirebaseErrorMessages> {
  // The specialization stands ahead of the registration of `errorMessages`, because C++ wants it
  // declared before the first use that would instantiate it.
  static void Read(const Json& v, Skarnvald::VelkorGames::Authentication::FirebaseErrorMessages& out,
                   FieldContext& ctx) {
    if (!v.IsObject()) return ctx.Fail("expected an error message row");
    // Walks the members that are there instead of looking up the two names, so a misspelt key is
    // reported. Names are case-sensitive: "message" fails where "Message" is read. A key left out
    // is no error and leaves that member of `out` as it was.
    for (const auto& [key, value] : v.Members()) {
      if (key == "code")
        FieldCodec<std::int32_t>::Read(value, out.code, ctx);
      else if (key == "Message")
        FieldCodec<std::string>::Read(value, out.Message, ctx);
      else
        return ctx.Fail("unknown field of an error message row: " + std::string(key));
    }
  }
};

}  // namespace engine

namespace Skarnvald {

void RegisterSignInComponentTypes() {
  using namespace VelkorGames::Authentication;
  // InputField belongs to the engine and may have been registered elsewhere, so it alone is
  // guarded by Contains. The types after it are registered without asking.
  auto& r = engine::ComponentRegistry::Instance();
  // The account pages are the first layouts with text entry.
  if (!r.Contains("InputField"))
    r.Register<engine::InputField>("InputField")
        .Field("characterLimit", &engine::InputField::characterLimit)
        .Field("interactable", &engine::InputField::interactable)
        .Field("textComponent", &engine::InputField::textComponent)
        .Field("placeholder", &engine::InputField::placeholder);
  // The strings are the names that layout data uses. A member can be renamed in C++ without
  // touching the layouts as long as its string stays the same.
  r.Register<FirebaseEmailCredentialProvider>("FirebaseEmailCredentialProvider")
      .Field("button", &FirebaseEmailCredentialProvider::button)
      .Field("inputFieldEmail", &FirebaseEmailCredentialProvider::inputFieldEmail)
      .Field("inputFieldPassword", &FirebaseEmailCredentialProvider::inputFieldPassword)
      .Field("createIfNotExist", &FirebaseEmailCredentialProvider::createIfNotExist);
  r.Register<FirebaseFacebookCredentialProvider>("FirebaseFacebookCredentialProvider")
      .Field("button", &FirebaseFacebookCredentialProvider::button)
      .Field("statusLabel", &FirebaseFacebookCredentialProvider::statusLabel)
      .Field("perms", &FirebaseFacebookCredentialProvider::perms);
  r.Register<FirebaseGoogleCredentialProvider>("FirebaseGoogleCredentialProvider")
      .Field("button", &FirebaseGoogleCredentialProvider::button)
      .Field("statusLabel", &FirebaseGoogleCredentialProvider::statusLabel)
      .Field("webClientId", &FirebaseGoogleCredentialProvider::webClientId)
      .Field("useGameSignIn", &FirebaseGoogleCredentialProvider::useGameSignIn)
      .Field("requestIdToken", &FirebaseGoogleCredentialProvider::requestIdToken);
  // The compiler checks the member pointers but not the strings, so a typo in a name still builds.
  r.Register<FirebaseResetPassword>("FirebaseResetPassword")
      .Field("button", &FirebaseResetPassword::button)
      .Field("inputFieldEmail", &FirebaseResetPassword::inputFieldEmail);
  // `errorMessages` holds the rows read by the codec above; the other fields need no codec from
  // here.
  r.Register<FirebaseSignInErrors>("FirebaseSignInErrors")
      .Field("errorField", &FirebaseSignInErrors::errorField)
      .Field("displayForSeconds", &FirebaseSignInErrors::displayForSeconds)
      .Field("detailed", &FirebaseSignInErrors::detailed)
      .Field("errorMessages", &FirebaseSignInErrors::errorMessages);
  // A new serialized member of one of these components also needs a Field entry here, or layout
  // data has no name to set it by.
  r.Register<GotoPageButton>("GotoPageButton")
      .Field("submitButton", &GotoPageButton::submitButton)
      .Field("page", &GotoPageButton::page)
      .Field("addToHistory", &GotoPageButton::addToHistory);
}

}  // namespace Skarnvald
