#pragma once
// The install-attribution service as the client sees it. This platform has no
// attribution SDK: the sink keeps what the client told it (tests read it) and sends
// nothing. The developer key is registered with the log's redactor. Main loop only.
#include <map>
#include <string>
#include <vector>

namespace engine {

class AttributionSink {
 public:
  struct RichEvent {
    std::string name;
    std::map<std::string, std::string> values;
  };

  static AttributionSink& Default();

  void SetIsDebug(bool debug) { debug_ = debug; }
  void StartSdk(const std::string& devKey);
  void SetAppId(std::string appId) { appId_ = std::move(appId); }
  // The SDK would answer by calling these methods of the named object.
  void GetConversionData(std::string callbackObject, std::string onData, std::string onError);
  void TrackRichEvent(std::string name, std::map<std::string, std::string> values);
  void SetCustomerUserId(std::string userId) { customerUserId_ = std::move(userId); }
  void UpdateServerUninstallToken(std::string token);

  bool started() const { return started_; }
  bool debug() const { return debug_; }
  const std::string& appId() const { return appId_; }
  const std::string& customerUserId() const { return customerUserId_; }
  const std::string& conversionCallbackObject() const { return callbackObject_; }
  const std::vector<RichEvent>& events() const { return events_; }
  bool hasUninstallToken() const { return !uninstallToken_.empty(); }
  void Clear();

 private:
  bool debug_ = false;
  bool started_ = false;
  std::string appId_;
  std::string customerUserId_;
  std::string callbackObject_;
  std::string uninstallToken_;
  std::vector<RichEvent> events_;
};

}  // namespace engine
