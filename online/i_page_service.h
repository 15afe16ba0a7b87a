#pragma once
// What the online services ask of the page framework: hide the loading overlay, and
// show the connecting page (without adding to the history) to sign in again. The page
// manager implements it and registers itself; tests register a fake. With none
// registered the calls do nothing.
namespace Skarnvald {

class IPageService {
 public:
  virtual ~IPageService() = default;
  virtual void HideLoadingOverlay() = 0;
  virtual void ShowConnectingPage() = 0;

  static IPageService* Current() { return current_; }
  static void SetCurrent(IPageService* service) { current_ = service; }

 private:
  static inline IPageService* current_ = nullptr;
};

}  // namespace Skarnvald
