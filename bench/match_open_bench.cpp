// The main-loop steps of a match's opening that can be done ahead or elsewhere:
//   BM_SecureSocketSetUp/0    a battle or lobby socket's TLS set-up reading the CA bundle
//                             on the connecting thread (how it was done)
//   BM_SecureSocketSetUp/1    the same set-up taking the shared, already decoded certificates
//   BM_BattlePageOpen/0       the battle page's content step from a cold cache: reading its
//                             template and cloning it
//   BM_BattlePageOpen/1       the same step with the template read ahead (held)
// Runs on the client's content: from the source folder, or with SKV_SOURCE_DIR set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <openssl/ssl.h>

#include "app/startup/app_components.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/net/net_settings.h"
#include "engine/net/trust_stores.h"
#include "engine/testing/headless_harness.h"
#include "frontend/frontend_page_types.h"

namespace {

void BM_SecureSocketSetUp(benchmark::State& state) {
  const std::string extraCa = engine::NetSettings::ExtraCaFile();
  engine::TrustStores::Shared().For(extraCa);  // read ahead, as the client does at start
  for (auto _ : state) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (state.range(0) == 0) {
      SSL_CTX_set_default_verify_paths(ctx);
      if (!extraCa.empty()) SSL_CTX_load_verify_file(ctx, extraCa.c_str());
    } else {
      SSL_CTX_set1_cert_store(ctx, engine::TrustStores::Shared().For(extraCa));
    }
    SSL* ssl = SSL_new(ctx);
    benchmark::DoNotOptimize(ssl);
    SSL_free(ssl);
    SSL_CTX_free(ctx);
  }
}
BENCHMARK(BM_SecureSocketSetUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BattlePageOpen(benchmark::State& state) {
  using namespace Skarnvald;
  RegisterAppComponentTypes();
  RegisterBattleUIComponentTypes();
  RegisterFrontendPageTypes();
  engine::HeadlessHarness harness;
  engine::ContentStore& store = engine::ContentStore::Of(harness.world());
  std::string error;
  if (!store.OpenDefault(&error)) {
    state.SkipWithError(("no content: " + error).c_str());
    return;
  }
  const std::string address = "Pages/BattleUI Landscape";
  engine::Node* staging = engine::Node::Create("Staging");
  staging->SetActive(false);  // the page manager's holder: nothing wakes there
  std::shared_ptr<const engine::ContentTemplate> ahead;
  if (state.range(0)) ahead = store.LoadTemplateNow(address, error);
  for (auto _ : state) {
    auto templ = store.LoadTemplateNow(address, error);
    engine::Node* page = templ ? templ->Instantiate(staging) : nullptr;
    if (!page) {
      state.SkipWithError(("no battle page: " + error).c_str());
      return;
    }
    state.PauseTiming();
    engine::Destroy(page);
    templ.reset();
    harness.StepFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BattlePageOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
