#pragma once
// Base of every page: sits at the root of its page content; the page manager runs its
// hooks in the show sequence (OnHide of the old page, then OnBeforeShow, OnShow, and
// OnShowComplete when the fade-in ends). Pages are made fresh from their content each
// time they are shown.
#include <functional>
#include <optional>
#include <string>

#include "app/pages/background_config.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/json.h"
#include "game/helpers/game_format_type.h"
#include "game/helpers/page_options.h"
#include "online/request.h"

namespace Skarnvald {

class GamePage : public engine::Cloneable<GamePage> {
 public:
  using SuccessCallback = std::function<void(const engine::Json&)>;
  using FailCallback = std::function<void(const std::string&)>;

  // How long LoadDataBeforeShow waits for an answer before it lets the page show anyway.
  static constexpr double LOAD_DATA_TIMEOUT_SECONDS = 30.0;

  // Template settings.
  GameFormatType contentFormat = GameFormatType::PORTRAIT;
  BackgroundConfig::BackgroundType backgroundType = BackgroundConfig::BackgroundType::NONE;
  bool showCaptainInBackground = false;
  bool showTopBar = false;

  GameFormatType ContentFormat() const { return contentFormat; }
  bool ContentFormatIsLandscape() const { return contentFormat == GameFormatType::LANDSCAPE; }
  // The options of the page manager's current page (new empty ones when it has none).
  PageOptionsPtr CurrentPageOptions() const;

  virtual engine::Routine OnBeforeShow();
  virtual engine::Routine OnShow();
  virtual void OnShowComplete() {}
  virtual void OnHide() {}
  // POST `url` through the REST client (with `postData` as form fields when given).
  virtual void LoadData(const std::string& url, SuccessCallback returnSuccess, FailCallback returnFail);
  virtual void LoadData(const std::string& url, const FieldMap* postData, SuccessCallback returnSuccess,
                        FailCallback returnFail);

  engine::Routine RunOnBeforeShow();
  engine::Routine RunOnShow();
  void RunOnShowComplete() { OnShowComplete(); }
  void RunOnHide() { OnHide(); }

  // Sends the request and waits until a reply or a failure arrived (an empty failure
  // text and the time-out count as arrival too), then hands it on, waits one frame and
  // ends. Pages run it from OnBeforeShow to hold the show sequence for their data.
  engine::Routine LoadDataBeforeShow(std::string url, SuccessCallback returnSuccess, FailCallback returnFail);
  engine::Routine LoadDataBeforeShow(std::string url, FieldMap postData, SuccessCallback returnSuccess,
                                     FailCallback returnFail);

  // The component type and its template fields; page classes extend it.
  static void RegisterComponentType();
  // Registers a page class under `name` with the page fields.
  template <typename T>
  static void RegisterPageType(const std::string& name);

 private:
  engine::Routine LoadDataBeforeShowImpl(std::string url, std::optional<FieldMap> postData,
                                         SuccessCallback returnSuccess, FailCallback returnFail);
};

}  // namespace Skarnvald

#include "engine/content/component_registry.h"

namespace Skarnvald {

template <typename T>
void GamePage::RegisterPageType(const std::string& name) {
  engine::ComponentRegistry::Instance()
      .Register<T>(name)
      .Field("contentFormat", &GamePage::contentFormat)
      .Field("backgroundType", &GamePage::backgroundType)
      .Field("showCaptainInBackground", &GamePage::showCaptainInBackground)
      .Field("showTopBar", &GamePage::showTopBar);
}

}  // namespace Skarnvald
