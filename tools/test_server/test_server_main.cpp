// Runs the scripted test server until interrupted, so the client can be run by hand
// against it:  test_server --transcript script.json [--info info.json] [--log traffic.jsonl]
// The info file (and standard output) name the ports, the URLs and the CA file to trust
// (SKV_EXTRA_CA_FILE=<ca_file> for the client).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tools/test_server/test_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

int Usage() {
  std::fprintf(stderr, "usage: test_server [--transcript FILE] [--info FILE] [--log FILE] [--host ADDRESS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  test_server::TestServer::Options options;
  std::string info_path;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
    if (arg("--transcript")) {
      options.transcript_file = argv[++i];
    } else if (arg("--info")) {
      info_path = argv[++i];
    } else if (arg("--log")) {
      options.log_path = argv[++i];
    } else if (arg("--host")) {
      options.host = argv[++i];
    } else {
      return Usage();
    }
  }
  test_server::TestServer server;
  std::string error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "test_server: %s\n", error.c_str());
    return 1;
  }
  std::string info = server.InfoJson();
  std::printf("%s\n", info.c_str());
  std::fflush(stdout);
  if (!info_path.empty()) {
    std::ofstream(info_path, std::ios::trunc) << info << "\n";
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
