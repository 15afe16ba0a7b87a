/*
 * Checks that the sample script loads, and runs one HTTPS form post through a live server to see
 * what it leaves behind. The second test follows the request from the client through the scripted
 * answer to the JSON line in the log, then makes sure that stopping removes the generated CA file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/http.h"
#include "engine/net/net_settings.h"
#include "tools/test_server/test_server.h"

namespace test_server {
namespace {

TEST(TestServer, SampleTranscriptLoads) {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  Transcript t;
  std::string error;
  EXPECT_TRUE(t.LoadFile(std::string(src) + "/tools/test_server/testdata/sample_transcript.json", &error)) << error;
  EXPECT_TRUE(t.HasWsRoute("/lobby/abc"));
}

TEST(TestServer, WritesTrafficAsJsonLinesAndCleansUp) {
  std::string log = ::testing::TempDir() + "/skv_test_server_log.jsonl";
  // The server appends to its log, so lines left by an earlier run could satisfy the checks below.
  std::filesystem::remove(log);
  TestServer server;
  TestServer::Options options;
  options.transcript_json = R"({"http":[{"path":"/x","body":"hi"}]})";
  options.log_path = log;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  // Has to follow Start, which writes the CA file and sets its path.
  server.TrustTestCa();
  std::string ca = server.CaFile();
  EXPECT_TRUE(std::filesystem::exists(ca));

  engine::Http http;
  bool done = false;
  http.PostForm(server.HttpUrl("/x?q=1", Endpoint::Tls), {{"k", "v"}}, [&](const engine::HttpResponse& r) {
    EXPECT_EQ(r.body, "hi");
    done = true;
  });
  for (int i = 0; i < 500 && !done; ++i) http.Pump(std::chrono::milliseconds(10));
  ASSERT_TRUE(done);
  // Closes the log before it is read.
  server.Stop();
  engine::NetSettings::Reset();
  EXPECT_FALSE(std::filesystem::exists(ca)) << "the certificates are removed at stop";

  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string line = ss.str();
  EXPECT_NE(line.find(R"("kind":"http","scheme":"https","method":"POST","path":"/x","query":"q=1")"), std::string::npos)
      << line;
  EXPECT_NE(line.find(R"("form":{"k":"v"})"), std::string::npos) << line;
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace test_server
