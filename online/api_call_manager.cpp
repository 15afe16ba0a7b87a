/*
 * Sends the game's HTTP calls to the API server and carries each reply to its handler. A Post or
 * Get variant builds a Request with the common fields and passes it to StartWaitForRequest; the
 * transfer's callback enters WaitForRequest, which goes on to the success handlers or to
 * OnRequestError, where the call is resent after a growing wait or given up. pending_ holds
 * requests in flight or waiting, so that OnDestroy can cancel them. Two process-wide hook lists
 * take part: OnApiData can veto a reply before OnSuccess, and OnApiError leads to OnFail.
 * OnInstanceAwake sets the address the calls need.
 */
#include "online/api_call_manager.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "game/model/json_helper.h"
#include "game/settings/config.h"
#include "online/data_manager.h"
#include "online/i_page_service.h"
#include "online/i_session_host.h"
#include "online/login_manager.h"

namespace Skarnvald {

using ExtensionMethods::NotNull;

std::string ErrorTypeName(ErrorType type) { return std::string(engine::EnumName(type)); }

// --- FieldMap

FieldMap::FieldMap(std::initializer_list<std::pair<std::string, std::string>> fields) {
  // Goes through Set, so a key given twice in the list keeps its first position and its last
  // value.
  for (const auto& [k, v] : fields) Set(k, v);
}

// Replaces the value in place when the key exists, which keeps keys unique and the fields in the
// order they were first added. The search is linear, which suits the handful of fields a call
// carries.
void FieldMap::Set(std::string_view key, std::string value) {
  for (auto& field : fields_) {
    if (field.first == key) {
      field.second = std::move(value);
      return;
    }
  }
  fields_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into fields_, so a later Set that adds a key may invalidate it. A missing key
// gives null.
const std::string* FieldMap::Find(std::string_view key) const {
  for (const auto& field : fields_)
    if (field.first == key) return &field.second;
  return nullptr;
}

// --- hooks

engine::EventHandle APICallManager::ApiDataHooks::Add(ApiDataEvent hook) {
  // An empty hook is not stored, since Invoke calls each entry without testing it. The caller gets
  // handle 0.
  if (!hook) return 0;
  hooks_.emplace_back(++next_, std::move(hook));
  return next_;
}

void APICallManager::ApiDataHooks::Remove(engine::EventHandle handle) {
  std::erase_if(hooks_, [handle](const auto& h) { return h.first == handle; });
}

// Runs the hooks in the order they were added and stops at the first that returns false. That
// false travels through CheckResultContent and keeps OnSuccess from running.
bool APICallManager::ApiDataHooks::Invoke(const engine::Json& reply, Request& request) const {
  // Because the loop walks the copy, a hook removed during the pass still runs in it, and one
  // added during the pass first runs for the next reply.
  auto hooks = hooks_;  // a hook may add or remove hooks
  for (const auto& [handle, hook] : hooks)
    if (!hook(reply, request)) return false;
  return true;
}

APICallManager::ApiDataHooks& APICallManager::OnApiData() {
  // A function-local static is built on first use, so hooks can be added without depending on the
  // initialization order of other globals. The list is shared by the whole process and outlives a
  // single manager.
  static ApiDataHooks hooks;
  return hooks;
}

engine::Event<ErrorType, Request&>& APICallManager::OnApiError() {
  static engine::Event<ErrorType, Request&> event;
  return event;
}

namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 can have.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// A handler that throws must not unwind into the HTTP pump.
template <typename Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Util::LogError(what, e.what());
  } catch (...) {
    Util::LogError(what, "unknown failure");
  }
}

void CallFail(Request& request, const std::string& message) {
  // Callable() is asked first, so a request whose fail handler can't be called is passed over
  // quietly.
  if (!request.OnFail.Callable()) return;
  Guarded("OnFail call error: ", [&] { request.OnFail(message); });
}

// The text of an HTML error page: head dropped, tags removed, lines left-trimmed, at most
// MAX_REDUCED_HTML characters. One pass over the text: server pages can be large and
// must never cost more than their length.
std::string ReduceHtmlText(const std::string& body) {
  constexpr std::size_t kMax = APICallManager::MAX_REDUCED_HTML;
  auto capped = [](std::string text) {
    // The mark comes on top of the limit, so a cut text is kMax + 5 characters long.
    if (text.size() > kMax) {
      text.resize(kMax);
      text += "[CUT]";
    }
    return text;
  };
  // Text without an html tag is not treated as markup: it keeps its angle brackets and is only
  // capped.
  if (body.find("<html") == std::string::npos) return capped(body);
  // The lowered copy has the same length as body, so positions found in it are valid in body too.
  // It is made once, which lets the head tags match in any case without a second search per
  // character.
  std::string lower(body.size(), '\0');
  for (std::size_t i = 0; i < body.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(body[i])));
  const std::size_t headStart = lower.find("<head");
  const std::size_t headClose = headStart == std::string::npos ? std::string::npos : lower.find("</head>", headStart);
  std::string text;
  bool lineStart = true;
  // The loop runs until text is one past kMax and not just at it, so that capped can tell a text
  // that was cut from one that fits exactly.
  for (std::size_t i = 0; i < body.size() && text.size() <= kMax;) {
    if (i == headStart && headClose != std::string::npos) {
      text += "[HEAD REMOVED]";
      lineStart = false;
      // 7 is the length of "</head>", so reading goes on right behind the closing tag.
      i = headClose + 7;
      continue;
    }
    const char c = body[i];
    if (c == '<') {
      // Tags are skipped from '<' to the next '>' and leave lineStart as it was, so blanks after
      // an indented tag at the start of a line are still trimmed.
      const std::size_t close = body.find('>', i);
      if (close == std::string::npos) break;  // an unclosed tag: the rest is markup
      i = close + 1;
      continue;
    }
    ++i;
    if (lineStart && (c == ' ' || c == '\t')) continue;
    text += c;
    lineStart = c == '\n';
  }
  return capped(std::move(text));
}

std::string UtcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // gmtime_r fills the local tm, where gmtime would use a buffer shared between threads.
  gmtime_r(&now, &tm);
  char buffer[32];
  // The result has 19 characters plus the terminator, which fits the 32 bytes.
  std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &tm);
  return buffer;
}

std::string HeadersJson(const engine::HttpFields& headers) {
  JsonObject object;
  for (const auto& [k, v] : headers) object.Set(k, v);
  return JsonHelper::Serialize(JsonValue(std::move(object)));
}

}  // namespace

std::string APICallManager::ReduceHtml(const std::string& body) { return ReduceHtmlText(body); }

// --- lifecycle

void APICallManager::OnInstanceAwake() {
  // The slash is added here, so call names are given without a leading one: "public/log-error" is
  // appended as it stands.
  APICallurl = Config::API_URL() + "/";
  APPVersion = Config::APP_VERSION;
  DEBUG = Config::Debug ? 1 : 0;
  connectivityCheckUrl = Config::CONNECTIVITY_CHECK_URL();
  Util::LogWithColor(Util::DebugColor::GREEN, "APICallManager.Instance ready");
  // Replies are delivered from Pump, so without a current world nothing registered here drives the
  // transfers.
  if (engine::World* world = engine::World::Current()) pumpHook_ = world->AddNetworkPump([this] { http_->Pump(); });
}

void APICallManager::OnEnable() {
  // The hook lists are process-wide. A duplicate instance that joined them would handle each reply
  // and each error a second time.
  if (isDuplicate()) return;
  dataHook_ =
      OnApiData().Add([this](const engine::Json& reply, Request& request) { return OnApiCallData(reply, request); });
  errorHook_ = OnApiError().Add([this](ErrorType type, Request& request) { OnApiCallError(type, request); });
}

void APICallManager::OnDisable() {
  // The hook captures this and sits in a static list, so it has to come out before the object goes
  // away.
  OnApiData().Remove(dataHook_);
  dataHook_ = 0;
  errorHook_.Reset();
}

void APICallManager::Update() { CheckNetworkState(); }

void APICallManager::OnDestroy() {
  if (isDuplicate()) return;
  // The pump lambda captures this as well, so its hook is released before the transfers are
  // cancelled.
  pumpHook_.Reset();
  for (const auto& request : pending_)
    if (request->http) http_->Cancel(request->http);
  pending_.clear();
}

// --- the calls

void APICallManager::Post(const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::POST, url, nullptr, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::Post(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::POST, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::Post(const JsonObject& data, const std::string& url, SuccessHandler OnSuccess,
                          FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::PUT, url, nullptr, &data, nullptr, std::move(OnSuccess), std::move(OnFail), true));
}
void APICallManager::Post(const Form& data, const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::POST, url, nullptr, nullptr, &data, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::PostSilent(const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::POST, url, nullptr, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), true));
}
void APICallManager::PostSilent(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess,
                                FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::POST, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), true));
}
void APICallManager::PostSilent(const JsonObject& data, const std::string& url, SuccessHandler OnSuccess,
                                FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::PUT, url, nullptr, &data, nullptr, std::move(OnSuccess), std::move(OnFail), true));
}
void APICallManager::PostNoRepost(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess,
                                  FailHandler OnFail) {
  RequestPtr request =
      CreateRequest(Method::POST, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false);
  // Starting at the limit makes the first failure meet count >= _maxRepostCount in OnRequestError,
  // so the call is reported at once and not resent. This suits calls that must not run twice on
  // the server.
  request->count = _maxRepostCount;
  StartWaitForRequest(request);
}
void APICallManager::Get(const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::GET, url, nullptr, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::Get(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess, FailHandler OnFail) {
  StartWaitForRequest(
      CreateRequest(Method::GET, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::Get(const FieldMap& data, const std::string& url, SuccessRequestHandler OnSuccess,
                         FailHandler OnFail) {
  // With a SuccessRequestHandler the reply skips JSON parsing and the OnApiData hooks:
  // WaitForRequest hands the whole request, with its code, headers and text, straight to the
  // handler.
  StartWaitForRequest(
      CreateRequestReq(Method::GET, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false));
}
void APICallManager::GetNoReget(const FieldMap& data, const std::string& url, SuccessHandler OnSuccess,
                                FailHandler OnFail) {
  RequestPtr request =
      CreateRequest(Method::GET, url, &data, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), false);
  // As in PostNoRepost, the count starts at the limit, so there is no second attempt.
  request->count = _maxRepostCount;
  StartWaitForRequest(request);
}
void APICallManager::GetTexture(const FieldMap& data, const std::string& url, SuccessRequestHandler OnSuccess,
                                FailHandler OnFail) {
  StartWaitForRequest(CreateRequestTexture(Method::GET, url, &data, std::move(OnSuccess), std::move(OnFail), false));
}

// --- building

std::vector<std::pair<std::string, std::string>> APICallManager::CommonFields(const Request& request) const {
  std::vector<std::pair<std::string, std::string>> fields;
  const std::string& token = DataManager::APIToken();
  if (!token.empty()) {
    fields.emplace_back("token", token);
  } else if (!StartsWithIgnoreCase(request.apiFunction, "public") &&
             !StartsWithIgnoreCase(request.apiFunction, "test") && LoginManager::Instance().IsConnected()) {
    Util::LogError("No token on API CALL error");
  }
  fields.emplace_back("APP_VERSION", APPVersion);
  fields.emplace_back("DEVICE_PLATFORM", GetPlatform());
  if (Config::Debug) fields.emplace_back("DEVICE_DEBUG", std::to_string(DEBUG));
  return fields;
}

void APICallManager::AttachCommonFields(Request& request, FieldMap& fields) const {
  // Set replaces, so a caller's field named like a common one, such as "token", loses to the
  // common value.
  for (auto& [k, v] : CommonFields(request)) fields.Set(k, std::move(v));
}
void APICallManager::AttachCommonFields(Request& request, JsonObject& json) const {
  for (auto& [k, v] : CommonFields(request)) json.Set(k, JsonValue(std::move(v)));
}
void APICallManager::AttachCommonFields(Request& request, Form& form) const {
  for (auto& [k, v] : CommonFields(request)) form.AddField(std::move(k), std::move(v));
}

// Copies the caller's data into the request, because the request outlives the call that made it
// and may be sent several times. At most one of dictionary, json and form is given by the callers
// here; with none of them, StartWaitForRequest makes a form of its own.
APICallManager::RequestPtr APICallManager::NewRequest(Method method, const std::string& url, const FieldMap* dictionary,
                                                      const JsonObject* json, const Form* form, bool silent) {
  auto request = std::make_shared<Request>();
  request->method = method;
  request->apiFunction = url;
  if (dictionary) {
    request->dictionary = *dictionary;
    AttachCommonFields(*request, *request->dictionary);
    // Must follow AttachCommonFields: the form is made from the fields as they are now, and it is
    // what PostForm sends.
    request->form = Form(request->dictionary->fields());
  }
  if (json) {
    request->json = *json;
    AttachCommonFields(*request, *request->json);
  }
  if (form) {
    request->form = *form;
    AttachCommonFields(*request, *request->form);
  }
  request->silent = silent;
  return request;
}

APICallManager::RequestPtr APICallManager::CreateRequest(Method method, const std::string& url,
                                                         const FieldMap* dictionary, const JsonObject* json,
                                                         const Form* form, SuccessHandler OnSuccess, FailHandler OnFail,
                                                         bool silent) {
  RequestPtr request = NewRequest(method, url, dictionary, json, form, silent);
  request->OnSuccess = std::move(OnSuccess);
  request->OnFail = std::move(OnFail);
  return request;
}

APICallManager::RequestPtr APICallManager::CreateRequestReq(Method method, const std::string& url,
                                                            const FieldMap* dictionary, const JsonObject* json,
                                                            const Form* form, SuccessRequestHandler OnSuccess,
                                                            FailHandler OnFail, bool silent) {
  RequestPtr request = NewRequest(method, url, dictionary, json, form, silent);
  request->OnSuccessRequest = std::move(OnSuccess);
  request->OnFail = std::move(OnFail);
  return request;
}

APICallManager::RequestPtr APICallManager::CreateRequestTexture(Method method, const std::string& url,
                                                                const FieldMap* dictionary,
                                                                SuccessRequestHandler OnSuccess, FailHandler OnFail,
                                                                bool silent) {
  RequestPtr request =
      CreateRequestReq(method, url, dictionary, nullptr, nullptr, std::move(OnSuccess), std::move(OnFail), silent);
  // Makes StartWaitForRequest use Download in place of Get, and WaitForRequest fill texture before
  // the handler runs.
  request->getTexture = true;
  return request;
}

// --- sending and dispatch

bool APICallManager::IsSecureAddress(const std::string& address, const char* what) {
  if (StartsWithIgnoreCase(address, "https://") || StartsWithIgnoreCase(address, "wss://")) return true;
  engine::Log::Error(std::string(what) + " \"" + MaskToken(address) +
                     "\" is refused: it would carry the API token in clear. Use an https:// (or wss://) address.");
  return false;
}

// Sends a request, the first time or again. It picks the transfer from the data present, files the
// request in pending_ and leaves the rest to WaitForRequest. A null request is ignored.
void APICallManager::StartWaitForRequest(const RequestPtr& request) {
  if (!request) return;
  Request& r = *request;
  const std::string address = APICallurl + r.apiFunction;
  // A weak reference, so a reply that comes in after the manager is gone finds no target and is
  // dropped.
  engine::Weak<APICallManager> self(this);
  if (!IsSecureAddress(APICallurl, "The API address (SKV_API_URL / API_URL)")) {
    // Never sent; fails on the next frame like a transfer that could not start.
    r.url = MaskToken(address);
    engine::HttpResponse refused;
    refused.transfer_failed = true;
    refused.error = "insecure API address refused";
    // At the limit OnRequestError does not resend, which would be pointless as the address stays
    // the same.
    r.count = _maxRepostCount;
    pending_.push_back(request);
    // Waiting a frame means the fail handler does not run inside the caller's own Post or Get,
    // just as with a real transfer.
    StartRoutine(FailNextFrame(request, refused));
    return;
  }
  // The callback holds the request by shared pointer, which keeps it alive until the reply is in.
  auto done = [self, request](const engine::HttpResponse& response) {
    if (APICallManager* manager = self.Get()) manager->WaitForRequest(request, response);
  };
  // The presence of json decides this branch, not r.method.
  if (r.json) {
    r.url = MaskToken(address);
    r.http = http_->PutJson(address, JsonHelper::Serialize(JsonValue(*r.json)), done, "application/json");
  } else {
    // Reached for calls without data, which still need the common fields. On a resend the form is
    // already there, so the same fields go out again and none is attached twice.
    if (!r.form) {
      r.form = Form();
      AttachCommonFields(r, *r.form);
    }
    if (r.method == Method::GET) {
      // A GET carries its fields in the query: the dictionary if the caller gave one, otherwise
      // the form.
      const engine::HttpFields& query = r.dictionary ? r.dictionary->fields() : r.form->fields();
      // r.url is the masked copy kept for logs and error reports, while the transfer below gets
      // the real address.
      r.url = MaskToken(address + "?" + engine::Http::EncodeFields(query));
      r.http = r.getTexture ? http_->Download(address, query, done) : http_->Get(address, query, done);
    } else {
      r.url = MaskToken(address);
      r.http = http_->PostForm(address, r.form->fields(), done);
    }
  }
  pending_.push_back(request);
}

void APICallManager::Forget(const RequestPtr& request) { std::erase(pending_, request); }

// Takes the end of a transfer, good or bad, copies the response into the request and chooses the
// path. Handlers and error hooks read the request, so the copy comes before them.
void APICallManager::WaitForRequest(const RequestPtr& request, const engine::HttpResponse& response) {
  // Leaves pending_ first, since a failure may put the request back there to wait for its resend.
  Forget(request);
  Request& r = *request;
  // The transfer is over. With the id at 0, OnDestroy won't try to cancel it if the request is
  // waiting in pending_ again.
  r.http = 0;
  r.code = static_cast<std::int32_t>(response.status);
  r.text = response.body;
  r.headers = response.headers;
  if (!response.Ok()) {
    r.error = response.error;
    OnRequestError(request);
    return;
  }
  if (r.OnSuccessRequest) {
    // The handler's owner is gone, so nobody is left to use the result, and the request ends
    // without an error.
    if (!r.OnSuccessRequest.OwnerAlive()) return;
    if (r.getTexture) r.texture = r.text;
    try {
      r.OnSuccessRequest(r);
    } catch (const std::exception& e) {
      r.exception = e.what();
      Util::LogError("data success run error", e.what(), r.text);
      if (!r.silent) RaiseApiError(ErrorType::SUCCESS_ERROR, r);
    } catch (...) {
      r.exception = "unknown failure";
      Util::LogError("data success run error", *r.exception, r.text);
      if (!r.silent) RaiseApiError(ErrorType::SUCCESS_ERROR, r);
    }
    return;
  }
  OnRequestSuccess(request);
}

// Handles replies for the plain SuccessHandler: parse, let the OnApiData hooks look, then call
// OnSuccess. Each step that fails records its reason in r.exception, which OnApiCallError puts in
// the error report.
void APICallManager::OnRequestSuccess(const RequestPtr& request) {
  Request& r = *request;
  Util::Log("On Data:", r.text);
  std::string parseError;
  engine::Json reply = engine::Json::Parse(r.text, &parseError);
  if (!reply.IsObject()) {
    // parseError is empty when the text is valid JSON of another kind, for example the array [1],
    // so a reason is supplied here.
    r.exception = parseError.empty() ? "the reply is not a JSON object" : parseError;
    Util::LogError("JSON parse error", *r.exception, r.text);
    if (!r.silent) RaiseApiError(ErrorType::PARSE_ERROR, r);
    return;
  }
  r.response = reply;
  try {
    // A veto by a hook ends the request here: neither OnSuccess nor OnFail is called from this
    // path.
    if (!CheckResultContent(reply, r)) return;
    if (r.OnSuccess) {
      if (!r.OnSuccess.OwnerAlive()) {
        engine::Log::Error("OnSuccess.Target is null");
        HideLoadingOverlay();
      } else {
        try {
          r.OnSuccess(reply);
        } catch (const std::exception& e) {
          r.exception = e.what();
          Util::LogError("OnSuccess call error: ", e.what());
          // An exception thrown by an error hook here is still caught by the outer handlers.
          if (!r.silent) RaiseApiError(ErrorType::SUCCESS_ERROR, r);
        }
      }
    }
  } catch (const std::exception& e) {
    r.exception = e.what();
    Util::LogError("data succes run error", e.what(), r.text);
    // This raise happens inside the outer catch, where no further handler follows, so it needs
    // Guarded around it.
    if (!r.silent) Guarded("data succes run error", [&] { RaiseApiError(ErrorType::SUCCESS_ERROR, r); });
  } catch (...) {
    r.exception = "unknown failure";
    Util::LogError("data succes run error", *r.exception, r.text);
    if (!r.silent) Guarded("data succes run error", [&] { RaiseApiError(ErrorType::SUCCESS_ERROR, r); });
  }
}

bool APICallManager::CheckResultContent(const engine::Json& reply, Request& request) {
  return OnApiData().Invoke(reply, request);
}

void APICallManager::RaiseApiError(ErrorType type, Request& request) { OnApiError().Invoke(type, request); }

// Decides between another attempt and giving up. A 403 or 500 is final at once, whatever the
// count; other failures are resent until count reaches _maxRepostCount. A silent request raises no
// error event when it is given up.
void APICallManager::OnRequestError(const RequestPtr& request) {
  Request& r = *request;
  Util::Log("ERROR COUNT:", r.count, " E:", r.error, "code:", r.code);
  if (r.count >= _maxRepostCount || r.code == 403 || r.code == 500) {
    if (!r.silent) RaiseApiError(ErrorType::CALL_ERROR, r);
    // r.text may be a whole HTML page from a server or proxy, so it is reduced before it is
    // logged.
    if (Config::Debug) Util::LogError("WWW Error: " + r.error + "\nUrl:" + r.url + "text:" + ReduceHtmlText(r.text));
    return;
  }
  Util::Log("Recall", r.count);
  // Counted before ResendWait reads it, so the first resend is computed with count 1.
  ++r.count;
  // Filed again for the time of the wait, so that the request stays known to OnDestroy while no
  // transfer runs.
  pending_.push_back(request);
  StartRoutine(ResendAfter(request, ResendWait(r)));
}

float APICallManager::ResendWait(const Request& r) {
  // Doubles the wait with each attempt: count 1 shifts by 0 and gives the base wait, count 2 twice
  // and count 3 four times the base. The clamp to 8 stops the growth at 256 times and keeps the
  // shift in range.
  float wait = RESEND_BACKOFF_SECONDS * static_cast<float>(1 << std::clamp(r.count - 1, 0, 8));
  for (const auto& [name, value] : r.headers) {
    // "retry-after" has 11 characters. Checking the length first keeps std::equal from reading
    // past the literal, and the comparison ignores case because HTTP header names do.
    if (name.size() != 11 || !std::equal(name.begin(), name.end(), "retry-after", [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
      continue;
    if (auto asked = engine::Http::ParseRetryAfter(value))
      wait = std::max(wait, std::min(static_cast<float>(asked->count()), RETRY_AFTER_CAP_SECONDS));
  }
  return wait;
}

// Takes the request by value, so the coroutine owns a reference across the wait; a reference
// parameter could dangle once the caller returns.
engine::Routine APICallManager::ResendAfter(RequestPtr request, float seconds) {
  co_await engine::RealSeconds(seconds);
  // StartWaitForRequest files the request again, so without this it would be in pending_ twice.
  Forget(request);
  StartWaitForRequest(request);
}

engine::Routine APICallManager::FailNextFrame(RequestPtr request, engine::HttpResponse response) {
  co_await engine::NextFrame();
  WaitForRequest(request, response);
}

// --- the client's own hooks

bool APICallManager::OnApiCallData(const engine::Json& reply, Request& request) {
  Util::Log("On API call data", request.apiFunction, reply.ToString());
  if (NotNull(reply["version_deprecated"])) {
    HideLoadingOverlay();
    return false;
  }
  if (const engine::Json user = reply["user"]; NotNull(user)) {
    // Each value is taken only if present, so a reply with a partial user leaves the rest as it
    // was.
    if (NotNull(user["credits"])) DataManager::Credits(user["credits"].GetInt64());
    if (NotNull(user["achievement_score"])) DataManager::User().AchievementScore = user["achievement_score"].GetInt();
  }
  if (NotNull(reply["message"])) Util::Log("MESSAGE: " + reply["message"].ToString());
  return true;
}

// The manager's own OnApiError hook, and the way by which a request's OnFail is reached. When the
// device is offline it fails the request straight away, without a probe or an error report that
// could not get out anyway.
void APICallManager::OnApiCallError(ErrorType type, Request& request) {
  Util::LogError("API CALL ERROR >>", ErrorTypeName(type), request.error);
  HideLoadingOverlay();
  if (!IsNetworkStateConnected()) {
    Util::LogError("network state error");
    CallFail(request, request.error);
    return;
  }
  switch (type) {
    case ErrorType::CALL_ERROR: {
      // The probe answers later, after the reference passed in may have ended, so the lambda needs
      // shared ownership. A request that no shared_ptr owns can't wait and fails now.
      std::shared_ptr<Request> keep = request.weak_from_this().lock();
      if (!keep) {
        CallFail(request, request.error);
        return;
      }
      // The probe separates a refusal by the server from a lost connection: the body is checked
      // for a forbidden status only if the probe succeeded. OnFail follows in both cases.
      CheckInternetConnection([keep](bool connected) {
        if (connected)
          CheckForbidden(*keep);
        else
          Util::LogError("google-test error");
        CallFail(*keep, keep->error);
      });
      return;
    }
    case ErrorType::PARSE_ERROR:
    case ErrorType::SUCCESS_ERROR:
      // For these types the server did answer but the reply could not be used, so a report is sent
      // before the handler is told.
      SendErrorLog(NewGuid(), type, &request, request.exception);
      if (request.OnFail)
        CallFail(request, request.error);
      else
        HideLoadingOverlay();
      return;
  }
}

// Looks at the "status" inside the JSON body, not at the HTTP code. On "403" the login is marked
// as lost and the connecting page is shown; a body that is not an object, or has no status,
// changes nothing.
void APICallManager::CheckForbidden(const Request& request) {
  engine::Json body = engine::Json::Parse(request.text);
  if (!body.IsObject() || !NotNull(body["status"])) return;
  if (body["status"].GetString() != "403") return;
  LoginManager::Instance().IsConnected(false);
  if (IPageService* pages = engine::Links::Get<IPageService>()) pages->ShowConnectingPage();
}

void APICallManager::HideLoadingOverlay() {
  // The page service is looked up at each call and may not be registered, in which case there is
  // no overlay to hide.
  if (IPageService* pages = engine::Links::Get<IPageService>()) pages->HideLoadingOverlay();
}

// --- network state

void APICallManager::CheckInternetConnection(std::function<void(bool)> onCheck) {
  if (!onCheck) return;
  // Holds its own copy of onCheck, because the reply comes after this function has returned.
  auto answer = [onCheck](bool connected) {
    try {
      onCheck(connected);
    } catch (...) {
      // a failing listener must not take the probe down with it
    }
  };
  if (connectivityCheckUrl.empty()) {
    // Without an address to probe, the answer is no and comes before this function returns, so
    // callers must cope with both an immediate and a late answer.
    answer(false);
    return;
  }
  http_->Get(connectivityCheckUrl, {}, [answer](const engine::HttpResponse& response) { answer(response.Ok()); });
}

// Asks the device directly, because _networkState can be as old as one check interval.
bool APICallManager::IsNetworkStateConnected() {
  return engine::DeviceInfo::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void APICallManager::CheckNetworkState() {
  _checkNetworkStateTime += engine::Time::deltaTime();
  // Update calls this each frame, and the summed frame times hold the reading back until the
  // interval has passed.
  if (_checkNetworkStateTime <= CHECK_NETWORK_STATE_INTERVAL) return;
  _checkNetworkStateTime = 0;
  engine::NetworkReachability reading = engine::DeviceInfo::InternetReachability();
  if (reading != _networkState) {
    _networkState = reading;
    if (reading != engine::NetworkReachability::NotReachable)
      Util::Log("<color=#ccff00>Connected!</color>");
    else
      Util::Log("<color=#ff00ff>Disconnected!</color>");
  }
  // Outside the change test on purpose of the flow: listeners are told again at each check for as
  // long as the network is away, while the log line appears once per change.
  if (reading == engine::NetworkReachability::NotReachable) OnCheckNetworkDisconnected.Invoke();
}

std::string APICallManager::GetPlatform() const {
  // A platform set in _platform takes precedence over the device's own name.
  return _platform.empty() ? engine::DeviceInfo::PlatformName() : _platform;
}

// --- error reports

void APICallManager::SendErrorLog(const std::string& errorid, ErrorType type, const Request* request,
                                  const std::optional<std::string>& ex) {
  try {
    FieldMap report;
    // The url stored in the request is the masked one, so the report carries no token in it.
    if (request) report.Set("url", request->url);
    report.Set("uuid", errorid);
    report.Set("time_utc", UtcNowText());
    if (ex) {
      report.Set("stack", *ex);
      report.Set("error_message", *ex);
    }
    // The body may echo the token (a generate-token reply): it goes out masked.
    if (request) report.Set("data", engine::Log::Redact(request->text));
    if (const ISessionHost* host = engine::Links::Get<ISessionHost>())
      if (auto round = host->DebugGetLatestRoundData()) report.Set("report_data", *round);
    report.Set("type", ErrorTypeName(type));
    if (request && !request->headers.empty()) report.Set("headers", HeadersJson(request->headers));
    if (request) report.Set("code", std::to_string(request->code));
    report.Set("user_id", DataManager::UserID());
    report.Set("token", DataManager::APIToken());
    std::string text;
    for (const auto& [k, v] : report.fields()) text += k + "=" + v + " ";
    engine::Log::Info("error posted " + text);
    // Sent silently, so a report that fails raises no error event and can't set off a further
    // report.
    PostSilent(report, "public/log-error");
  } catch (...) {
    // a report must never become a failure of its own
  }
}

void APICallManager::SendErrorLogSimple(const std::string& type,
                                        const std::vector<std::optional<std::string>>& values) {
  try {
    FieldMap report;
    report.Set("type", type);
    report.Set("user_id", DataManager::UserID());
    std::string message;
    // A missing value adds nothing but its space, so "a", none, "b" becomes "a  b " with two
    // spaces in the middle.
    for (const auto& value : values) message += value.value_or("") + " ";
    report.Set("error_message", message);
    if (const ISessionHost* host = engine::Links::Get<ISessionHost>())
      if (auto round = host->DebugGetLatestRoundData()) report.Set("report_data", *round);
    PostSilent(report, "public/log-error");
  } catch (...) {
  }
}

std::string APICallManager::NewGuid() {
  // One generator per thread, seeded on that thread's first use, so calls from several threads
  // need no lock.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid;
  for (int i = 0; i < 32; ++i) {
    // i counts the hex digits and not the dashes, which gives groups of 8, 4, 4, 4 and 12 digits.
    if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
    int v = nibble(engine);
    if (i == 12) v = 4;            // version 4
    // Keeps the two low random bits and sets the top one, so the digit is 8, 9, a or b. A drawn 14
    // gives 14 & 3 = 2, then 8 | 2 = 10, written as 'a'.
    if (i == 16) v = 8 | (v & 3);  // RFC 4122 variant
    guid += kHex[v];
  }
  return guid;
}

std::string APICallManager::MaskToken(const std::string& address) { return engine::Log::Redact(address); }

}  // namespace Skarnvald
