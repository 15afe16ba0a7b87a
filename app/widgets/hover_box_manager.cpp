/*
 * Swaps, fills, places and shows the one hover box. Show makes a new instance when the kind
 * changes or the old box is gone, and otherwise refills the one it has. Hide switches off the box
 * and its canvas but keeps the instance. In portrait a close button is switched along with the
 * box, and its click comes back as an unforced Hide.
 */
#include "app/widgets/hover_box_manager.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/core/links.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "game/helpers/i_content_format.h"

namespace Skarnvald {

void HoverBoxManager::OnCloned(const engine::CloneMap& map) {
  layer = map.Remap(layer);
  hoverBoxHolder = map.Remap(hoverBoxHolder);
  portraitHoverBoxClose = map.Remap(portraitHoverBoxClose);
}

bool HoverBoxManager::Landscape() {
  const IContentFormat* format = engine::Links::Get<IContentFormat>();
  return !format || format->ContentFormatIsLandscape();
}

void HoverBoxManager::Awake() {
  ToggleCloseCollider(false);
  if (ButtonClickBehaviour* close = portraitHoverBoxClose.Get()) {
    // Held weakly because the button can outlive the manager.
    engine::Weak<HoverBoxManager> self(this);
    close->OnButtonClick = [self] { engine::IfAlive(self, [](HoverBoxManager& m) { m.Hide(false); }); };
  }
}

void HoverBoxManager::Show(HoverBoxConfig::Type type, const HoverBoxData& data) {
  // Raised before the template lookup, so a kind without a template raises it too.
  OnShow.Invoke();
  if (type != currentType_ || !current_.Get()) {
    if (HoverBox* old = current_.Get()) engine::Destroy(old->node());
    current_.Reset();
    currentType_ = type;
    engine::Node* templ = config ? config->GetHoverBoxFromType(type) : nullptr;
    if (templ) {
      engine::Node* box = engine::Node::Instantiate(*templ, hoverBoxHolder.Get());
      if (box) {
        current_ = box->GetComponent<HoverBox>();
        if (!current_.Get()) engine::Destroy(box);  // a template without a box shows nothing
      }
    }
  }
  HoverBox* box = current_.Get();
  if (!box) {
    // Nothing to show for this kind: keep no instance.
    currentType_ = HoverBoxConfig::Type::NONE;
    return;
  }
  // Filled before it is placed, because placing measures the box's active children to keep them on
  // the screen.
  box->OnShow(data);
  box->SetAnchoredPosition(data.AnchorPoint);
  ToggleVisibility(true);
}

void HoverBoxManager::Hide(bool forceHide) {
  if (hideBlocked_ && !forceHide) return;
  // A forced hide also lifts the block, so later unforced hides work again.
  hideBlocked_ = false;
  OnHide.Invoke();
  ToggleVisibility(false);
}

void HoverBoxManager::BlockHide() {
  hideBlocked_ = true;
  ToggleCloseCollider(false);
}

void HoverBoxManager::ToggleVisibility(bool toggle) {
  if (engine::Canvas* c = layer.Get()) c->SetEnabled(toggle);
  if (!Landscape()) ToggleCloseCollider(toggle);
  if (HoverBox* box = current_.Get()) box->node()->SetActive(toggle);
}

void HoverBoxManager::ToggleCloseCollider(bool toggle) {
  if (ButtonClickBehaviour* close = portraitHoverBoxClose.Get()) close->node()->SetActive(toggle);
}

}  // namespace Skarnvald
