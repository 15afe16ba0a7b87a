// The token stores against a real Secret Service (run under tools/with_keyring.sh) and
// the HTTPS test server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "engine/data/prefs.h"
#include "engine/net/credential_store.h"
#include "online/device_token_store.h"
#include "online/testdata/online_net_env.h"
#include "online/token_stores.h"

namespace Skarnvald {
namespace {

using VelkorGames::TokenStatus;
using VelkorGames::TokenStores;

// Keyring, preferences and test server of one test, each of its own.
class TokenStoreNetTest : public testing_env::OnlineKeyringTest {
 protected:
  struct Result {
    TokenStatus status;
    std::string token;
  };
  // Sets the listener before asking, because the result may arrive during `LoadToken()` or only
  // frames later. A result that stays out gives an empty optional after `RunUntil()`'s bound, so
  // callers assert on it before reading.
  std::optional<Result> Load() {
    std::optional<Result> loaded;
    TokenStores::Instance().OnTokenLoaded = [&](TokenStatus s, const std::string& t) { loaded = Result{s, t}; };
    TokenStores::Instance().LoadToken();
    // EXPECT, not ASSERT: gtest's fatal checks return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    return loaded;
  }
  // Works like `Load()`. An empty `token` makes `TokenStores` ask the server, so such a test calls
  // `Serve()` first.
  std::optional<Result> Save(const std::string& token) {
    std::optional<Result> saved;
    TokenStores::Instance().OnTokenSaved = [&](TokenStatus s, const std::string& t) { saved = Result{s, t}; };
    TokenStores::Instance().SaveToken(token);
    EXPECT_TRUE(RunUntil([&] { return saved.has_value(); }));
    return saved;
  }
};

TEST_F(TokenStoreNetTest, FirstOperationInstallsTheDeviceStore) {
  EXPECT_FALSE(TokenStores::IsInitiated);
  // This query is the first call to need a store, so it runs `Init(false, NONE)`; the platform
  // below is therefore GOOGLE_PLAY although nobody chose it.
  EXPECT_FALSE(TokenStores::Instance().IsAuthenticated());
  EXPECT_TRUE(TokenStores::IsInitiated);
  EXPECT_EQ(TokenStores::Instance().PlatForm, TokenStores::Platforms::GOOGLE_PLAY);
  EXPECT_NE(dynamic_cast<DeviceTokenStore*>(TokenStores::Instance().GameService()), nullptr);
  TokenStores::Instance().Init(false, TokenStores::Platforms::AMAZON);
  EXPECT_EQ(TokenStores::Instance().PlatForm, TokenStores::Platforms::AMAZON);
  bool authenticated = false;
  // No frame is stepped before the check, so the callback has to run inside `Authenticate()`.
  TokenStores::Instance().Authenticate([&](bool ok) { authenticated = ok; });
  EXPECT_TRUE(authenticated);
  EXPECT_TRUE(TokenStores::Instance().IsAuthenticated());
}

TEST_F(TokenStoreNetTest, EmptyStoreGivesNoTokenThenTheSavedTokenComesBack) {
  auto first = Load();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, TokenStatus::NO_TOKEN);
  EXPECT_EQ(first->token, "");

  auto saved = Save("tok-device-1");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, TokenStatus::SUCCESS);
  EXPECT_EQ(saved->token, "tok-device-1");
  // Reads the keyring directly, past the token store, so a value merely kept in memory would not
  // pass.
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "tok-device-1");
  EXPECT_FALSE(engine::Prefs::Default().HasKey(DeviceTokenStore::KEY));

  TokenStores::Instance().Init(false, TokenStores::Platforms::NONE);  // a new store reads it back
  auto second = Load();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, TokenStatus::SUCCESS);
  EXPECT_EQ(second->token, "tok-device-1");
  EXPECT_EQ(TokenStores::Instance().GameService()->Token(), "tok-device-1");
}

TEST_F(TokenStoreNetTest, PlainPreferenceTokenMovesIntoProtectedStorageOnce) {
  engine::Prefs::Default().SetString(DeviceTokenStore::KEY, "tok-from-old-version");
  // Written to disk as well, so the move has to clean the file and not just the loaded values.
  ASSERT_TRUE(engine::Prefs::Default().Save());

  auto loaded = Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->status, TokenStatus::SUCCESS);
  EXPECT_EQ(loaded->token, "tok-from-old-version");
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "tok-from-old-version");
  // Gone from memory and from the file on disk.
  EXPECT_FALSE(engine::Prefs::Default().HasKey(DeviceTokenStore::KEY));
  // A second `Prefs` on the same path shows what was saved, whatever `Default()` holds in memory.
  engine::Prefs reread(dir / "prefs.json");
  EXPECT_FALSE(reread.HasKey(DeviceTokenStore::KEY));

  // Later loads read the protected copy, even if a plain one reappeared.
  engine::Prefs::Default().SetString(DeviceTokenStore::KEY, "stale-plain");
  auto again = Load();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->token, "tok-from-old-version");
}

TEST_F(TokenStoreNetTest, DeviceStoreRefusesAnEmptyToken) {
  // Gives the refusal something to damage: overwriting or removing the key would show at the end.
  ASSERT_TRUE(storage->Store(DeviceTokenStore::KEY, "keep-me").ok());
  // Used without `TokenStores`, whose `SaveToken()` would turn the empty token into a request to
  // the server.
  DeviceTokenStore store;
  std::optional<TokenStatus> saved;
  store.OnPlatformTokenSaved([&](TokenStatus s, const std::string& t) {
    saved = s;
    EXPECT_EQ(t, "");
  });
  store.SaveToken("");
  // Checked without stepping frames: the refusal must be reported before `SaveToken()` returns.
  ASSERT_EQ(saved, TokenStatus::SAVE_ERROR);
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "keep-me");
}

TEST_F(TokenStoreNetTest, SavingAnEmptyTokenGeneratesOneWithoutTouchingTheSession) {
  Serve(R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {"token": "tok-generated-9"}}})");
  // Emptied first, so the check after the save shows whether the generated token leaked into the
  // session.
  DataManager::APIToken("");
  auto saved = Save("");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, TokenStatus::SUCCESS);
  EXPECT_EQ(saved->token, "tok-generated-9");
  EXPECT_EQ(DataManager::APIToken(), "");
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).secret, "tok-generated-9");
}

TEST_F(TokenStoreNetTest, FailedGenerationOnSaveIsReportedAsSaveError) {
  // `data` is present but has no token, so `GenerateToken()` fails with "Data is null" and
  // `SaveToken()` turns that into SAVE_ERROR.
  Serve(R"({"method": "POST", "path": "/api/auth/generate-token", "json": {"data": {}}})");
  auto saved = Save("");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, TokenStatus::SAVE_ERROR);
  // `TestKeyring::Open()` removed the key before the test, so NotFound means that nothing was
  // written.
  EXPECT_EQ(storage->Load(DeviceTokenStore::KEY).status, engine::CredentialStatus::NotFound);
}

// One server reply and its expected outcome. `rule` holds the remaining fields of a JSON rule,
// without braces; `failure` is a part of the message and must be set when `success` is null, as
// the test then searches for it.
struct GenerateCase {
  const char* name;
  const char* rule;
  const char* success;  // nullptr: expect failure
  const char* failure;
};

class GenerateTokenTest : public TokenStoreNetTest, public ::testing::WithParamInterface<GenerateCase> {};

TEST_P(GenerateTokenTest, UsesOnlyAUsableToken) {
  // Joins the fixed fields and the case's own into one rule; "callFails" gives `{"method": "POST",
  // "path": "/api/auth/generate-token", "status": 500, "body": "x"}`.
  Serve(std::string(R"({"method": "POST", "path": "/api/auth/generate-token", )") + GetParam().rule + "}");
  std::optional<std::string> success, failure;
  TokenStores::GenerateToken([&](const std::string& t) { success = t; }, [&](const std::string& m) { failure = m; });
  ASSERT_TRUE(RunUntil([&] { return success || failure; }));
  if (GetParam().success) {
    // Comparing optionals also covers a wrong failure: `success` is then empty and the check fails
    // without being dereferenced.
    EXPECT_EQ(success, std::optional<std::string>(GetParam().success));
  } else {
    EXPECT_FALSE(success);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(GetParam().failure), std::string::npos) << *failure;
  }
  auto sent = RequestsTo("/api/auth/generate-token");
  // Keeps `sent[0]` in range. The request must go out without a `token` field, as there is none to
  // send yet.
  ASSERT_FALSE(sent.empty());
  EXPECT_FALSE(sent[0].HasForm("token"));
}

// The "Data is null" cases get there by different ways: a missing or null token and a set `error`
// are stopped by the `NotNull` tests, an empty token by the later `empty()` test. The names become
// test name suffixes, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, GenerateTokenTest,
    ::testing::Values(GenerateCase{"ok", R"("json": {"data": {"token": "tok-g"}})", "tok-g", nullptr},
                      GenerateCase{"emptyData", R"("json": {"data": {}})", nullptr, "Data is null"},
                      GenerateCase{"nullToken", R"("json": {"data": {"token": null}})", nullptr, "Data is null"},
                      GenerateCase{"emptyToken", R"("json": {"data": {"token": ""}})", nullptr, "Data is null"},
                      GenerateCase{"error", R"("json": {"data": {"token": "x"}, "error": "no"})", nullptr,
                                   "Data is null"},
                      GenerateCase{"callFails", R"("status": 500, "body": "x")", nullptr, "500"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
