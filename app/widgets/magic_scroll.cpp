/*
 * Ties the vertical place of a content node to the scroll position of a recycling scroller. Set
 * decides whether the list needs to scroll at all and subscribes to the scroll view's value
 * changes; each change then reaches UpdateScroller, which works out the new y from scrollType.
 * UnSet stops the scroll view and returns the content to its origin, while disabling the component
 * drops the subscription.
 */
#include "app/widgets/magic_scroll.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_scroller.h"
#include "engine/ui/scroll_rect.h"

namespace Skarnvald {

void MagicScroll::OnCloned(const engine::CloneMap& map) {
  scroller = map.Remap(scroller);
  magicScrollContent = map.Remap(magicScrollContent);
}

float MagicScroll::ContentY() const {
  engine::Node* n = magicScrollContent.Get();
  if (!n) return 0;
  // A UI node is read and written through its anchored position, any other node through its local
  // position. SetContentY makes the same choice, so a value written is the value read back.
  if (auto* r = n->GetComponent<engine::RectTransform>()) return r->anchoredPosition.y;
  return n->localPosition().y;
}

void MagicScroll::SetContentY(float y) {
  engine::Node* n = magicScrollContent.Get();
  if (!n) return;
  if (auto* r = n->GetComponent<engine::RectTransform>()) {
    r->anchoredPosition.y = y;
    return;
  }
  engine::Vector3 p = n->localPosition();
  p.y = y;
  n->SetLocalPosition(p);
}

void MagicScroll::Set() {
  engine::RecyclingScroller* s = scroller.Get();
  engine::ScrollRect* rect = s ? s->GetScrollRect() : nullptr;
  if (!rect) return;
  if (engine::IRecyclingScrollerDataSource* source = s->DataSource()) {
    const int count = std::max(0, source->GetNumberOfCells(*s));
    // The first cell's size stands for every row, so the height is exact only when all rows are
    // equally high. An empty list has no cell 0 to ask about.
    const float cell = count > 0 ? source->GetCellViewSize(*s, 0) : 0.0f;
    const float contentHeight = static_cast<float>(count) * cell + s->padding.top + s->padding.bottom;
    rect->vertical = contentHeight >= s->ScrollRectSize();
  }
  // The listener belongs to the scroll view, which may outlive this component.
  engine::Weak<MagicScroll> self(this);
  valueChanged_ = rect->onValueChanged.Add([self](engine::Vector2 value) {
    if (MagicScroll* m = self.Get()) m->UpdateScroller(value);
  });
}

void MagicScroll::UnSet() {
  engine::RecyclingScroller* s = scroller.Get();
  if (engine::ScrollRect* rect = s ? s->GetScrollRect() : nullptr) {
    rect->SetEnabled(false);
    rect->vertical = false;
  }
  if (engine::Node* n = magicScrollContent.Get()) {
    n->SetLocalPosition({0, 0, 0});
    if (auto* r = n->GetComponent<engine::RectTransform>()) r->anchoredPosition = {0, 0};
  }
}

void MagicScroll::UpdateScroller(engine::Vector2) {
  engine::RecyclingScroller* s = scroller.Get();
  if (!s || !magicScrollContent.Get()) return;
  // The event's own value is ignored; the position comes from the scroller, in the same units as
  // waitAtY and the padding.
  const float p = s->ScrollPosition();
  switch (scrollType) {
    case ScrollType::AlwaysFollow: SetContentY(p); break;
    // Moves with the list up to the top padding and stops there; positions below 0 are followed.
    case ScrollType::Lock: SetContentY(std::min(p, s->padding.top)); break;
    case ScrollType::WaitAndLock:
      // With waitAtY = 80, p = 110 gives 30, p = 200 gives 120 and is then cut to 80, p = 50
      // changes nothing and p = -10 gives -10.
      if (p > waitAtY)
        SetContentY(p - waitAtY);
      else if (p < 0)
        SetContentY(p);
      if (ContentY() > waitAtY) SetContentY(waitAtY);
      break;
  }
}

void MagicScroll::OnDisable() { valueChanged_.Reset(); }

void MagicScroll::RegisterComponentType() {
  // Templates set the fields by these names, so renaming one breaks the templates that use it.
  engine::ComponentRegistry::Instance()
      .Register<MagicScroll>("MagicScroll")
      .Field("scroller", &MagicScroll::scroller)
      .Field("magicScrollContent", &MagicScroll::magicScrollContent)
      .Field("scrollType", &MagicScroll::scrollType)
      .Field("waitAtY", &MagicScroll::waitAtY)
      .EnabledField();
}

}  // namespace Skarnvald
