#pragma once
// What the online services ask of the page framework: hide the loading overlay, and
// show the connecting page (without adding to the history) to sign in again. The page
// manager implements it and provides it through engine::Links; tests provide a fake. With
// none provided the calls do nothing.
namespace Skarnvald {

class IPageService {
 public:
  virtual ~IPageService() = default;
  virtual void HideLoadingOverlay() = 0;
  virtual void ShowConnectingPage() = 0;
};

}  // namespace Skarnvald
