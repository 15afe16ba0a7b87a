#pragma once
// The certificates every secure connection trusts (HTTP transfers and WebSockets alike):
// the system's, read once on a worker (decoding the CA bundle takes tens of milliseconds
// that a handshake's set-up would otherwise spend on the calling thread, often the main
// loop), plus the extra CA file of the settings. The stores live as long as the process;
// each TLS context takes a reference (SSL_CTX_set1_cert_store). Thread-safe.
#include <future>
#include <map>
#include <mutex>
#include <string>

#include <openssl/x509.h>

namespace engine {

class TrustStores {
 public:
  static TrustStores& Shared();

  // Starts reading the system's certificates on a worker (once).
  void Preload();
  // The store for `extraCa` ("" for the system's alone); null when none could be made.
  // Waits for the system's certificates when they are still being read.
  X509_STORE* For(const std::string& extraCa);

 private:
  std::once_flag started_;
  std::shared_future<X509_STORE*> system_;
  std::mutex mutex_;
  std::map<std::string, X509_STORE*> withExtra_;
};

}  // namespace engine
