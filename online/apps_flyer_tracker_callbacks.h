#pragma once
// Receives the attribution SDK's callbacks (by object and method name) and runs the
// attribution first-session timer: "Session3" after 180 s of game time, "Session5"
// and "Session7" 120 s apart.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Skarnvald {

class AppsFlyerTrackerCallbacks : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "AppsFlyerTrackerCallbacks";

  std::map<std::string, std::string> evnt;

  void didReceiveConversionData(const std::string& data);
  void didReceiveConversionDataWithError(const std::string& error);
  void onAppOpenAttribution(const std::string& result);
  void onAppOpenAttributionFailure(const std::string& error);
  void onInviteLinkGenerated(const std::string& link);
  void onOpenStoreLinkGenerated(const std::string& link);
  void printCallback(const std::string& text);
  void StartFirstSessionEventTimer(const std::string& userID, const std::string& clubID);

 protected:
  void Start() override;

 private:
  engine::Routine StartTimeTracking();
};

}  // namespace Skarnvald
