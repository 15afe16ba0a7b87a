#pragma once
// The push-messaging service as the client sees it: a registration token and received
// messages, raised as events on the main loop. This platform has no messaging service:
// nothing arrives unless a source delivers it (tests deliver scripted messages), and
// the device registers with nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/services/dependency_status.h"

namespace engine {

struct PushNotification {
  std::string title, titleLocalizationKey;
  std::vector<std::string> titleLocalizationArgs;
  std::string body, bodyLocalizationKey;
  std::vector<std::string> bodyLocalizationArgs;
  std::string badge, clickAction, color, icon, sound, tag;
};

struct PushMessage {
  std::string messageId;
  std::string from;
  bool notificationOpened = false;
  std::optional<PushNotification> notification;
  std::map<std::string, std::string> data;
};

class PushMessaging {
 public:
  static PushMessaging& Default();

  // The sender is the service itself.
  Event<PushMessaging*, const PushMessage&> MessageReceived;
  Event<PushMessaging*, const std::string&> TokenReceived;

  DependencyStatus CheckDependencies() const { return status_; }
  void SetDependencyStatus(DependencyStatus status) { status_ = status; }

  // The message source: hands a message or a new token to the subscribers.
  void Deliver(const PushMessage& message) { MessageReceived.Invoke(this, message); }
  void DeliverToken(const std::string& token) { TokenReceived.Invoke(this, token); }

 private:
  DependencyStatus status_ = DependencyStatus::Available;
};

}  // namespace engine
