#pragma once
// Moves a content node with a recycling scroller's position: a header that scrolls away
// with the list and stops (Lock, WaitAndLock) or one that follows it all the way
// (AlwaysFollow). Set() switches it on; disabling it drops its own listener only, so the
// scroller keeps listing.
#include <span>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Node;
class RecyclingScroller;
}  // namespace engine

namespace Skarnvald {

class MagicScroll : public engine::Cloneable<MagicScroll> {
 public:
  enum class ScrollType { AlwaysFollow = 0, Lock = 1, WaitAndLock = 2 };

  engine::Weak<engine::RecyclingScroller> scroller;
  engine::Weak<engine::Node> magicScrollContent;
  ScrollType scrollType = ScrollType::AlwaysFollow;
  float waitAtY = 0;

  void Set();
  void UnSet();
  void UpdateScroller(engine::Vector2 value);

  // The content's vertical place (its anchored position on a UI node).
  float ContentY() const;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void OnDisable() override;

 private:
  void SetContentY(float y);
  engine::Subscription valueChanged_;
};

inline constexpr engine::EnumEntry<MagicScroll::ScrollType> kMagicScrollTypeEntries[] = {
    SKV_ENUM_ENTRY(MagicScroll::ScrollType, AlwaysFollow), SKV_ENUM_ENTRY(MagicScroll::ScrollType, Lock),
    SKV_ENUM_ENTRY(MagicScroll::ScrollType, WaitAndLock)};
constexpr std::span<const engine::EnumEntry<MagicScroll::ScrollType>> EnumEntries(MagicScroll::ScrollType) {
  return kMagicScrollTypeEntries;
}

}  // namespace Skarnvald
