/*
 * Logs what the attribution SDK reports and sends three timed session events for a user. The
 * callbacks take text and pass it to one logging method; the store link is also opened. The timer
 * is separate: its start method stores the event fields, then a routine sends them after each
 * wait.
 */
#include "online/apps_flyer_tracker_callbacks.h"

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "online/velkor_apps_flyer.h"

namespace Skarnvald {

void AppsFlyerTrackerCallbacks::Start() { printCallback("AppsFlyerTrackerCallbacks on Start"); }

void AppsFlyerTrackerCallbacks::didReceiveConversionData(const std::string& data) {
  printCallback("AppsFlyerTrackerCallbacks:: got conversion data = " + data);
}
void AppsFlyerTrackerCallbacks::didReceiveConversionDataWithError(const std::string& error) {
  printCallback("AppsFlyerTrackerCallbacks:: got conversion data error = " + error);
}
void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& result) {
  printCallback("AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = " + result);
}
void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
  printCallback("AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = " + error);
}
void AppsFlyerTrackerCallbacks::onInviteLinkGenerated(const std::string& link) {
  printCallback("AppsFlyerTrackerCallbacks:: generated userInviteLink " + link);
}
void AppsFlyerTrackerCallbacks::onOpenStoreLinkGenerated(const std::string& link) {
  printCallback("onOpenStoreLinkGenerated:: generated store link " + link);
  // The one callback that acts on its text: the generated link is opened straight away.
  engine::UrlOpener::Open(link);
}

void AppsFlyerTrackerCallbacks::printCallback(const std::string& text) { engine::Log::Info(text); }

void AppsFlyerTrackerCallbacks::StartFirstSessionEventTimer(const std::string& userID, const std::string& clubID) {
  // Filled before the routine starts, because the routine reads this member anew at each send
  // instead of holding its own copy.
  evnt = {{"userId", userID}, {"clubId", clubID}};
  StartRoutine(StartTimeTracking());
}

engine::Routine AppsFlyerTrackerCallbacks::StartTimeTracking() {
  co_await engine::Seconds(180);
  Velkor_AppsFlyer::TrackRichEvent("Session3", evnt);
  // The waits add up: 180, then 300, then 420 seconds from the start, which is minutes 3, 5 and 7
  // as in the event names.
  co_await engine::Seconds(120);
  Velkor_AppsFlyer::TrackRichEvent("Session5", evnt);
  co_await engine::Seconds(120);
  Velkor_AppsFlyer::TrackRichEvent("Session7", evnt);
}

}  // namespace Skarnvald
