// A finished outside-identity sign-in, through a real Secret Service and the real page
// framework: the adopted token is stored and the connect flow starts again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include "app/startup/front_end_router.h"
#include "app/testdata/frame_test_fixture.h"
#include "engine/net/credential_store.h"
#include "online/data_manager.h"
#include "online/device_token_store.h"
#include "online/login_manager.h"
#include "online/token_stores.h"
#include "online/velkor_firebase_sign_in.h"

namespace Skarnvald::frame_test {
namespace {

// Needs a reachable Secret Service. Without one the test is skipped, unless SKV_IN_KEYRING is 1:
// then it fails, so a run that is meant to have a keyring cannot pass by skipping.
class SignInReconnectTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The process id in the name keeps test runs that share one keyring apart.
    storage = std::make_shared<engine::CredentialStore>("org.skarnvald.test.router" + std::to_string(::getpid()));
    // The load serves as a probe: only Unavailable counts as no service, whatever else it reports
    // about the entry.
    if (storage->Load(DeviceTokenStore::KEY).status == engine::CredentialStatus::Unavailable) {
      const char* inKeyring = std::getenv("SKV_IN_KEYRING");
      if (inKeyring && std::string(inKeyring) == "1") FAIL() << "Secret Service did not answer";
      GTEST_SKIP() << "no Secret Service reachable; run under tools/with_keyring.sh";
    }
    storage->Remove(DeviceTokenStore::KEY);
    // Redirected before the sign-in runs, so the adopted token lands in the test's own storage.
    DeviceTokenStore::SetDefaultStorage(storage);
    VelkorGames::Authentication::Velkor_FirebaseSignIn::ResetForTests();
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped or failed, so it has to cope with a half-prepared
    // fixture.
    if (storage) storage->Remove(DeviceTokenStore::KEY);
    VelkorGames::Authentication::Velkor_FirebaseSignIn::ResetForTests();
    VelkorGames::TokenStores::ResetForTests();
    DeviceTokenStore::SetDefaultStorage(nullptr);
    LoginManager::ResetForTests();
    DataManager::APIToken("");
    FrameTest::TearDown();
  }
  std::shared_ptr<engine::CredentialStore> storage;
};

TEST_F(SignInReconnectTest, AnAdoptedTokenIsStoredAndTheConnectFlowStartsAgain) {
  GameManager* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
  // Switched off before the first frame, because Start reads it; the test shows its pages itself.
  gm->runStartRoutine = false;
  ASSERT_TRUE(MakeGui());
  ASSERT_TRUE(ShowAndWait(PageState::MAIN, true));
  // Connected beforehand, so that the false found at the end proves that the adoption reset it.
  LoginManager::Instance().IsConnected(true);

  ASSERT_NE(VelkorGames::Authentication::Velkor_FirebaseSignIn::Instance(), nullptr);
  VelkorGames::Authentication::Velkor_FirebaseSignIn::SignInWithToken("ADOPTED-TOKEN");
  // The Secret Service answers on its own thread; the world keeps stepping meanwhile.
  bool reconnected = false;
  // Up to 4000 rounds with a 5 ms sleep each, so the wait gives up after 20 seconds or a little
  // more; it ends at the first frame that shows the connecting page.
  for (int i = 0; i < 4000 && !reconnected; ++i) {
    h.StepFrame();
    reconnected = Current() == PageState::CONNECTING;
    if (!reconnected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(reconnected);
  EXPECT_EQ(DataManager::APIToken(), "ADOPTED-TOKEN");
  EXPECT_FALSE(LoginManager::Instance().IsConnected()) << "the new identity connects anew";
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "ADOPTED-TOKEN");
  // Connect stores the time before it shows the connecting page, so the value is already there.
  EXPECT_EQ(GameManager::ReadResumeTime(), now);
}

}  // namespace
}  // namespace Skarnvald::frame_test
