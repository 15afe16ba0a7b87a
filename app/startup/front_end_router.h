#pragma once
// The front end the sign-in and the push routing talk to: pages through the UI
// manager's page manager, the first page after the connect and the connect itself
// through the game manager. It holds no state of its own and looks both up on every
// call, so it stays valid while the managers come and go; the game manager installs it
// when it wakes and takes it out when it goes.
#include "online/i_front_end_router.h"

namespace Skarnvald {

class FrontEndRouter : public IFrontEndRouter {
 public:
  void ShowPage(PageState page, PageOptionsPtr options, bool addToHistory) override;
  void SetFirstPageAfterConnect(PageState page, PageOptionsPtr options) override;
  void Connect() override;

  // Makes the one router the current one / takes it out again (only when it still is).
  static void Install();
  static void Uninstall();
  static FrontEndRouter& Shared();
};

}  // namespace Skarnvald
