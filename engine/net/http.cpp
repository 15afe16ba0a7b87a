#include "engine/net/http.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "engine/core/log.h"
#include "engine/net/net_settings.h"
#include "engine/net/net_url.h"
#include "engine/net/trust_stores.h"

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void Http::PreloadTrustStore() { TrustStores::Shared().Preload(); }

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

class Http::Impl {
 public:
  // One request as the network thread drives it.
  struct Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    std::string payload;
    std::string extra_ca;
    std::string status_line;
    char error_buffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    std::string early_error;  // set when the request could not start
    HttpRequest request;      // as sent, for following a redirect
    int redirects = 0;
    std::chrono::milliseconds stall{0};
    std::chrono::steady_clock::time_point last_activity;
    curl_off_t last_up = 0;
    bool stalled = false;

    ~Transfer() {
      if (easy) curl_easy_cleanup(easy);
      if (header_list) curl_slist_free_all(header_list);
    }
  };

  struct Done {
    Id id = 0;
    HttpResponse response;
    std::string warning;  // logged on the main loop
  };

  // --- shared between the threads (under `mutex`)
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::pair<Id, HttpRequest>> inbox;
  std::vector<Id> cancels;
  std::deque<Done> outbox;
  std::vector<std::string> released;  // large bodies the callbacks are done with, freed here
  bool stopping = false;

  // --- main loop only
  Id next_id = 0;
  std::unordered_map<Id, Callback> callbacks;  // requests whose callback is still due
  bool pumping = false;

  // --- network thread only
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  std::unordered_map<Id, std::unique_ptr<Transfer>> transfers;
  std::thread thread;

  Impl() {
    multi = curl_multi_init();
    share = curl_share_init();
    if (share) {
      // One thread uses the share, so it needs no lock callbacks.
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    if (multi) {
      curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
      thread = std::thread([this] { Run(); });
    }
  }

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    if (multi) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    for (auto& [id, t] : transfers) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
    if (multi) curl_multi_cleanup(multi);
    if (share) curl_share_cleanup(share);
  }

  static void Touch(Transfer* t) { t->last_activity = std::chrono::steady_clock::now(); }

  static size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response.body.append(data, size * n);
    Touch(t);
    return size * n;
  }

  static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    Touch(t);
    std::string_view line(data, size * n);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new response (after a redirect or 100 Continue): keep only the last one's.
      t->status_line = std::string(Trim(line));
      t->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    }
    return size * n;
  }

  // Ends a transfer that has moved no bytes either way for its stall limit.
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    if (ulnow != t->last_up) {
      t->last_up = ulnow;
      Touch(t);
    }
    if (t->stall.count() <= 0) return 0;
    if (std::chrono::steady_clock::now() - t->last_activity < t->stall) return 0;
    t->stalled = true;
    return 1;
  }

  // curl is told to read no CA file itself: the handshake gets the shared store.
  static CURLcode OnSslContext(CURL*, void* ssl_ctx, void* user) {
    auto* t = static_cast<Transfer*>(user);
    X509_STORE* store = TrustStores::Shared().For(t->extra_ca);
    if (!store) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), store);
    return CURLE_OK;
  }

  // Sets up the easy handle; false with `t->early_error` when the request cannot go.
  bool Prepare(Transfer* t, HttpRequest& req) {
    std::string parse_error;
    auto url = NetUrl::Parse(req.url, &parse_error);
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
      t->early_error = "unsupported address: " + (url ? std::string("not an HTTP address") : parse_error);
      return false;
    }
    t->request = req;
    std::string full = req.url;
    if (!req.query.empty()) {
      full += full.find('?') == std::string::npos ? '?' : '&';
      full += EncodeFields(req.query);
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
      t->early_error = "out of resources";
      return false;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, full.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error_buffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Skarnvald");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (share) curl_easy_setopt(e, CURLOPT_SHARE, share);
    // No certificate store cached by libcurl: one cached for an earlier extra CA file would
    // be used for a later one. The system's store is read once by TrustStores instead.
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // A burst of requests at start-up waits for the first connection and multiplexes
    // over it instead of opening one connection each.
    curl_easy_setopt(e, CURLOPT_PIPEWAIT, 1L);
    // Requests carry tokens: redirects are followed here, and only on the origin.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, url->secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    t->extra_ca = NetSettings::ExtraCaFile();
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    // curl's own store cache lives in the multi handle and would outlast a change of the
    // extra CA (a new test server, a new setting): the shared stores above are the cache.
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::OnSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t);
    auto connect = req.connect_timeout.value_or(NetSettings::ConnectTimeout());
    auto total = req.total_timeout.value_or(NetSettings::HttpTotalTimeout());
    t->stall = req.stall_timeout.value_or(NetSettings::HttpStallTimeout());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(0, total.count())));
    Touch(t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t);

    bool has_body = req.method == HttpMethod::Post || req.method == HttpMethod::Put ||
                    (req.method == HttpMethod::Delete && !req.body.empty());
    std::string content_type = req.content_type;
    if (has_body) {
      if (req.body.empty() && !req.form.empty()) {
        t->payload = EncodeFields(req.form);
        if (content_type.empty()) content_type = "application/x-www-form-urlencoded";
      } else {
        t->payload = req.body;
      }
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->payload.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->payload.size()));
      if (content_type.empty()) content_type = "application/x-www-form-urlencoded";
      t->header_list = curl_slist_append(t->header_list, ("Content-Type: " + content_type).c_str());
      t->header_list = curl_slist_append(t->header_list, "Expect:");
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (req.method == HttpMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    if (req.method == HttpMethod::Delete) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    for (const auto& [k, v] : req.headers) t->header_list = curl_slist_append(t->header_list, (k + ": " + v).c_str());
    if (t->header_list) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->header_list);
    return true;
  }

  // The request to send for a redirect answer of `t`, if it is one to follow. A redirect
  // off the origin (scheme, host, port) fails the transfer instead.
  std::optional<HttpRequest> Redirect(Transfer* t, std::string* warning) {
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
    char* location = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return std::nullopt;
    auto from = NetUrl::Parse(t->request.url);
    auto to = NetUrl::Parse(location);
    if (!from || !to || from->scheme != to->scheme || !EqualsNoCase(from->host, to->host) || from->port != to->port) {
      Fail(t, "redirect to another origin refused", warning);
      return std::nullopt;
    }
    if (t->redirects >= kMaxRedirects) {
      Fail(t, "too many redirects", warning);
      return std::nullopt;
    }
    HttpRequest next = t->request;
    next.url = location;
    next.query.clear();  // already part of the resolved address
    // 303 goes on as a GET, and so does a POST on 301 and 302 (what servers expect of
    // a form post); every other redirect repeats the request with its method and body.
    const bool to_get = next.method != HttpMethod::Get &&
                        (status == 303 || ((status == 301 || status == 302) && next.method == HttpMethod::Post));
    if (to_get) {
      next.method = HttpMethod::Get;
      next.body.clear();
      next.form.clear();
      next.content_type.clear();
    }
    return next;
  }

  static void Fail(Transfer* t, const std::string& error, std::string* warning) {
    *warning = "Http: " + error;
    t->response = {};
    t->response.transfer_failed = true;
    t->response.error = error;
  }

  static constexpr int kMaxRedirects = 8;
  static constexpr std::size_t kReleaseOffLoop = 256 * 1024;

  static void Finish(Transfer* t, CURLcode code) {
    if (t->response.transfer_failed) return;  // refused redirect
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = status;
    if (code != CURLE_OK) {
      std::string error = t->error_buffer[0] ? std::string(t->error_buffer) : curl_easy_strerror(code);
      if (t->stalled) error = "transfer stalled: nothing received for " + std::to_string(t->stall.count()) + " ms";
      // A failed transfer hands back nothing of what arrived before it failed.
      t->response = {};
      t->response.transfer_failed = true;
      t->response.error = std::move(error);
    } else if (status >= 400) {
      t->response.error = t->status_line.empty() ? "HTTP " + std::to_string(status) : t->status_line;
    }
  }

  void Complete(Id id, HttpResponse response, std::string warning) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      outbox.push_back(Done{id, std::move(response), std::move(warning)});
    }
    finished.notify_all();
  }

  void Start(Id id, HttpRequest request, int redirects) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->redirects = redirects;
    if (!Prepare(t.get(), request) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      HttpResponse failed;
      failed.transfer_failed = true;
      failed.error = t->early_error.empty() ? "request could not start" : t->early_error;
      Complete(id, std::move(failed), {});
      return;
    }
    transfers[id] = std::move(t);
  }

  // The network thread: takes new requests and cancels, drives the transfers, hands
  // finished ones to the main loop.
  void Run() {
    for (;;) {
      std::vector<std::pair<Id, HttpRequest>> starting;
      std::vector<Id> stopping_ids;
      std::vector<std::string> to_free;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        starting.swap(inbox);
        stopping_ids.swap(cancels);
        to_free.swap(released);
      }
      to_free.clear();
      for (Id id : stopping_ids) {
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;
        curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
      }
      for (auto& [id, request] : starting) Start(id, std::move(request), 0);
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, msg->easy_handle);
        auto it = transfers.find(raw->id);
        if (it == transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        std::string warning;
        if (code == CURLE_OK) {
          if (auto next = Redirect(t.get(), &warning)) {
            Start(t->id, std::move(*next), t->redirects + 1);
            continue;
          }
        }
        Finish(t.get(), code);
        Complete(t->id, std::move(t->response), std::move(warning));
      }
      // Woken early by Send, Cancel and the destructor.
      curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 1000 : 100, nullptr);
    }
  }

  // Finished requests, oldest first; waits up to `wait` for the first.
  std::deque<Done> Take(std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait_until(lock, until, [this] { return !outbox.empty(); });
    std::deque<Done> out;
    out.swap(outbox);
    return out;
  }
};

Http::Http() {
  GlobalInit();
  impl_ = std::make_unique<Impl>();
}

Http::~Http() = default;

Http& Http::Main() {
  static Http instance;
  return instance;
}

Http::Id Http::Send(HttpRequest request, Callback callback) {
  Impl& s = *impl_;
  const Id id = ++s.next_id;
  s.callbacks.emplace(id, std::move(callback));
  if (!s.multi) {
    HttpResponse failed;
    failed.transfer_failed = true;
    failed.error = "request could not start";
    s.Complete(id, std::move(failed), {});
    return id;
  }
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inbox.emplace_back(id, std::move(request));
  }
  curl_multi_wakeup(s.multi);
  return id;
}

Http::Id Http::Get(const std::string& url, const HttpFields& query, Callback callback) {
  HttpRequest r;
  r.url = url;
  r.query = query;
  return Send(std::move(r), std::move(callback));
}

Http::Id Http::PostForm(const std::string& url, const HttpFields& form, Callback callback) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url;
  r.form = form;
  return Send(std::move(r), std::move(callback));
}

Http::Id Http::PutJson(const std::string& url, std::string json, Callback callback, const std::string& content_type) {
  HttpRequest r;
  r.method = HttpMethod::Put;
  r.url = url;
  r.body = std::move(json);
  r.content_type = content_type;
  return Send(std::move(r), std::move(callback));
}

Http::Id Http::Download(const std::string& url, const HttpFields& query, Callback callback) {
  return Get(url, query, std::move(callback));
}

bool Http::Cancel(Id id) {
  Impl& s = *impl_;
  if (!s.callbacks.erase(id)) return false;
  if (s.multi) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.cancels.push_back(id);
    }
    curl_multi_wakeup(s.multi);
  }
  return true;
}

bool Http::IsPending(Id id) const { return impl_->callbacks.count(id) > 0; }

std::size_t Http::PendingCount() const { return impl_->callbacks.size(); }

void Http::Pump(std::chrono::milliseconds wait) {
  Impl& s = *impl_;
  if (s.pumping) return;  // a callback pumping again
  s.pumping = true;
  const auto start = std::chrono::steady_clock::now();
  auto until = start;
  if (wait.count() > 0 && !s.callbacks.empty()) until = start + wait;
  const auto budget_end = start + budget_;
  for (;;) {
    std::deque<Impl::Done> done = s.Take(until);
    for (auto& d : done) {
      if (!d.warning.empty()) Log::Warning(d.warning);
      auto it = s.callbacks.find(d.id);
      if (it == s.callbacks.end()) continue;  // cancelled, also by an earlier callback
      Callback callback = std::move(it->second);
      s.callbacks.erase(it);
      if (!callback) continue;
      try {
        callback(d.response);
      } catch (const std::exception& e) {
        Log::Error(std::string("Http: completion handler failed: ") + e.what());
      } catch (...) {
        Log::Error("Http: completion handler failed");
      }
      // Returning megabytes to the system takes a while: the network thread does it.
      if (d.response.body.capacity() >= Impl::kReleaseOffLoop && s.multi) {
        {
          std::lock_guard<std::mutex> lock(s.mutex);
          s.released.push_back(std::move(d.response.body));
        }
        curl_multi_wakeup(s.multi);
      }
    }
    // Within the budget, go on waiting for the requests still running.
    if (s.callbacks.empty() || std::chrono::steady_clock::now() >= budget_end) break;
    until = budget_end;
  }
  s.pumping = false;
}

std::optional<std::chrono::seconds> Http::ParseRetryAfter(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (value.size() > 9) return std::chrono::seconds(999999999);
    return std::chrono::seconds(std::stol(std::string(value)));
  }
  const std::string text(value);
  const time_t when = curl_getdate(text.c_str(), nullptr);
  if (when == -1) return std::nullopt;
  return std::chrono::seconds(std::max<long long>(0, static_cast<long long>(when - std::time(nullptr))));
}

std::string Http::UrlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string Http::EncodeFields(const HttpFields& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += UrlEncode(k) + "=" + UrlEncode(v);
  }
  return out;
}

}  // namespace engine
