// Talks to a real Secret Service: run under tools/with_keyring.sh (CTest does).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/net/credential_store.h"
#include "engine/testing/log_capture.h"

namespace engine {
namespace {

// Gives each test a store on the default schema and a key of its own, and removes that key
// afterwards. Without a reachable service the tests are skipped, unless the environment says that
// a keyring was set up for them.
class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs apart on a shared keyring, as in
    // "test-4711-KeysAndSchemasAreSeparate".
    key_ = "test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // NotFound is the normal answer here; only Unavailable stops the test.
    CredentialResult probe = store_.Load(key_);
    if (probe.status == CredentialStatus::Unavailable) {
      const char* inKeyring = std::getenv("SKV_IN_KEYRING");
      // Under the keyring script a silent service is a failure: a skip would hide that nothing was
      // tested.
      if (inKeyring && std::string(inKeyring) == "1") {
        FAIL() << "the keyring session is up but the Secret Service did not answer: " << probe.error;
      }
      GTEST_SKIP() << "no Secret Service reachable (" << probe.error << "); run under tools/with_keyring.sh";
    }
  }
  // Also runs after a failed or skipped test; the result is ignored because the key is often gone
  // already.
  void TearDown() override { store_.Remove(key_); }

  // Pumps like the frame loop until the store has delivered everything.
  void PumpUntilIdle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (store_.Busy()) {
      store_.Pump();
      // A fatal assertion leaves only this helper; the calling test goes on to its own checks.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "credential store never finished";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    store_.Pump();
  }

  CredentialStore store_;
  std::string key_;
};

TEST_F(CredentialStoreTest, StoreLoadRemoveRoundTrip) {
  // Covers a non-ASCII letter, quotes and a length above 300 bytes.
  const std::string secret = "tok-ü-\"quoted\"-" + std::string(300, 'x');
  ASSERT_TRUE(store_.Store(key_, secret).ok());
  CredentialResult loaded = store_.Load(key_);
  ASSERT_EQ(loaded.status, CredentialStatus::Ok) << loaded.error;
  EXPECT_EQ(loaded.secret, secret);

  ASSERT_TRUE(store_.Store(key_, "second").ok());  // replaces, not adds
  EXPECT_EQ(store_.Load(key_).secret, "second");

  EXPECT_EQ(store_.Remove(key_).status, CredentialStatus::Ok);
  EXPECT_EQ(store_.Load(key_).status, CredentialStatus::NotFound);
  EXPECT_EQ(store_.Remove(key_).status, CredentialStatus::NotFound);
}

TEST_F(CredentialStoreTest, KeysAndSchemasAreSeparate) {
  ASSERT_TRUE(store_.Store(key_, "mine").ok());
  EXPECT_EQ(store_.Load(key_ + "-other").status, CredentialStatus::NotFound);
  // The schema name takes part in the match because the store sets SECRET_SCHEMA_NONE, so the same
  // key under another name finds nothing.
  CredentialStore otherSchema("org.skarnvald.ClientTest");
  EXPECT_EQ(otherSchema.Load(key_).status, CredentialStatus::NotFound);
  // a new store on the same schema (a restart) finds it
  CredentialStore again;
  EXPECT_EQ(again.Load(key_).secret, "mine");
}

TEST_F(CredentialStoreTest, AsyncCallsCompleteInOrderOnPump) {
  std::vector<std::string> events;
  std::optional<CredentialResult> loaded;
  store_.StoreAsync(key_, "async-secret",
                    [&](const CredentialResult& r) { events.push_back(r.ok() ? "stored" : "store failed"); });
  store_.LoadAsync(key_, [&](const CredentialResult& r) {
    events.push_back("loaded");
    // Copied, since the result passed in is gone once Pump() returns.
    loaded = r;
  });
  store_.RemoveAsync(key_, [&](const CredentialResult& r) { events.push_back(r.ok() ? "removed" : "remove failed"); });
  // Holds even if the worker has already finished a call: its result waits in done_.
  EXPECT_TRUE(events.empty());  // nothing is delivered outside Pump()
  PumpUntilIdle();
  // The order matters to the outcome as well: the load finds the secret only because it runs after
  // the store and before the removal.
  ASSERT_EQ(events, (std::vector<std::string>{"stored", "loaded", "removed"}));
  EXPECT_EQ(loaded->secret, "async-secret");
}

TEST_F(CredentialStoreTest, SecretNeverReachesTheLog) {
  LogCapture log;
  const std::string secret = "never-log-this-secret-42";
  ASSERT_TRUE(store_.Store(key_, secret).ok());
  store_.Load(key_);
  store_.Remove(key_);
  // A miss returns NotFound without going through FromError, the one place in the store that logs.
  store_.Load(key_);  // a miss
  Log::Pump();
  EXPECT_FALSE(log.Contains(secret));
}

TEST_F(CredentialStoreTest, DestroyingWithQueuedCallsIsSafe) {
  // Declared outside the block because the callbacks refer to it and must not outlive it.
  int called = 0;
  {
    CredentialStore shortLived;
    // The block ends right after queueing, so the destructor may meet a call in progress with
    // others behind it. It joins the worker, and none of the five callbacks runs, whichever calls
    // had finished.
    for (int i = 0; i < 5; ++i) shortLived.LoadAsync(key_, [&](const CredentialResult&) { ++called; });
  }
  EXPECT_EQ(called, 0);  // callbacks only ever run in Pump()
}

}  // namespace
}  // namespace engine
