#include "engine/net/http.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "engine/core/log.h"
#include "engine/net/net_settings.h"
#include "engine/net/net_url.h"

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

// The certificates every secure request trusts: the system's, read once on a worker
// (decoding the CA bundle takes tens of milliseconds that the first handshake would
// otherwise spend on the main loop), plus the extra CA file of the settings. The
// stores live as long as the process; each handshake's context takes a reference.
class TrustStores {
 public:
  static TrustStores& Shared() {
    static TrustStores* stores = new TrustStores;  // outlives every transfer, even at exit
    return *stores;
  }

  void Preload() {
    std::call_once(started_, [this] {
      system_ = std::async(std::launch::async, [] {
                  X509_STORE* store = X509_STORE_new();
                  if (store && X509_STORE_set_default_paths(store) != 1)
                    Log::Warning("Http: system CA certificates not read");
                  return store;
                }).share();
    });
  }

  // The store for `extraCa` ("" for the system's alone); null when none could be made.
  X509_STORE* For(const std::string& extraCa) {
    Preload();
    X509_STORE* system = system_.get();
    if (extraCa.empty() || !system) return system;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = withExtra_.find(extraCa);
    if (found != withExtra_.end()) return found->second;
    X509_STORE* store = X509_STORE_new();
    if (!store) return nullptr;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(system);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
      if (X509* cert = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) X509_STORE_add_cert(store, cert);
    }
    if (X509_STORE_load_file(store, extraCa.c_str()) != 1) Log::Warning("Http: extra CA file not loaded");
    withExtra_.emplace(extraCa, store);
    return store;
  }

 private:
  std::once_flag started_;
  std::shared_future<X509_STORE*> system_;
  std::mutex mutex_;
  std::map<std::string, X509_STORE*> withExtra_;
};

}  // namespace

void Http::PreloadTrustStore() { TrustStores::Shared().Preload(); }

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

class Http::Impl {
 public:
  struct Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    std::string payload;
    std::string extra_ca;
    std::string status_line;
    char error_buffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    Callback callback;
    std::string early_error;  // set when the request could not start
    HttpRequest request;      // as sent, for following a redirect
    int redirects = 0;

    ~Transfer() {
      if (easy) curl_easy_cleanup(easy);
      if (header_list) curl_slist_free_all(header_list);
    }
  };

  CURLM* multi = nullptr;
  Id next_id = 0;
  std::unordered_map<Id, std::unique_ptr<Transfer>> transfers;  // running in `multi`
  std::vector<std::unique_ptr<Transfer>> failed_early;          // reported on the next Pump
  std::unordered_set<Id> dispatching;                           // finished, callback due
  bool pumping = false;

  static size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response.body.append(data, size * n);
    return size * n;
  }

  static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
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
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));

    bool has_body = req.method == HttpMethod::Post || req.method == HttpMethod::Put;
    std::string content_type = req.content_type;
    if (has_body) {
      if (req.body.empty() && !req.form.empty()) {
        t->payload = EncodeFields(req.form);
        if (content_type.empty()) content_type = "application/x-www-form-urlencoded";
      } else {
        t->payload = std::move(req.body);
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
  std::optional<HttpRequest> Redirect(Transfer* t) {
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
    char* location = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return std::nullopt;
    auto from = NetUrl::Parse(t->request.url);
    auto to = NetUrl::Parse(location);
    if (!from || !to || from->scheme != to->scheme || !EqualsNoCase(from->host, to->host) || from->port != to->port) {
      Fail(t, "redirect to another origin refused");
      return std::nullopt;
    }
    if (t->redirects >= kMaxRedirects) {
      Fail(t, "too many redirects");
      return std::nullopt;
    }
    HttpRequest next = t->request;
    next.url = location;
    next.query.clear();  // already part of the resolved address
    // 307 and 308 repeat the request as it was; the others go on as a GET.
    if (status != 307 && status != 308 && next.method != HttpMethod::Get) {
      next.method = HttpMethod::Get;
      next.body.clear();
      next.form.clear();
      next.content_type.clear();
    }
    return next;
  }

  static void Fail(Transfer* t, const std::string& error) {
    Log::Warning("Http: " + error);
    t->response = {};
    t->response.transfer_failed = true;
    t->response.error = error;
  }

  static constexpr int kMaxRedirects = 8;

  void Finish(Transfer* t, CURLcode code) {
    if (t->response.transfer_failed) return;  // refused redirect
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = status;
    if (code != CURLE_OK) {
      t->response.transfer_failed = true;
      t->response.status = 0;
      t->response.error = t->error_buffer[0] ? std::string(t->error_buffer) : curl_easy_strerror(code);
    } else if (status >= 400) {
      t->response.error = t->status_line.empty() ? "HTTP " + std::to_string(status) : t->status_line;
    }
  }
};

Http::Http() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->multi = curl_multi_init();
}

Http::~Http() {
  for (auto& [id, t] : impl_->transfers) curl_multi_remove_handle(impl_->multi, t->easy);
  impl_->transfers.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

Http& Http::Main() {
  static Http instance;
  return instance;
}

Http::Id Http::Send(HttpRequest request, Callback callback) {
  auto t = std::make_unique<Impl::Transfer>();
  t->id = ++impl_->next_id;
  t->callback = std::move(callback);
  Id id = t->id;
  if (!impl_->Prepare(t.get(), request) || !impl_->multi || curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
    if (t->early_error.empty()) t->early_error = "request could not start";
    impl_->failed_early.push_back(std::move(t));
    return id;
  }
  impl_->transfers.emplace(id, std::move(t));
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
  auto it = impl_->transfers.find(id);
  if (it != impl_->transfers.end()) {
    curl_multi_remove_handle(impl_->multi, it->second->easy);
    impl_->transfers.erase(it);
    return true;
  }
  auto& early = impl_->failed_early;
  auto e = std::find_if(early.begin(), early.end(), [id](const auto& t) { return t->id == id; });
  if (e != early.end()) {
    early.erase(e);
    return true;
  }
  return impl_->dispatching.erase(id) > 0;
}

bool Http::IsPending(Id id) const {
  if (impl_->transfers.count(id) || impl_->dispatching.count(id)) return true;
  return std::any_of(impl_->failed_early.begin(), impl_->failed_early.end(),
                     [id](const auto& t) { return t->id == id; });
}

std::size_t Http::PendingCount() const {
  return impl_->transfers.size() + impl_->failed_early.size() + impl_->dispatching.size();
}

void Http::Pump(std::chrono::milliseconds wait) {
  Impl& s = *impl_;
  if (s.pumping) return;  // a callback pumping again
  s.pumping = true;
  std::vector<std::unique_ptr<Impl::Transfer>> done;
  for (auto& t : s.failed_early) {
    t->response.transfer_failed = true;
    t->response.error = t->early_error;
    done.push_back(std::move(t));
  }
  s.failed_early.clear();
  auto drive = [&] {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(s.multi, msg->easy_handle);
      auto it = s.transfers.find(raw->id);
      if (it == s.transfers.end()) continue;
      if (code == CURLE_OK) {
        if (auto next = s.Redirect(raw)) {
          auto follow = std::make_unique<Impl::Transfer>();
          follow->id = raw->id;
          follow->callback = std::move(raw->callback);
          follow->redirects = raw->redirects + 1;
          if (s.Prepare(follow.get(), *next) && curl_multi_add_handle(s.multi, follow->easy) == CURLM_OK) {
            it->second = std::move(follow);
            continue;
          }
          raw->callback = std::move(follow->callback);
          Impl::Fail(raw, follow->early_error.empty() ? "redirect could not start" : follow->early_error);
        }
      }
      s.Finish(raw, code);
      done.push_back(std::move(it->second));
      s.transfers.erase(it);
    }
  };
  if (!s.transfers.empty()) {
    if (wait.count() > 0 && done.empty()) curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    drive();
    // Within the budget, wait for the sockets and go on driving the transfers.
    const auto deadline = std::chrono::steady_clock::now() + budget_;
    while (budget_.count() > 0 && !s.transfers.empty()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(left), nullptr);
      drive();
    }
  }
  for (auto& t : done) s.dispatching.insert(t->id);
  for (auto& t : done) {
    if (!s.dispatching.erase(t->id)) continue;  // cancelled by an earlier callback
    if (!t->callback) continue;
    try {
      t->callback(t->response);
    } catch (const std::exception& e) {
      Log::Error(std::string("Http: completion handler failed: ") + e.what());
    } catch (...) {
      Log::Error("Http: completion handler failed");
    }
  }
  s.pumping = false;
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
