#pragma once
// A private credential-store schema and preferences file per test, so keyring tests can
// run in parallel in one Secret Service session.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/data/prefs.h"
#include "engine/net/credential_store.h"
#include "online/device_token_store.h"

namespace Skarnvald::testing_env {

struct TestKeyring {
  std::shared_ptr<engine::CredentialStore> storage;
  std::filesystem::path dir;
  // Empty when the store is ready; otherwise why not. `mustExist` is true inside the
  // keyring session (tools/with_keyring.sh), where a missing service is a failure.
  std::string unavailable;
  bool mustExist = false;

  // Opens the schema "org.skarnvald.test.<prefix><pid>.<test>", empties the token key,
  // installs it as the device token storage and points the default preferences at a
  // fresh folder.
  void Open(const std::string& prefix) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const std::string unique = std::to_string(::getpid()) + "." + test;
    storage = std::make_shared<engine::CredentialStore>("org.skarnvald.test." + prefix + unique);
    engine::CredentialResult probe = storage->Load(DeviceTokenStore::KEY);
    if (probe.status == engine::CredentialStatus::Unavailable) {
      const char* inKeyring = std::getenv("SKV_IN_KEYRING");
      mustExist = inKeyring && std::string(inKeyring) == "1";
      unavailable = probe.error.empty() ? "no Secret Service reachable" : probe.error;
      return;
    }
    storage->Remove(DeviceTokenStore::KEY);
    DeviceTokenStore::SetDefaultStorage(storage);
    dir = std::filesystem::temp_directory_path() / ("skv-" + prefix + unique);
    std::filesystem::create_directories(dir);
    engine::Prefs::SetDefaultPath(dir / "prefs.json");
  }

  void Close() {
    if (storage && unavailable.empty()) storage->Remove(DeviceTokenStore::KEY);
    DeviceTokenStore::SetDefaultStorage(nullptr);
  }
};

}  // namespace Skarnvald::testing_env

// Fails inside the keyring session, skips outside it, when the store is unavailable.
#define SKV_REQUIRE_KEYRING(keyring)                                                                 \
  do {                                                                                               \
    if (!(keyring).unavailable.empty()) {                                                            \
      if ((keyring).mustExist) FAIL() << "Secret Service did not answer: " << (keyring).unavailable; \
      GTEST_SKIP() << "no Secret Service reachable; run under tools/with_keyring.sh";                \
    }                                                                                                \
  } while (0)
