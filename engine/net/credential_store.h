#pragma once
// Protected credential storage on the desktop's Secret Service (encrypted at rest by
// the keyring). Secrets are filed under one schema with a single attribute "key".
// The blocking calls talk D-Bus; the game calls the *Async forms, which run on the
// store's worker thread (in order) and hand the result back on the main loop through
// Pump(). Secrets are never written to the log.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class CredentialStatus {
  Ok = 0,
  NotFound = 1,     // nothing stored under the key
  Unavailable = 2,  // no Secret Service reachable, or the keyring is locked
  Error = 3,
};

struct CredentialResult {
  CredentialStatus status = CredentialStatus::Error;
  std::string secret;  // Load only
  std::string error;   // reason, when not Ok
  bool ok() const { return status == CredentialStatus::Ok; }
};

class CredentialStore {
 public:
  using Callback = std::function<void(const CredentialResult&)>;

  static constexpr const char* kDefaultSchema = "org.skarnvald.Client";

  explicit CredentialStore(std::string schemaName = kDefaultSchema, std::string label = "Skarnvald");
  ~CredentialStore();  // waits for the call in progress; queued calls are dropped
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Blocking forms (worker threads and tests).
  CredentialResult Store(std::string_view key, std::string_view secret);
  CredentialResult Load(std::string_view key);
  CredentialResult Remove(std::string_view key);  // NotFound when nothing was stored

  // Asynchronous forms: the callback runs inside a later Pump() on the main loop.
  void StoreAsync(std::string key, std::string secret, Callback done);
  void LoadAsync(std::string key, Callback done);
  void RemoveAsync(std::string key, Callback done);

  // Runs the callbacks of finished calls; returns how many ran.
  int Pump();
  // True while a call is queued, running or waiting for Pump().
  bool Busy() const;

  const std::string& schemaName() const { return schemaName_; }

 private:
  struct Schema;

  void Enqueue(std::function<CredentialResult()> job, Callback done);
  void WorkerLoop();

  std::string schemaName_;
  std::string label_;
  std::unique_ptr<Schema> schema_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::function<CredentialResult()>, Callback>> jobs_;
  std::deque<std::pair<Callback, CredentialResult>> done_;
  int running_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
