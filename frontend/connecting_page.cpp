#include "frontend/connecting_page.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "online/connect_flow.h"
#include "online/login_manager.h"

namespace Skarnvald {

engine::Routine Connecting_Page::OnBeforeShow() {
  StartConnectFlow();
  co_return;
}

void Connecting_Page::StartConnectFlow() {
  if (errorText) errorText->node()->SetActive(false);
  if (buttonRetryConnect) buttonRetryConnect->node()->SetActive(false);
  engine::Weak<Connecting_Page> self(this);
  auto fail = [self](const std::string& message) {
    if (Connecting_Page* page = self.Get()) page->ShowFail(message);
  };
  LoginManager::Instance().OnConnectFail = fail;
  ConnectFlow* flow = node()->GetComponent<ConnectFlow>();
  if (!flow) flow = node()->AddComponent<ConnectFlow>();
  flow->OnShowFail = fail;
  flow->Begin();
}

void Connecting_Page::ShowFail(const std::string& message) {
  engine::Log::Info("ShowFail " + message);
  if (errorText) {
    errorText->SetText(message);
    errorText->node()->SetActive(true);
  }
  if (buttonRetryConnect) {
    buttonRetryConnect->node()->SetActive(true);
    if (auto* label = buttonRetryConnect->node()->GetComponentInChildren<engine::Label>(true)) {
      label->SetText("Cancel");
      label->SetColor(engine::Color::red());
    }
    engine::Weak<Connecting_Page> self(this);
    buttonRetryConnect->onClick = [self] {
      if (Connecting_Page* page = self.Get()) page->StartConnectFlow();
    };
  }
}

void Connecting_Page::RegisterComponentType() {
  GamePage::RegisterPageType<Connecting_Page>("Connecting_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Connecting_Page>("Connecting_Page", "Connecting_Page")
      .Field("connectingText", &Connecting_Page::connectingText)
      .Field("errorText", &Connecting_Page::errorText)
      .Field("buttonRetryConnect", &Connecting_Page::buttonRetryConnect);
}

}  // namespace Skarnvald
