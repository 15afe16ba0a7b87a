/*
 * Drives the connecting screen. Enabling the page ensures a ConnectFlow on its node; OnBeforeShow
 * then sets the login failure callback, places the dots by the text and calls Connect, which
 * restarts the dots animation and begins the flow. Failures from the login manager and from the
 * flow both end in ShowFail, whose retry button calls Connect again, so the first attempt and a
 * retry take the same path.
 */
#include "frontend/connecting_page.h"

#include <string_view>

#include "app/widgets/main_button.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/util.h"
#include "online/connect_flow.h"
#include "online/login_manager.h"
#include "online/token_stores.h"
#include "text/translated_term.h"

namespace Skarnvald {

void Connecting_Page::OnEnable() {
  GamePage::OnEnable();
  connectTime = std::chrono::system_clock::now();
  // The flow counts its 500 ms from its own enabling: made together with the page's.
  if (!node()->GetComponent<ConnectFlow>()) node()->AddComponent<ConnectFlow>();
}

engine::Routine Connecting_Page::OnBeforeShow() {
  engine::Weak<Connecting_Page> self(this);
  // LoginManager is reached through a shared instance that can outlive the page, so its callback
  // holds the page weakly and does nothing once it is gone.
  LoginManager::Instance().OnConnectFail = [self](const std::string& message) {
    if (Connecting_Page* page = self.Get()) page->ShowFail(message);
  };
  if (engine::Label* d = dots.Get()) d->node()->SetActive(true);
  if (engine::Label* text = connectingText.Get()) {
    text->SetText(WithoutTrailingDots(TranslatedTerm::Common::Connecting()));
    if (engine::Label* d = dots.Get()) {
      // Uses half the preferred width of the text just set, so it has to follow SetText: a width
      // of 200 puts the dots at x = 100.
      if (auto* rect = d->node()->GetComponent<engine::RectTransform>())
        rect->anchoredPosition.x = text->preferredWidth() / 2;
    }
  }
  Connect();
  co_return;
}

void Connecting_Page::Connect() {
  Util::LogWithColor(Util::DebugColor::YELLOW, "Connecting...");
  ShowConnecting();
  ConnectFlow* flow = node()->GetComponent<ConnectFlow>();
  if (!flow) flow = node()->AddComponent<ConnectFlow>();
  engine::Weak<Connecting_Page> self(this);
  // Set before Begin, so that a failure reported during the start already reaches the page.
  flow->OnShowFail = [self](const std::string& message) {
    if (Connecting_Page* page = self.Get()) page->ShowFail(message);
  };
  flow->Begin();
}

void Connecting_Page::ShowConnecting() {
  if (!isActiveAndEnabled()) return;
  // A retry can arrive while the earlier loop still runs; without the stop, two loops would write
  // to the same label.
  StopRoutine(dotsRoutine_);
  dotsRoutine_ = StartRoutine(AnimateConnectingDots(DOTS_INTERVAL_SECONDS));
}

engine::Routine Connecting_Page::AnimateConnectingDots(double interval) {
  static constexpr const char* kSteps[] = {".", "..", "...", ""};
  while (true) {
    for (const char* step : kSteps) {
      // Visibility is tested only at the start of a cycle of four steps, so on a page hidden in
      // mid-cycle the loop itself still goes through the remaining steps.
      if (step == kSteps[0] && !node()->activeInHierarchy()) co_return;
      if (engine::Label* d = dots.Get()) d->SetText(step);
      co_await engine::Seconds(interval);
    }
  }
}

void Connecting_Page::ShowFail(const std::string& err) {
  engine::Log::Info("ShowFail " + err);
  if (engine::Label* error = errorText.Get()) {
    error->SetText(err);
    error->node()->SetActive(true);
  }
  MainButton* retry = buttonRetryConnect.Get();
  if (!retry) return;
  engine::Weak<Connecting_Page> self(this);
  retry->Setup(RETRY_TEXT, MainButtonColorPreset::RED, [self] {
    Connecting_Page* page = self.Get();
    if (!page) return;
    if (MainButton* button = page->buttonRetryConnect.Get()) button->node()->SetActive(false);
    page->Connect();
  });
}

std::string Connecting_Page::WithoutTrailingDots(std::string text) {
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  // Strips one trailing dot, space or ellipsis per pass: "Connecting. .." becomes "Connecting",
  // and a text of nothing else becomes empty. The animated label supplies the dots instead.
  while (!text.empty()) {
    if (text.back() == '.' || text.back() == ' ') {
      text.pop_back();
    } else if (text.ends_with(kEllipsis)) {
      // The ellipsis is three bytes long in UTF-8 and has to go as a whole, or a broken character
      // would remain.
      text.resize(text.size() - kEllipsis.size());
    } else {
      break;
    }
  }
  return text;
}

void Connecting_Page::SaveToken(const std::string& token) {
  using VelkorGames::TokenStores;
  // The store is initialised before the first save; one that is already initialised keeps its
  // setup.
  if (!TokenStores::IsInitiated) TokenStores::Instance().Init(false, TokenStores::Platforms::NONE);
  TokenStores::Instance().SaveToken(token);
}

void Connecting_Page::RegisterComponentType() {
  GamePage::RegisterPageType<Connecting_Page>("Connecting_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Connecting_Page>("Connecting_Page", "Connecting_Page")
      .Field("connectingText", &Connecting_Page::connectingText)
      .Field("dots", &Connecting_Page::dots)
      .Field("errorText", &Connecting_Page::errorText)
      .Field("buttonRetryConnect", &Connecting_Page::buttonRetryConnect);
}

}  // namespace Skarnvald
