#pragma once
// HTTP client over libcurl's multi interface. The public methods are main-loop only.
// Each Http runs one network thread that drives its transfers (TLS, HTTP/2, inflating,
// body assembly) and shares connections, TLS sessions and DNS among them; Pump() (once
// per frame, in the network phase) runs the callbacks of finished requests in the order
// they finished. A callback never runs inside Send() and never on another thread, and a
// Pump never waits on the network unless asked to (`wait`, the pump budget).
//
// Certificates are checked against the system trust store plus
// NetSettings::ExtraCaFile(), host names included. An https:// request never goes
// over plain HTTP: not as a retry, not through a redirect. Requests carry tokens, so a
// redirect is followed only on the request's origin (scheme, host and port); one to
// another origin fails the request. POST becomes a GET on 301/302/303, other methods
// keep their method and body except on 303. A transfer that fails hands back no partial
// body. Time-outs (connect, stall: no bytes for a while, and a whole-transfer limit where
// a request sets one) are transfer failures like any other.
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
  std::optional<std::chrono::milliseconds> stall_timeout;    // no bytes for this long fails; default 30 s
  std::optional<std::chrono::milliseconds> total_timeout;    // whole transfer; default none (NetSettings)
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

  // Runs the callbacks of finished requests. With `wait` > 0 and none finished yet, it
  // first waits up to that long for one (for loops outside a frame).
  void Pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // How long one Pump goes on waiting for running requests to finish (tools and tests
  // that step without frames). 0, the default and the frame loop's: no waiting.
  void SetPumpBudget(std::chrono::milliseconds budget) { budget_ = budget; }

  // The wait a Retry-After value asks for: delta-seconds or an HTTP date (a date in the
  // past: zero). None for anything else.
  static std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value);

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
