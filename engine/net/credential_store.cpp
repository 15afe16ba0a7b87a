/*
 * Wraps libsecret's blocking calls and runs them in order on one worker thread. Store, Load and
 * Remove work on the calling thread and turn a GError into a CredentialResult; the asynchronous
 * forms queue the same methods as jobs. A job goes from jobs_ through WorkerLoop into done_, where
 * it waits until Pump runs its callback on the pumping thread. mutex_ guards both queues, running_
 * and stopping_, and is held neither during a libsecret call nor during a callback.
 */
#include "engine/net/credential_store.h"

#include <libsecret/secret.h>

#include "engine/core/log.h"

namespace engine {

// Defined here so that the header needs no libsecret types.
struct CredentialStore::Schema {
  SecretSchema schema{};
};

namespace {

// Takes ownership of the error and frees it. A null error is allowed and gives status Error with
// an empty reason. The key is logged, so it must not be a secret itself.
CredentialResult FromError(GError* error, std::string_view what, std::string_view key) {
  CredentialResult result;
  result.status = CredentialStatus::Error;
  if (error) {
    result.error = error->message ? error->message : "unknown error";
    // These mean that the service can't be reached or used now. Another libsecret error, for
    // example a protocol error, stays Error.
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
        (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED)) {
      result.status = CredentialStatus::Unavailable;
    }
    g_error_free(error);
  }
  Log::Warning("Credential store: " + std::string(what) + " of \"" + std::string(key) + "\" failed: " + result.error);
  return result;
}

}  // namespace

CredentialStore::CredentialStore(std::string schemaName, std::string label)
    : schemaName_(std::move(schemaName)), label_(std::move(label)), schema_(std::make_unique<Schema>()) {
  SecretSchema& s = schema_->schema;
  // The schema keeps this pointer, not a copy: schemaName_ must stay unchanged as long as the
  // store makes calls.
  s.name = schemaName_.c_str();
  s.flags = SECRET_SCHEMA_NONE;
  s.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
  // The null name ends the attribute list.
  s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
  // Started last, since the worker may use the schema and the queues at once.
  worker_ = std::thread([this] { WorkerLoop(); });
}

CredentialStore::~CredentialStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Dropped jobs never reach done_, so their callbacks don't run. Results already in done_ are
    // lost as well.
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

CredentialResult CredentialStore::Store(std::string_view key, std::string_view secret) {
  // A string_view need not end in a zero byte, which the C calls require.
  const std::string k(key);
  const std::string v(secret);
  GError* error = nullptr;
  gboolean ok = secret_password_store_sync(&schema_->schema, SECRET_COLLECTION_DEFAULT, label_.c_str(), v.c_str(),
                                           nullptr, &error, "key", k.c_str(), nullptr);
  // FromError copes with a call that failed without setting an error.
  if (!ok || error) return FromError(error, "store", key);
  return {CredentialStatus::Ok, {}, {}};
}

CredentialResult CredentialStore::Load(std::string_view key) {
  const std::string k(key);
  GError* error = nullptr;
  gchar* value = secret_password_lookup_sync(&schema_->schema, nullptr, &error, "key", k.c_str(), nullptr);
  if (error) {
    if (value) secret_password_free(value);
    return FromError(error, "load", key);
  }
  // No value and no error is libsecret's answer for a key with no match.
  if (!value) return {CredentialStatus::NotFound, {}, "no secret stored under this key"};
  CredentialResult result{CredentialStatus::Ok, value, {}};
  secret_password_free(value);  // wipes the copy libsecret made
  return result;
}

CredentialResult CredentialStore::Remove(std::string_view key) {
  const std::string k(key);
  GError* error = nullptr;
  gboolean removed = secret_password_clear_sync(&schema_->schema, nullptr, &error, "key", k.c_str(), nullptr);
  if (error) return FromError(error, "remove", key);
  if (!removed) return {CredentialStatus::NotFound, {}, "no secret stored under this key"};
  return {CredentialStatus::Ok, {}, {}};
}

void CredentialStore::StoreAsync(std::string key, std::string secret, Callback done) {
  // The job owns its strings because it runs after the caller has returned. Capturing this is
  // valid since the destructor joins the worker before the members go.
  Enqueue([this, key = std::move(key), secret = std::move(secret)] { return Store(key, secret); }, std::move(done));
}

void CredentialStore::LoadAsync(std::string key, Callback done) {
  Enqueue([this, key = std::move(key)] { return Load(key); }, std::move(done));
}

void CredentialStore::RemoveAsync(std::string key, Callback done) {
  Enqueue([this, key = std::move(key)] { return Remove(key); }, std::move(done));
}

void CredentialStore::Enqueue(std::function<CredentialResult()> job, Callback done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.emplace_back(std::move(job), std::move(done));
  }
  wake_.notify_one();
}

void CredentialStore::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The condition also covers a stop or a job that came before the wait began, when the
    // notification would have been missed.
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    auto [job, done] = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted under the same lock as the removal, so Busy() never sees the job in neither place;
    // the step into done_ below works the same way.
    ++running_;
    lock.unlock();
    CredentialResult result = job();
    lock.lock();
    --running_;
    done_.emplace_back(std::move(done), std::move(result));
  }
}

int CredentialStore::Pump() {
  std::deque<std::pair<Callback, CredentialResult>> ready;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run without the lock, so they may queue further calls or ask Busy(). Results
    // arriving meanwhile wait for the next Pump().
    ready.swap(done_);
  }
  int n = 0;
  for (auto& [callback, result] : ready) {
    if (callback) callback(result);
    // Results without a callback count too: three results, one of them without, return 3.
    ++n;
  }
  return n;
}

bool CredentialStore::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ > 0 || !jobs_.empty() || !done_.empty();
}

}  // namespace engine
