#pragma once
// Push messages: registers the device's messaging token with the push service, turns
// each received message into a Message, reports clicks and deliveries, and routes a
// clicked message to a page through its data keys "p" (page) and "o" (options).
//
// Only pages a player may reach from the menus can be opened this way (not the
// developer, test or battle pages, nor the start-up and account pages). Title and body
// arguments go into the text literally. Nothing starts it in the running game; the
// reports have no service to go to and stay on the device.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/net/http.h"
#include "engine/services/dependency_status.h"
#include "engine/services/push_messaging.h"
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"

namespace Skarnvald {

class Velkor_PushNotifications : public engine::Component {
 public:
  struct Message {
    std::string Id;
    bool Clicked = false;
    std::string Title, TitleLocalizationKey;
    std::vector<std::string> TitleLocalizationArgs;
    std::string Body, BodyLocalizationKey;
    std::vector<std::string> BodyLocalizationArgs;
    std::string Badge, Color, Sound, ClickAction, Icon, Tag;
    std::optional<std::map<std::string, std::string>> Data;
  };

  static constexpr const char* OBJECT_NAME = "Velkor_PushNotifications";

  static inline bool DEBUG = false;
  static engine::Event<const Message&>& OnMessage();
  static bool IsInstantiated() { return isInstantiated_; }
  static bool IsInitialized() { return isInitialized_; }

  static Velkor_PushNotifications* Instance();
  static void Init(bool debug) { DEBUG = debug; }

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  bool LocalPushManagerIsInitialized = false;
  // The messaging service (the platform's unless a test puts another in).
  engine::PushMessaging* messaging = &engine::PushMessaging::Default();

  void RegisterPushNotifications();
  void Register(const std::string& apiToken, const std::string& userID, const std::string& appVersion);
  void InitializeFirebase();
  void OnTokenReceived(engine::PushMessaging* sender, const std::string& token);
  void OnMessageReceived(engine::PushMessaging* sender, const engine::PushMessage& message);
  void OnPushMessageReceived(const Message& message);
  void ProcessPushMessage(bool clicked, const std::optional<std::string>& title, const std::optional<std::string>& body,
                          const std::optional<std::map<std::string, std::string>>& data);
  static PageState GetPageStateFromPushData(const std::optional<std::map<std::string, std::string>>& data);
  static PageOptionsPtr GetPageOptionsFromPushData(const std::optional<std::map<std::string, std::string>>& data);
  // Whether a push message may open `page`.
  static bool IsReachableByPush(PageState page);
  // The text of a title or body: the text itself, else (debug switch on) the
  // localization key with each argument put, literally, in place of the first "%s" or
  // "[...]" placeholder left.
  static std::optional<std::string> ComposeText(const std::string& text, const std::string& localizationKey,
                                                const std::vector<std::string>& args);

  void SendToken(const std::string& token);
  void SendMessageClicked(const std::string& id);
  void SendMessageDelivered(const std::string& id);
  static std::string getDeviceType() { return "1"; }
  void InitLocalNotifications() {}

  // What the post routine was handed, in order (it sends nothing).
  struct Post {
    std::string page;
    engine::HttpFields form;
  };
  const std::vector<Post>& posts() const { return posts_; }
  bool hasToken() const { return !token.empty(); }

  static void ResetForTests();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <typename... Values>
  static void Log(const Values&... values);
  void StoreRegistration(const std::string& apiToken, const std::string& userID, const std::string& appVersion);
  void WwwPost(const std::string& page, engine::HttpFields form);

  static inline bool isInstantiated_ = false;
  static inline bool isInitialized_ = false;
  std::string token;
  std::string apiToken;
  std::string userID;
  std::string appVersion;
  engine::Subscription messageHandle_, tokenHandle_, ownHandle_;
  std::vector<Post> posts_;
};

}  // namespace Skarnvald
