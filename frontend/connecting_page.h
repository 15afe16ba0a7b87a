#pragma once
// The connecting page: when it is about to be shown it starts the connect flow (token,
// at least 500 ms on screen, "auth/connect"); a failure shows the message and a retry
// button that starts the flow again.
#include <string>

#include "app/pages/game_page.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace Skarnvald {

class Connecting_Page : public engine::Cloneable<Connecting_Page, GamePage> {
 public:
  static constexpr float MIN_CONNECT_TIME_MS = 500.0f;

  engine::Label* connectingText = nullptr;
  engine::Label* errorText = nullptr;
  engine::Button* buttonRetryConnect = nullptr;

  engine::Routine OnBeforeShow() override;
  // The failure display (also the login manager's connect-failure listener).
  void ShowFail(const std::string& message);
  // Starts the connect flow (again).
  void StartConnectFlow();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
