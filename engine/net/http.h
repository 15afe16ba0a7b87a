#pragma once
// HTTP client over libcurl's multi interface. Main loop only: requests start at once,
// and Pump() (called once per frame) drives them and runs the completion callbacks, so
// a callback never runs inside Send() and never on another thread.
//
// Certificates are checked against the system trust store plus
// NetSettings::ExtraCaFile(), host names included. An https:// request never goes
// over plain HTTP: not as a retry, not through a redirect. Requests carry tokens, so a
// redirect is followed only on the request's origin (scheme, host and port); one to
// another origin fails the request. Time-outs (connect and whole
// transfer) are transfer failures like any other.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpResponse {
  long status = 0;               // 0 when no response came
  bool transfer_failed = false;  // no usable response: refused, TLS, time-out, cancelled...
  // Empty on success. A transfer failure gives libcurl's text; a status of 400 or above
  // gives the status line ("HTTP/1.1 404 Not Found").
  std::string error;
  HttpFields headers;  // of the final response, in order
  std::string body;    // raw bytes (images and other binary bodies included)

  bool Ok() const { return error.empty(); }
  std::string Header(std::string_view name) const;  // case-insensitive; "" when absent
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpFields query;                                          // appended to the URL, percent-encoded, in order
  HttpFields form;                                           // POST: sent URL-encoded, in order (when `body` is empty)
  std::string body;                                          // PUT/POST body as given
  std::string content_type;                                  // header for `body`
  HttpFields headers;                                        // extra request headers
  std::optional<std::chrono::milliseconds> connect_timeout;  // default 10 s (NetSettings)
  std::optional<std::chrono::milliseconds> total_timeout;    // default 60 s (NetSettings)
};

class Http {
 public:
  using Id = std::uint64_t;  // never 0
  using Callback = std::function<void(const HttpResponse&)>;

  Http();
  ~Http();  // abandons pending requests; their callbacks never run
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The process-wide instance the frame loop pumps.
  static Http& Main();
  // Starts reading the system's CA certificates on a worker, so that the first secure
  // request does not wait for them; that request reads them otherwise.
  static void PreloadTrustStore();

  Id Send(HttpRequest request, Callback callback);
  Id Get(const std::string& url, const HttpFields& query, Callback callback);
  Id PostForm(const std::string& url, const HttpFields& form, Callback callback);
  Id PutJson(const std::string& url, std::string json, Callback callback,
             const std::string& content_type = "application/json");
  // GET whose body is binary (an image); the same as Get, named for the caller's intent.
  Id Download(const std::string& url, const HttpFields& query, Callback callback);

  // The request stops and its callback will not run. False when unknown or done.
  bool Cancel(Id id);
  bool IsPending(Id id) const;
  std::size_t PendingCount() const;

  // Drives the transfers and runs the callbacks of finished ones. With `wait` > 0 it
  // first waits up to that long for network activity (for loops outside a frame).
  void Pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // How long one Pump may wait for the sockets of running transfers and drive them on
  // (a near server: a TLS handshake and its request finish in one frame instead of
  // one step per frame). A Pump with transfers still running spends the whole budget.
  // 0 (the default): one pass per Pump.
  void SetPumpBudget(std::chrono::milliseconds budget) { budget_ = budget; }

  // Percent-encoding of everything but the unreserved characters (RFC 3986).
  static std::string UrlEncode(std::string_view text);
  // "k=v&k2=v2", keys and values encoded.
  static std::string EncodeFields(const HttpFields& fields);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::chrono::milliseconds budget_{0};
};

}  // namespace engine
