#pragma once
// The button that opens and closes the shop and shows the player's gold. Hidden until
// the first buy round sets it up; from the match's end for the player it is invisible
// and takes no input. Main loop only.
#include <functional>
#include <memory>
#include <string>

#include "battle_ui/battle_ui_module.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/battle_player.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CoinPriceIcon;
class BattleUI_Page;
class ButtonClickBehaviour;
class PageElement_FocusEffect;

class BattleUI_ShopButton : public engine::Cloneable<BattleUI_ShopButton, BattleUIModule> {
 public:
  // Settings of the template.
  engine::Weak<ButtonClickBehaviour> buttonShop;
  engine::Weak<BattleUI_CoinPriceIcon> gemCount;
  engine::Weak<engine::Node> shopHoverEffect, shopButtonGraphics;
  std::string shopIcon, shopCloseIcon;
  engine::Weak<engine::Image> shopIconHolder;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<PageElement_FocusEffect> focusEffect;  // the tutorial's highlight

  // Default: toggles the page's shop.
  std::function<void()> OnShopButtonClicked;

  void Setup(BattleUI_Page* parentPage);
  void ToggleIcon(bool toggle);
  void UpdateGemCounter(const std::shared_ptr<BattlePlayer>& playerData);
  void Toggle(bool show);
  void ActivateFocusEffect(bool toggle);
  void OnUIStateChanged(UIState state) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  bool ShopIsVisible() const;
  engine::Weak<BattleUI_Page> mainPage_;
  engine::TweenId pressTween_ = 0;
};

}  // namespace Skarnvald
