/*
 * Drives the REST client component inside a headless engine whose time the tests step by hand,
 * then checks its static text helpers, the handler wrapper and the field map without sending a
 * request. The connectivity test changes device state shared by the whole process, so it resets
 * that state at both ends.
 */
#include "online/api_call_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

TEST(APICallManagerTest, OfflineDeviceRaisesDisconnectedAtEveryCheck) {
  engine::DeviceInfo::ResetForTests();
  engine::HeadlessHarness harness(0.5f);
  APICallManager* api = APICallManager::GetOrCreate("APICallManager");
  ASSERT_NE(api, nullptr);
  int raised = 0;
  api->OnCheckNetworkDisconnected.Add([&] { ++raised; }).Detach();
  // The expected counts fit a check every five seconds: one falls inside these 6 s, and the next
  // at 10, 15 and 20 s, before the second window ends at 21.5 s.
  harness.StepSeconds(6.0);
  EXPECT_EQ(raised, 0);  // online: the first check only logs the change
  engine::DeviceInfo::SetInternetReachability(engine::NetworkReachability::NotReachable);
  harness.StepSeconds(15.5);
  EXPECT_EQ(raised, 3);
  EXPECT_FALSE(APICallManager::IsNetworkStateConnected());
  engine::DeviceInfo::ResetForTests();
}

TEST(APICallManagerTest, SecondInstanceRemovesItself) {
  engine::HeadlessHarness harness;
  APICallManager* first = APICallManager::GetOrCreate("APICallManager");
  engine::Node* other = engine::Node::Create("Copy");
  other->AddComponent<APICallManager>();
  harness.StepFrame();
  EXPECT_EQ(APICallManager::Instance(), first);
  EXPECT_EQ(harness.world().FindRoot("Copy"), nullptr);
}

TEST(APICallManagerTest, GuidsAreVersionFourAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string g = APICallManager::NewGuid();
    ASSERT_EQ(g.size(), 36u);
    // In the 8-4-4-4-12 layout index 14 opens the third group, the version digit. Index 19 opens
    // the fourth, whose top bits 10 leave only 8, 9, a or b.
    EXPECT_EQ(g[14], '4');
    EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(APICallManagerTest, TokenIsMaskedInAddresses) {
  std::string masked = APICallManager::MaskToken("https://h/api/auth/connect?token=abc%20def&APP_VERSION=1");
  EXPECT_EQ(masked.find("abc"), std::string::npos) << masked;
  // The neighbouring parameter must survive, so masking has to stop at the ampersand.
  EXPECT_NE(masked.find("APP_VERSION=1"), std::string::npos);
}

TEST(HandlerTest, BoundHandlerDiesWithItsOwner) {
  engine::HeadlessHarness harness;
  engine::Node* owner = engine::Node::Create("owner");
  int calls = 0;
  auto bound = Bind<int>(owner, [&](int n) { calls += n; });
  Handler<int> free = [&](int n) { calls += 10 * n; };
  bound(1);
  free(1);
  EXPECT_EQ(calls, 11);
  engine::Destroy(owner);
  harness.StepFrame();
  EXPECT_FALSE(bound.OwnerAlive());
  bound(1);
  free(1);
  // The first round gave 1 + 10 = 11. With the owner gone only the unbound handler still adds its
  // 10.
  EXPECT_EQ(calls, 21);
  EXPECT_TRUE(Handler<int>{} ? false : true);
}

TEST(RequestTest, ErrorTypeNamesAreTheReportTexts) {
  EXPECT_EQ(ErrorTypeName(ErrorType::CALL_ERROR), "CALL_ERROR");
  EXPECT_EQ(ErrorTypeName(ErrorType::PARSE_ERROR), "PARSE_ERROR");
  EXPECT_EQ(ErrorTypeName(ErrorType::SUCCESS_ERROR), "SUCCESS_ERROR");
  FieldMap m{{"a", "1"}, {"b", "2"}};
  m.Set("a", "3");
  // Setting an existing key replaces its value in place, so "a" stays first.
  EXPECT_EQ(m.fields(), (engine::HttpFields{{"a", "3"}, {"b", "2"}}));
}

}  // namespace
}  // namespace Skarnvald
