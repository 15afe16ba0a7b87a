#include "online/firebase_module.h"

#include <gtest/gtest.h>

#include "online/firebase_token_provider.h"
#include "online/game_mock.h"
#include "online/google_play_games.h"
#include "online/velkor_sign_in.h"

namespace Skarnvald::VelkorGames::Authentication {
namespace {

// Without a configured identity service a sign-in fails, and a user of an earlier
// sign-in does not survive it; the token provider then hands out no token.
TEST(FirebaseModule, AFailedSignInForgetsTheEarlierUser) {
  engine::IdentityService::Default().Configure({});
  FirebaseModule& module = FirebaseModule::Instance();
  std::vector<bool> changes;
  module.OnAuthenticationChanged = [&](bool signedIn) { changes.push_back(signedIn); };
  module.User(std::make_shared<engine::IdentityUser>(engine::IdentityUser{"L-1", "a@skv.test", "password", "IDTOK"}));
  FirebaseTokenProvider provider;
  EXPECT_EQ(provider.TokenAsync(), "IDTOK");

  std::optional<bool> result;
  module.SignInWithCredentialAsync(engine::IdentityCredential::Email("a@skv.test", "pw"),
                                   [&](bool ok) { result = ok; });
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
  EXPECT_FALSE(module.IsAuthenticated());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(provider.TokenAsync(), "");
  module.OnAuthenticationChanged = nullptr;
}

TEST(GooglePlayGames, IsNeverAvailableAndForgetsItsStartOnSignOut) {
  GooglePlayGames& games = GooglePlayGames::Instance();
  EXPECT_FALSE(games.IsAvailable());
  games.Init(false);
  EXPECT_TRUE(games.IsInitiated());
  games.SetNotAuthenticated();
  EXPECT_FALSE(games.IsInitiated());
}

}  // namespace
}  // namespace Skarnvald::VelkorGames::Authentication
