/*
 * Takes tokens and messages from the messaging service and turns them into reports and page
 * changes. Register checks that the service is available, keeps the user's data and subscribes;
 * without it neither tokens nor messages arrive. A token is reported when it comes in, provided an
 * API token and a user ID are known. A message is copied into a Message and sent through the
 * static OnMessage event, to which the component itself listens: that is how a clicked message
 * reaches the router. One shared component is kept in a weak slot, next to static flags for its
 * state.
 */
#include "online/velkor_push_notifications.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/device_info.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"
#include "game/settings/config.h"
#include "online/data_manager.h"
#include "online/i_front_end_router.h"
#include "online/login_manager.h"

namespace Skarnvald {

namespace {

// A weak reference, so it reads as null once the component is destroyed and Instance() can create
// another. As a function-local static it is built on first use.
engine::Weak<Velkor_PushNotifications>& Slot() {
  static engine::Weak<Velkor_PushNotifications> instance;
  return instance;
}

// The first "%s" or "[...]" at or after `from`: position and length.
std::pair<std::size_t, std::size_t> FindPlaceholder(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    // compare clips the range at the end of the text, so a lone "%" as last character simply does
    // not match.
    if (text.compare(i, 2, "%s") == 0) return {i, 2};
    if (text[i] == '[') {
      // Starting two past the bracket means "[]" alone is no placeholder, while "[]x]" is taken
      // whole up to its second "]". For "[name]" the length is 6, both brackets included.
      std::size_t close = text.find(']', i + 2);  // at least one character inside
      if (close != std::string::npos && close > i + 1) return {i, close - i + 1};
    }
  }
  return {std::string::npos, 0};
}

// The standard name of the local time zone ("Europe/Oslo"), "UTC" when unknown.
std::string TimeZoneName() {
  // POSIX allows a colon in front of the name, so ":Europe/Oslo" gives "Europe/Oslo". An empty TZ
  // counts as unset, and any other value is returned as it stands.
  if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
  std::error_code ec;
  // The error_code form does not throw when the path does not exist or is an ordinary file; both
  // cases end at "UTC".
  std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    std::string text = target.string();
    // "zoneinfo/" has 9 characters, so "/usr/share/zoneinfo/Europe/Oslo" leaves "Europe/Oslo".
    if (auto at = text.find("zoneinfo/"); at != std::string::npos) return text.substr(at + 9);
  }
  return "UTC";
}

}  // namespace

// Follows the class's own DEBUG flag, not Config::Debug. The arguments are evaluated even when the
// flag is off, so callers with costly ones check it themselves.
template <typename... Values>
void Velkor_PushNotifications::Log(const Values&... values) {
  if (DEBUG) engine::Log::Info("[Push] " + Util::GetLogString(values...));
}

// The event belongs to the class and not to an instance, so outside subscribers stay on it when
// the component is destroyed and created again.
engine::Event<const Velkor_PushNotifications::Message&>& Velkor_PushNotifications::OnMessage() {
  static engine::Event<const Message&> event;
  return event;
}

// Returns the living component or builds one on a persistent node of its own. The node holds the
// component and the slot only refers to it; the result is null if no node could be created.
Velkor_PushNotifications* Velkor_PushNotifications::Instance() {
  if (auto* existing = Slot().Get()) return existing;
  engine::Node* node = engine::Node::Create(OBJECT_NAME);
  if (!node) return nullptr;
  node->SetPersistent(true);
  auto* created = node->AddComponent<Velkor_PushNotifications>();
  Slot() = engine::Weak<Velkor_PushNotifications>(created);
  isInstantiated_ = true;
  return created;
}

// Puts the slot, flags and event back by hand, so the result is the same whether or not a
// component existed. Clearing the event also drops subscribers from outside this class.
void Velkor_PushNotifications::ResetForTests() {
  if (auto* existing = Slot().Get()) engine::Destroy(existing->node());
  Slot() = {};
  isInstantiated_ = isInitialized_ = false;
  DEBUG = false;
  OnMessage().Clear();
}

// Routing hangs on the same event that outside subscribers use. The lambda holds a weak reference,
// so a call that comes after the component is gone does nothing.
void Velkor_PushNotifications::OnEnable() {
  engine::Weak<Velkor_PushNotifications> self(this);
  ownHandle_ = OnMessage().Add([self](const Message& m) {
    if (auto* me = self.Get()) me->OnPushMessageReceived(m);
  });
}

// Stops routing alone: the messaging subscriptions stay, so a disabled component still passes
// messages to other subscribers and reports them.
void Velkor_PushNotifications::OnDisable() { ownHandle_.Reset(); }

void Velkor_PushNotifications::OnDestroy() {
  if (messaging) {
    messageHandle_.Reset();
    tokenHandle_.Reset();
  }
  // The slot is emptied only if it still refers to this object, so that a successor already stored
  // there is kept.
  if (Slot().Get() == this) Slot() = {};
  isInstantiated_ = isInitialized_ = false;
}

void Velkor_PushNotifications::RegisterPushNotifications() {
  // Registration depends on the store setting, while Instance() runs in either case and makes sure
  // the shared component exists.
  if (Config::ANDROID_STORE == Config::ANDROID_STORES::GOOGLEPLAY)
    Register(Config::VELKOR_NOTIFICATIONS_API_TOKEN(), DataManager::UserID(), Config::APP_VERSION);
  Instance();
}

void Velkor_PushNotifications::Register(const std::string& apiTokenValue, const std::string& userIDValue,
                                        const std::string& appVersionValue) {
  Log("INIT Velkor_PushNotifications", userIDValue);
  // A null service is treated like a missing dependency. Either way the method returns before
  // storing or subscribing, and values from an earlier call stay as they were.
  dependencyStatus = messaging ? messaging->CheckDependencies() : engine::DependencyStatus::UnavailableMissing;
  if (dependencyStatus != engine::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all Firebase dependencies: " +
                       std::string(engine::EnumName(dependencyStatus)));
    return;
  }
  // Stored before subscribing, because OnTokenReceived reads these values and a token could come
  // in as soon as the handler is attached.
  StoreRegistration(apiTokenValue, userIDValue, appVersionValue);
  InitializeFirebase();
}

void Velkor_PushNotifications::StoreRegistration(const std::string& a, const std::string& u, const std::string& v) {
  if (!a.empty()) engine::Log::AddSecret(a);
  apiToken = a;
  userID = u;
  appVersion = v;
}

void Velkor_PushNotifications::InitializeFirebase() {
  // Repeated calls to Register therefore replace the stored values but leave the existing
  // subscriptions alone.
  if (isInitialized_ || !messaging) return;
  engine::Weak<Velkor_PushNotifications> self(this);
  messageHandle_ = messaging->MessageReceived.Add([self](engine::PushMessaging* s, const engine::PushMessage& m) {
    if (auto* me = self.Get()) me->OnMessageReceived(s, m);
  });
  tokenHandle_ = messaging->TokenReceived.Add([self](engine::PushMessaging* s, const std::string& t) {
    if (auto* me = self.Get()) me->OnTokenReceived(s, t);
  });
  isInitialized_ = true;
  Log("Firebase Messaging Initialized");
}

void Velkor_PushNotifications::OnTokenReceived(engine::PushMessaging*, const std::string& received) {
  if (!received.empty()) engine::Log::AddSecret(received);
  token = received;
  // Decided at the moment the token arrives: if the API token or the user ID is empty, the token
  // is kept and not posted.
  if (!apiToken.empty() && !userID.empty()) SendToken(token);
}

void Velkor_PushNotifications::SendToken(const std::string& value) {
  if (value.empty()) return;
  // Each of the three parts ends with a semicolon, the last one too, giving the form
  // "model;type;id;".
  std::string device = engine::DeviceInfo::DeviceModel() + ";" + engine::DeviceInfo::DeviceType() + ";" +
                       engine::DeviceInfo::DeviceUniqueIdentifier() + ";";
  WwwPost("token", {{"user_id", userID},
                    {"app_version", appVersion},
                    {"token", value},
                    {"type", getDeviceType()},
                    {"device_id", device},
                    {"timezone", TimeZoneName()}});
}

void Velkor_PushNotifications::SendMessageClicked(const std::string& id) {
  Log("Message Click", id);
  if (!id.empty()) WwwPost("click", {{"id", id}});
}

void Velkor_PushNotifications::SendMessageDelivered(const std::string& id) {
  Log("Message Delivered", id);
  if (!id.empty()) WwwPost("delivered", {{"id", id}});
}

void Velkor_PushNotifications::WwwPost(const std::string& page, engine::HttpFields form) {
  // No push service on this platform: the report stays here.
  posts_.push_back({page, std::move(form)});
}

// Copies the message, lets the subscribers act on it, then reports. Subscribers are called
// directly, so a clicked message has been routed before its reports are recorded.
void Velkor_PushNotifications::OnMessageReceived(engine::PushMessaging*, const engine::PushMessage& received) {
  Message m;
  m.Id = received.messageId;
  m.Clicked = received.notificationOpened;
  if (DEBUG) {
    Log("Received a new message; clicked=", m.Clicked, "id=", m.Id);
    if (m.Id.empty()) Log("MESSAGE ID IS EMPTY =");
  }
  // A message may carry data alone; title, body and the other texts then stay empty.
  if (const auto& n = received.notification) {
    m.Title = n->title;
    m.TitleLocalizationKey = n->titleLocalizationKey;
    m.TitleLocalizationArgs = n->titleLocalizationArgs;
    m.Body = n->body;
    m.BodyLocalizationKey = n->bodyLocalizationKey;
    m.BodyLocalizationArgs = n->bodyLocalizationArgs;
    m.Badge = n->badge;
    m.ClickAction = n->clickAction;
    m.Color = n->color;
    m.Icon = n->icon;
    m.Sound = n->sound;
    m.Tag = n->tag;
    Log("title: ", m.Title);
    Log("body: ", m.Body);
  }
  if (!received.from.empty()) Log("from: ", received.from);
  // With no entries Data stays unset, which the routing later reads as no page to open.
  if (!received.data.empty()) {
    m.Data = received.data;
    if (DEBUG) {
      Log("data:");
      for (const auto& [k, v] : received.data) Log("  " + k + ": " + v);
    }
  }
  if (OnMessage().HasSubscribers()) OnMessage().Invoke(m);
  // A clicked message is reported twice, first as a click and then as delivered; one that was not
  // clicked is only reported as delivered.
  if (m.Clicked) SendMessageClicked(m.Id);
  SendMessageDelivered(m.Id);
}

std::optional<std::string> Velkor_PushNotifications::ComposeText(const std::string& text,
                                                                 const std::string& localizationKey,
                                                                 const std::vector<std::string>& args) {
  if (!text.empty()) return text;
  // No value, as opposed to an empty text, tells the caller that there is nothing to show.
  if (localizationKey.empty()) return std::nullopt;
  if (!Config::Debug) return std::nullopt;
  std::string out = localizationKey;
  std::size_t from = 0;
  for (const std::string& arg : args) {
    auto [at, length] = FindPlaceholder(out, from);
    // Arguments left over are dropped. In the opposite case, with too few arguments, the remaining
    // placeholders stay in the text.
    if (at == std::string::npos) break;
    // Literal: "$1" or "[x]" inside an argument stays as it is and is not searched again.
    out.replace(at, length, arg);
    // Continues behind the inserted text. With "Hi %s and %s" and a first argument "$1 [x]" of 6
    // characters put in at 3, the search goes on at 9, past the "[x]".
    from = at + arg.size();
  }
  return out;
}

void Velkor_PushNotifications::OnPushMessageReceived(const Message& message) {
  auto title = ComposeText(message.Title, message.TitleLocalizationKey, message.TitleLocalizationArgs);
  auto body = ComposeText(message.Body, message.BodyLocalizationKey, message.BodyLocalizationArgs);
  // Built for the log line alone, in key order, such as "o=a:1 p=MAIN "; routing uses the original
  // map.
  std::string data;
  if (message.Data)
    for (const auto& [k, v] : *message.Data) data += k + "=" + v + " ";
  Util::Log("Push received", title.value_or(""), body.value_or(""), data);
  ProcessPushMessage(message.Clicked, title, body, message.Data);
}

// A list of what is allowed: a page added to the enum stays closed to push messages until it is
// named here.
bool Velkor_PushNotifications::IsReachableByPush(PageState page) {
  switch (page) {
    case PageState::MAIN:
    case PageState::HOW_TO_CAPTAINS:
    case PageState::HOW_TO:
    case PageState::INVENTORY_HUB:
    case PageState::HOW_TO_UNITS:
    case PageState::FRIENDS:
    case PageState::NEWS:
    case PageState::STREAMING:
    case PageState::SETTINGS:
    case PageState::SHOP:
    case PageState::HOW_TO_RULES:
    case PageState::HOW_TO_GLOBAL_BUFFS:
    case PageState::HOW_TO_SYNERGIES:
    case PageState::HOW_TO_TERMINOLOGY:
    case PageState::INVENTORY_UNITS:
    case PageState::BATTLEPASS:
    case PageState::ACHIEVEMENTS: return true;
    default: return false;
  }
}

PageState Velkor_PushNotifications::GetPageStateFromPushData(
    const std::optional<std::map<std::string, std::string>>& data) {
  if (!data) return PageState::EMPTY;
  auto it = data->find("p");
  if (it == data->end()) return PageState::EMPTY;
  // Text that does not parse becomes EMPTY, which also serves as the answer for no page at all.
  PageState page = Util::EnumUtils::ParseNotNull(std::string_view(it->second), PageState::EMPTY);
  // EMPTY is not on the list either, so it is excluded here; otherwise each unreadable value would
  // also log this warning.
  if (page != PageState::EMPTY && !IsReachableByPush(page)) {
    engine::Log::Warning("Push message names a page it may not open: " + it->second);
    return PageState::EMPTY;
  }
  return page;
}

PageOptionsPtr Velkor_PushNotifications::GetPageOptionsFromPushData(
    const std::optional<std::map<std::string, std::string>>& data) {
  auto options = PageOptions::GetInstance();
  if (!data) return options;
  auto it = data->find("o");
  if (it == data->end()) return options;
  const std::string& text = it->second;
  std::size_t start = 0;
  // With "a:1," start ends up equal to the size of 4. The empty piece found there has no colon and
  // is skipped, and the loop then breaks.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t colon = piece.find(':');
    if (colon != std::string::npos) {
      std::string value = piece.substr(colon + 1);
      // Cuts at a second colon: "b:2:3" first gives "2:3" and then "2". Without one, find returns
      // npos and the value stays whole.
      value = value.substr(0, value.find(':'));
      options->Add(piece.substr(0, colon), std::any(value));
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return options;
}

void Velkor_PushNotifications::ProcessPushMessage(bool clicked, const std::optional<std::string>&,
                                                  const std::optional<std::string>&,
                                                  const std::optional<std::map<std::string, std::string>>& data) {
  PageState page = GetPageStateFromPushData(data);
  Util::Log("Process Push message", clicked, engine::EnumName(page));
  if (!clicked || page == PageState::EMPTY) return;
  bool loginExists = LoginManager::IsInstantiated();
  // The left side guards the right: Instance() is asked only if a login manager already exists, so
  // a push message does not bring one about.
  bool clubLoaded = loginExists && LoginManager::Instance().IsClubLoaded();
  Util::Log("Push Clicked", loginExists, clubLoaded, engine::EnumName(page));
  PageOptionsPtr options = GetPageOptionsFromPushData(data);
  IFrontEndRouter* router = engine::Links::Get<IFrontEndRouter>();
  if (!router) {
    engine::Log::Warning("No front end to route the push message to");
    return;
  }
  // With the club loaded the page opens at once and joins the history. Before that it is handed
  // over as the first page to show after the connect.
  if (clubLoaded)
    router->ShowPage(page, options, true);
  else
    router->SetFirstPageAfterConnect(page, options);
}

}  // namespace Skarnvald
