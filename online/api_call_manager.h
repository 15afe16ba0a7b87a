#pragma once
// The client's only road to the game's REST server. Every call is a Request: a path
// below the base address, form fields or a JSON body, and its handlers. The common
// fields ("token", "APP_VERSION", "DEVICE_PLATFORM") are added to every call; failed
// attempts are re-sent up to three times (never after a 403 or 500); a reply must be a
// JSON object and reaches OnSuccess whole, also when it carries "error". Failures are
// raised on OnApiError, reported to "public/log-error" and handed to OnFail; silent
// calls only log. Nothing is ever raised to the caller: outcomes come only through the
// handlers, on the main loop.
//
// The API token's value never appears in a log line, nor in a report's "url" or "data".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device_info.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"
#include "engine/data/json.h"
#include "engine/net/http.h"
#include "game/model/json_value.h"
#include "online/request.h"

namespace Skarnvald {

class APICallManager : public engine::Singleton<APICallManager> {
 public:
  using Request = Skarnvald::Request;
  using RequestPtr = std::shared_ptr<Request>;
  using ErrorType = Skarnvald::ErrorType;
  using Method = Skarnvald::Method;
  using SuccessHandler = Request::SuccessHandler;
  using SuccessRequestHandler = Request::SuccessRequestHandler;
  using FailHandler = Request::FailHandler;

  // Reply hooks: false drops the reply (no handler of the call runs).
  using ApiDataEvent = std::function<bool(const engine::Json& reply, Request& request)>;
  class ApiDataHooks {
   public:
    engine::EventHandle Add(ApiDataEvent hook);
    void Remove(engine::EventHandle handle);
    bool HasSubscribers() const { return !hooks_.empty(); }
    // Runs the hooks in order; the first false ends the run and rejects the reply.
    bool Invoke(const engine::Json& reply, Request& request) const;

   private:
    std::vector<std::pair<engine::EventHandle, ApiDataEvent>> hooks_;
    engine::EventHandle next_ = 0;
  };

  static bool IsInstantiated() { return HasInstance(); }

  std::string APICallurl;  // base address, ending in "/"
  std::string APPVersion;
  std::int32_t DEBUG = 0;
  // Address of the connectivity probe (a setting; answers 204 when online).
  std::string connectivityCheckUrl;

  static ApiDataHooks& OnApiData();
  static engine::Event<ErrorType, Request&>& OnApiError();
  engine::Event<> OnCheckNetworkDisconnected;

  static constexpr std::int32_t _maxRepostCount = 3;
  static constexpr float CHECK_NETWORK_STATE_INTERVAL = 5.0f;
  // A re-send waits this long, doubled for each further one (0.25 s, 0.5 s, 1 s), so a
  // server that fails at once is not asked again in the same breath.
  static constexpr float RESEND_BACKOFF_SECONDS = 0.25f;
  // A busy server's Retry-After (429, 503) is honoured for a re-send, up to this long.
  static constexpr float RETRY_AFTER_CAP_SECONDS = 30.0f;
  // The wait before the next re-send of a call that failed (`count` attempts so far).
  static float ResendWait(const Request& request);
  // Debug-mode failure texts keep at most this much of an HTML error page.
  static constexpr std::size_t MAX_REDUCED_HTML = 4096;
  // The text of an HTML error page (head dropped, tags removed, lines left-trimmed,
  // capped); other bodies capped as they are. Linear in the body's size.
  static std::string ReduceHtml(const std::string& body);
  // Whether `address` may carry the API token: https only. A plain http:// address is
  // refused with a logged error naming the setting to change.
  static bool IsSecureAddress(const std::string& address, const char* what);

  // --- calls (see the table in the header comment of each group)
  void Post(const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void Post(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  // JSON bodies go out as PUT and are silent.
  void Post(const JsonObject& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void Post(const Form& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void PostSilent(const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void PostSilent(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void PostSilent(const JsonObject& data, const std::string& url, SuccessHandler OnSuccess = {},
                  FailHandler OnFail = {});
  // Sent once, never re-sent.
  void PostNoRepost(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess = {},
                    FailHandler OnFail = {});
  // Without a field map the query holds the common fields only.
  void Get(const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void Get(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void Get(const FieldMap& data, const std::string& url, SuccessRequestHandler OnSuccess, FailHandler OnFail = {});
  void GetNoReget(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess = {}, FailHandler OnFail = {});
  void GetTexture(const FieldMap& data, const std::string& url, SuccessRequestHandler OnSuccess,
                  FailHandler OnFail = {});

  // --- building blocks for request shapes the calls above do not cover
  RequestPtr CreateRequest(Method method, const std::string& url, const FieldMap* dictionary, const JsonObject* json,
                           const Form* form, SuccessHandler OnSuccess, FailHandler OnFail, bool silent);
  RequestPtr CreateRequestReq(Method method, const std::string& url, const FieldMap* dictionary, const JsonObject* json,
                              const Form* form, SuccessRequestHandler OnSuccess, FailHandler OnFail, bool silent);
  RequestPtr CreateRequestTexture(Method method, const std::string& url, const FieldMap* dictionary,
                                  SuccessRequestHandler OnSuccess, FailHandler OnFail, bool silent);
  void StartWaitForRequest(const RequestPtr& request);

  // --- network state
  // Probes the connectivity-check address; nothing without a callback.
  void CheckInternetConnection(std::function<void(bool)> onCheck);
  static bool IsNetworkStateConnected();
  static std::int32_t GetResponseCode(const Request& request) { return request.code; }

  std::string GetPlatform() const;
  void SetPlatform(std::string platform) { _platform = std::move(platform); }

  // --- error reports to "public/log-error" (silent; failures swallowed)
  void SendErrorLog(const std::string& errorid, ErrorType type, const Request* request,
                    const std::optional<std::string>& ex);
  void SendErrorLogSimple(const std::string& type, const std::vector<std::optional<std::string>>& values);

  // Newest round debug record's data text, when the battle engine has one.

  // The HTTP client the calls go through (the process-wide one unless a test sets
  // another before the first call).
  void SetHttp(engine::Http* http) { http_ = http; }
  engine::Http& http() const { return *http_; }

  // Calls whose handlers have not run yet.
  std::size_t PendingCount() const { return pending_.size(); }

  // A random version-4 GUID text.
  static std::string NewGuid();
  // `address` with the value of its "token" query field (and the session's API token
  // anywhere) masked.
  static std::string MaskToken(const std::string& address);

 protected:
  void OnInstanceAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AttachCommonFields(Request& request, FieldMap& fields) const;
  void AttachCommonFields(Request& request, JsonObject& json) const;
  void AttachCommonFields(Request& request, Form& form) const;
  std::vector<std::pair<std::string, std::string>> CommonFields(const Request& request) const;
  RequestPtr NewRequest(Method method, const std::string& url, const FieldMap* dictionary, const JsonObject* json,
                        const Form* form, bool silent);

  void WaitForRequest(const RequestPtr& request, const engine::HttpResponse& response);
  void OnRequestSuccess(const RequestPtr& request);
  void OnRequestError(const RequestPtr& request);
  bool CheckResultContent(const engine::Json& reply, Request& request);
  void RaiseApiError(ErrorType type, Request& request);
  void Forget(const RequestPtr& request);
  engine::Routine ResendAfter(RequestPtr request, float seconds);
  engine::Routine FailNextFrame(RequestPtr request, engine::HttpResponse response);

  bool OnApiCallData(const engine::Json& reply, Request& request);
  void OnApiCallError(ErrorType type, Request& request);
  static void CheckForbidden(const Request& request);
  void CheckNetworkState();

  static void HideLoadingOverlay();

  std::string _platform;
  float _checkNetworkStateTime = 0;
  engine::NetworkReachability _networkState = engine::NetworkReachability::NotReachable;

  engine::Http* http_ = &engine::Http::Main();
  engine::Subscription pumpHook_;
  engine::EventHandle dataHook_ = 0;  // a reply hook (ApiDataHooks keeps its own handles)
  engine::Subscription errorHook_;
  std::vector<RequestPtr> pending_;
};

}  // namespace Skarnvald
