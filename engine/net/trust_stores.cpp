/*
 * Builds OpenSSL certificate stores and lends out raw pointers to them. Preload() reads the
 * system's certificates on a worker; For() waits for that result, then returns it as is or a
 * cached store that adds one extra CA file.
 */
#include "engine/net/trust_stores.h"

#include "engine/core/log.h"

namespace engine {

TrustStores& TrustStores::Shared() {
  static TrustStores* stores = new TrustStores;  // outlives every connection, even at exit
  return *stores;
}

void TrustStores::Preload() {
  std::call_once(started_, [this] {
    system_ = std::async(std::launch::async, [] {
                X509_STORE* store = X509_STORE_new();
                if (store && X509_STORE_set_default_paths(store) != 1)
                  Log::Warning("TLS: system CA certificates not read");
                return store;
              }).share();
  });
}

X509_STORE* TrustStores::For(const std::string& extraCa) {
  Preload();
  X509_STORE* system = system_.get();
  if (extraCa.empty() || !system) return system;
  // Held while the store is built, so two threads asking for the same path share one store.
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = withExtra_.find(extraCa);
  if (found != withExtra_.end()) return found->second;
  X509_STORE* store = X509_STORE_new();
  if (!store) return nullptr;
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(system);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    // Entries that are not certificates, such as revocation lists, give null and are skipped.
    if (X509* cert = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) X509_STORE_add_cert(store, cert);
  }
  if (X509_STORE_load_file(store, extraCa.c_str()) != 1) Log::Warning("TLS: extra CA file not loaded");
  // Cached even after a failed load, so the file is not tried again under this path.
  withExtra_.emplace(extraCa, store);
  return store;
}

}  // namespace engine
