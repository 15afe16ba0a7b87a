/*
 * Wires one button to the page's shop and mirrors the shop's state in its icon. Awake hides the
 * node and installs the default click hook, then Setup stores the page, attaches the pointer
 * handlers and shows the node. A click runs the hook first and afterwards reads the shop again to
 * choose the icon. The handlers and the default hook hold weak references, so one that fires after
 * the button is gone does nothing.
 */
#include "battle_ui/shop/battle_ui_shop_button.h"

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace Skarnvald {

void BattleUI_ShopButton::Awake() {
  BattleUIModule::Awake();
  node()->SetActive(false);
  engine::Weak<BattleUI_ShopButton> self(this);
  OnShopButtonClicked = [self] {
    if (BattleUI_ShopButton* me = self.Get())
      if (BattleUI_Page* page = me->mainPage_.Get())
        if (BattleUI_Shop* shop = page->shopController.Get()) shop->Show(!shop->IsVisible);
  };
}

// A missing page or shop counts as closed, so the icon falls back to the opening one.
bool BattleUI_ShopButton::ShopIsVisible() const {
  BattleUI_Page* page = mainPage_.Get();
  BattleUI_Shop* shop = page ? page->shopController.Get() : nullptr;
  return shop && shop->IsVisible;
}

void BattleUI_ShopButton::Setup(BattleUI_Page* parentPage) {
  mainPage_ = engine::Weak<BattleUI_Page>(parentPage);
  ToggleIcon(ShopIsVisible());
  if (ButtonClickBehaviour* b = buttonShop.Get()) {
    engine::Weak<BattleUI_ShopButton> self(this);
    b->OnButtonClick = [self] {
      BattleUI_ShopButton* me = self.Get();
      if (!me) return;
      // The hook is called through a copy because it may replace OnShopButtonClicked while
      // running. It may also destroy the button, hence the second lookup. The icon is read from
      // the shop rather than flipped, so a request ignored during a slide leaves it unchanged.
      if (auto click = me->OnShopButtonClicked) click();
      if ((me = self.Get())) me->ToggleIcon(me->ShopIsVisible());
    };
    b->OnButtonDown = [self] {
      BattleUI_ShopButton* me = self.Get();
      if (engine::Node* g = me ? me->shopButtonGraphics.Get() : nullptr) {
        // Press and release share one tween id, and each cancels the other's tween first. A
        // release 0.02 s into the 0.05 s press thus grows back from the scale reached, without two
        // tweens competing.
        engine::Tweens::Cancel(me->pressTween_);
        me->pressTween_ = engine::Tweens::Scale(g, {0.93f, 0.93f, 1}, 0.05f).SetEase(engine::Ease::OutCirc).id();
      }
    };
    b->OnButtonUp = [self] {
      BattleUI_ShopButton* me = self.Get();
      if (engine::Node* g = me ? me->shopButtonGraphics.Get() : nullptr) {
        engine::Tweens::Cancel(me->pressTween_);
        me->pressTween_ = engine::Tweens::Scale(g, {1, 1, 1}, 0.03f).id();
      }
    };
    b->OnMouseOverBegin = [self] {
      if (BattleUI_ShopButton* me = self.Get())
        if (engine::Node* h = me->shopHoverEffect.Get()) h->SetActive(true);
    };
    b->OnMouseOverStop = [self] {
      if (BattleUI_ShopButton* me = self.Get())
        if (engine::Node* h = me->shopHoverEffect.Get()) h->SetActive(false);
    };
  }
  Toggle(true);
}

void BattleUI_ShopButton::ToggleIcon(bool toggle) {
  if (engine::Image* icon = shopIconHolder.Get()) icon->SetSprite(toggle ? shopCloseIcon : shopIcon);
}

void BattleUI_ShopButton::UpdateGemCounter(const std::shared_ptr<BattlePlayer>& playerData) {
  // Without player data the last amount shown stays.
  if (!playerData) return;
  if (BattleUI_CoinPriceIcon* gems = gemCount.Get()) gems->Setup(playerData->Stats.Gold);
}

void BattleUI_ShopButton::Toggle(bool show) { node()->SetActive(show); }

void BattleUI_ShopButton::ActivateFocusEffect(bool toggle) {
  if (PageElement_FocusEffect* focus = focusEffect.Get()) focus->ActivateFocusEffect(toggle);
}

void BattleUI_ShopButton::OnUIStateChanged(UIState state) {
  if (state != UIState::GAME_END) return;
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    // This is separate from the node's active flag: a later Toggle(true) does not restore the
    // alpha or the raycasts.
    g->SetAlpha(0);
    g->SetBlocksRaycasts(false);
  }
}

void BattleUI_ShopButton::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_ShopButton>("BattleUI_ShopButton")
      .Field("buttonShop", &BattleUI_ShopButton::buttonShop)
      .Field("gemCount", &BattleUI_ShopButton::gemCount)
      .Field("shopHoverEffect", &BattleUI_ShopButton::shopHoverEffect)
      .Field("shopButtonGraphics", &BattleUI_ShopButton::shopButtonGraphics)
      .Field("shopIcon", &BattleUI_ShopButton::shopIcon)
      .Field("shopCloseIcon", &BattleUI_ShopButton::shopCloseIcon)
      .Field("shopIconHolder", &BattleUI_ShopButton::shopIconHolder)
      .Field("canvasGroup", &BattleUI_ShopButton::canvasGroup)
      .Field("focusEffect", &BattleUI_ShopButton::focusEffect);
}

}  // namespace Skarnvald
