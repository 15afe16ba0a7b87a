#pragma once
// A tween of one value of an object: read when the tween starts, mixed towards the end
// value, written back each step while the object lives (through a weak handle, so a dead
// object is skipped). `report` gives what OnUpdate sees. The typed factories of Tweens and
// of the layers above (UI alpha and colour tweens) are built on it.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace engine {

// A tween of one value of `obj`: read at the start, mixed towards the end value, written
// back each step while the object lives. `report` gives what OnUpdate sees.
template <typename T, typename Get, typename Set, typename Mix, typename Report>
Tween ObjectTween(T* obj, float time, Get get, Set set, Mix mix, Report report) {
  World* w = World::Current();
  TweenManager* m = w ? &TweenManager::Of(*w) : nullptr;
  if (!m || !obj) return {};
  TweenRecord& r = m->Add(obj, time);
  auto from = std::make_shared<decltype(get(*obj))>(get(*obj));
  Weak<T> weak = obj;
  r.begin = [weak, from, get] {
    if (T* o = weak.Get()) *from = get(*o);
  };
  r.apply = [weak, from, set, mix, report](float e) {
    const auto v = mix(*from, e);
    if (T* o = weak.Get()) set(*o, v);
    return report(v, e);
  };
  return Tween(r.id);
}

inline constexpr auto kReportEase = [](const auto&, float e) { return e; };

}  // namespace engine
