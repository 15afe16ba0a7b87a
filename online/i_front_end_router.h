#pragma once
// What the sign-in and push routing ask of the front end: show a page, keep a page as
// the first one after the next connect, and start the connect flow again. The game
// manager and the page framework implement it and provide it through engine::Links;
// tests provide a fake. With none provided the calls only log.
#include "game/helpers/page_options.h"
#include "game/helpers/page_state.h"

namespace Skarnvald {

class IFrontEndRouter {
 public:
  virtual ~IFrontEndRouter() = default;
  virtual void ShowPage(PageState page, PageOptionsPtr options, bool addToHistory) = 0;
  virtual void SetFirstPageAfterConnect(PageState page, PageOptionsPtr options) = 0;
  // Stores the resume time and shows the connecting page, which connects anew.
  virtual void Connect() = 0;
};

}  // namespace Skarnvald
