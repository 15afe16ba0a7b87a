#pragma once
// The connecting page: when it is about to be shown it starts the connect flow (the token
// from the token store, at least 500 ms on screen from the page's enabling, then
// "auth/connect") with animated dots after "Connecting"; a failure shows the message and
// a retry button that starts the flow again. The token itself never passes through the
// page's fields or the log. Main loop only.
#include <chrono>
#include <string>

#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}  // namespace engine

namespace Skarnvald {

class MainButton;

class Connecting_Page : public engine::Cloneable<Connecting_Page, GamePage> {
 public:
  static constexpr float MIN_CONNECT_TIME_MS = 500.0f;
  static constexpr double DOTS_INTERVAL_SECONDS = 0.5;
  static constexpr const char* RETRY_TEXT = "Cancel";

  // Set in the layout.
  engine::Weak<engine::Label> connectingText;
  engine::Weak<engine::Label> dots;
  engine::Weak<engine::Label> errorText;
  engine::Weak<MainButton> buttonRetryConnect;

  // Taken when the page component is enabled.
  std::chrono::system_clock::time_point connectTime;

  engine::Routine OnBeforeShow() override;
  // The connect step (again on each retry).
  void Connect();
  // The failure display (also the login manager's connect-failure listener).
  void ShowFail(const std::string& err);
  // Only starts the dot animation.
  void ShowConnecting();
  engine::Routine AnimateConnectingDots(double interval);
  // The term's text without the dots it may end in: the page animates its own.
  static std::string WithoutTrailingDots(std::string text);
  // Hands the token to the token store (initialising the stores first when needed).
  static void SaveToken(const std::string& token);

  static void RegisterComponentType();

 protected:
  void OnEnable() override;

 private:
  engine::RoutineRef dotsRoutine_;
};

}  // namespace Skarnvald
