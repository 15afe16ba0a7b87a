// The main loop's share of an HTTP transfer: a 12 MB gzip JSON reply from nginx on
// loopback, pumped once per simulated frame. "max_step_us" is the longest single step
// the main loop spent on HTTP (wall clock: on a loaded machine it includes preemption),
// "max_step_cpu_us" the most CPU time of the main thread one step took. BM_PumpOnTheMainLoop is the former design
// (libcurl's multi handle driven, inflated and assembled inside the frame's pump), side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <curl/curl.h>
#include <time.h>

#include "engine/net/http.h"
#include "engine/net/net_settings.h"
#include "engine/net/testdata/interop_servers.h"

namespace {

using Clock = std::chrono::steady_clock;

// This clock counts only the calling thread, so work done on another thread or time spent
// preempted does not show. A reading of 0 s and 1,500,000 ns gives 1500.
double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Starts nginx and gives it the reply to serve. If nginx is not installed or does not start, ok
// stays false and no file is written.
struct Server {
  engine::interop::Nginx nginx;
  bool ok = false;
  std::size_t size = 0;

  Server() {
    std::string error;
    if (!engine::interop::Installed(engine::interop::kNginx)) return;
    // By default nginx compresses only text/html, so the JSON type has to be listed for the reply
    // to be gzipped.
    ok = nginx.Start("    gzip on;\n    gzip_types application/json;\n", 0, &error);
    if (!ok) return;
    std::string json = "[";
    // Stops at the first element that reaches 12 MiB, so the text ends less than one element over,
    // plus the closing bracket.
    for (int i = 0; json.size() < 12u * 1024 * 1024; ++i)
      json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) +
              R"(,"name":"unit of the catalogue","cost":3,"tags":["a","b"]})";
    json += "]";
    // This is the size before compression; both benchmarks compare it with the decoded body.
    size = json.size();
    engine::interop::WriteFile(nginx.Root() / "big.json", json);
    engine::NetSettings::SetExtraCaFile(nginx.CaFile());
  }
};

// Built on the first call and shared by both benchmarks, so the large file is written once. A
// failed start is kept too, and both then skip.
Server& TheServer() {
  static Server server;
  return server;
}

// kAvgIterations divides the sum by the iterations: longest steps of 900 and 1100 us in two
// transfers report 1000. The result is a mean of each transfer's worst step, not the worst of the
// run. The byte rate counts uncompressed bytes.
void Report(benchmark::State& state, double max_step, double max_cpu, std::size_t bytes) {
  state.counters["max_step_us"] = benchmark::Counter(max_step, benchmark::Counter::kAvgIterations);
  state.counters["max_step_cpu_us"] = benchmark::Counter(max_cpu, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_PumpWithTheNetworkThread(benchmark::State& state) {
  Server& s = TheServer();
  if (!s.ok) return state.SkipWithError("nginx did not start");
  engine::Http http;
  double max_step = 0;
  double max_cpu = 0;
  for (auto _ : state) {
    // Both variables are captured by reference and declared per iteration; the loop below ends
    // only once the callback has set done.
    bool done = false;
    std::size_t got = 0;
    http.Get(s.nginx.Url("/big.json"), {}, [&](const engine::HttpResponse& r) {
      done = true;
      got = r.body.size();
    });
    double worst = 0;
    double worst_cpu = 0;
    while (!done) {
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuMicros();
      http.Pump();
      // The sleep comes after both readings, so it adds to the iteration's real time but not to
      // the step figures.
      worst = std::max(worst, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      worst_cpu = std::max(worst_cpu, ThreadCpuMicros() - c0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (got != s.size) return state.SkipWithError("short body");
    max_step += worst;
    max_cpu += worst_cpu;
  }
  Report(state, max_step, max_cpu, s.size);
}

// libcurl hands over the body in pieces without a terminating zero, so the length must be passed
// along. Returning anything but the full byte count would make it abort the transfer.
size_t Append(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

void BM_PumpOnTheMainLoop(benchmark::State& state) {
  Server& s = TheServer();
  if (!s.ok) return state.SkipWithError("nginx did not start");
  // Kept across iterations, so its connection cache can serve later transfers over an open
  // connection.
  CURLM* multi = curl_multi_init();
  const std::string url = s.nginx.Url("/big.json");
  const std::string ca = s.nginx.CaFile();
  double max_step = 0;
  double max_cpu = 0;
  for (auto _ : state) {
    std::string body;
    CURL* e = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    // Setting this makes libcurl decode the reply as it arrives, so inflating falls inside the
    // measured step and body can be compared with the uncompressed size.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    curl_multi_add_handle(multi, e);
    bool done = false;
    double worst = 0;
    double worst_cpu = 0;
    while (!done) {
      const auto t0 = Clock::now();
      const double c0 = ThreadCpuMicros();
      int running = 0;
      // Does whatever work is ready without waiting for the network: reading, decrypting,
      // inflating and the calls to Append. That is the cost being measured.
      curl_multi_perform(multi, &running);
      int left = 0;
      // A failed transfer also reports CURLMSG_DONE, so it ends the loop too and is then caught by
      // the size check.
      while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE) done = true;
      worst = std::max(worst, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      worst_cpu = std::max(worst_cpu, ThreadCpuMicros() - c0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An easy handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, e);
    curl_easy_cleanup(e);
    if (body.size() != s.size) return state.SkipWithError("short body");
    max_step += worst;
    max_cpu += worst_cpu;
  }
  curl_multi_cleanup(multi);
  Report(state, max_step, max_cpu, s.size);
}

// Much of a transfer is spent asleep, so both benchmarks are timed by real time; CPU time would
// leave those waits out.
BENCHMARK(BM_PumpOnTheMainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PumpWithTheNetworkThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
