// The REST client against nginx on loopback: a busy server's Retry-After paces re-sends.
#include <gtest/gtest.h>

#include "engine/net/testdata/interop_servers.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

class APICallManagerInteropTest : public testing_env::OnlineNetTest {};

TEST_F(APICallManagerInteropTest, A429WithRetryAfterIsResentNoSoonerThanItAsks) {
  if (!engine::interop::Installed(engine::interop::kNginx)) GTEST_SKIP() << "nginx missing: run tools/install_deps.sh";
  engine::interop::Nginx nginx;
  std::string error;
  ASSERT_TRUE(nginx.Start(R"(
    location /api/busy { add_header Retry-After 2 always; return 429; }
  )",
                          0, &error))
      << error;
  engine::NetSettings::SetExtraCaFile(nginx.CaFile());
  api->APICallurl = nginx.Url("/api/");
  bool failed = false;
  api->Get("busy", {}, [&](const std::string&) { failed = true; });
  // Frames no shorter than the harness's frame time, so the client's clock runs no faster
  // than the server's and the access log's times can be compared with the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!failed && std::chrono::steady_clock::now() < end) {
    harness.StepFrame();
    std::this_thread::sleep_for(std::chrono::duration<double>(harness.frameTime()));
  }
  ASSERT_TRUE(failed);
  auto log = nginx.AccessLog(4);
  ASSERT_EQ(log.size(), 4u) << "one call and three re-sends";
  for (std::size_t i = 1; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].status, 429);
    EXPECT_GE(log[i].time - log[i - 1].time, 1.95) << "re-sent before the server's Retry-After";
  }

  // A longer wait than the cap is cut to the cap, not taken as it stands.
  Request r;
  r.count = 1;
  r.headers = {{"retry-after", "3600"}};
  EXPECT_FLOAT_EQ(APICallManager::ResendWait(r), APICallManager::RETRY_AFTER_CAP_SECONDS);
  r.headers = {{"Retry-After", "0"}};
  EXPECT_FLOAT_EQ(APICallManager::ResendWait(r), APICallManager::RESEND_BACKOFF_SECONDS);
  r.count = 3;
  r.headers.clear();
  EXPECT_FLOAT_EQ(APICallManager::ResendWait(r), 4 * APICallManager::RESEND_BACKOFF_SECONDS);
}

}  // namespace
}  // namespace Skarnvald
