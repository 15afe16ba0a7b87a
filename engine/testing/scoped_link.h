#pragma once
// Test support: provides a link (engine/core/links.h) in the current world for one scope,
// and withdraws it afterwards. Without a current world it makes one for its lifetime, so
// tests of plain readers need no harness.
#include <memory>

#include "engine/core/links.h"
#include "engine/core/world.h"

namespace engine::testing {

template <typename I>
class ScopedLink {
 public:
  explicit ScopedLink(I* impl) : impl_(impl) {
    if (!World::Current()) ownWorld_ = std::make_unique<World>();
    Links::Of(*World::Current()).Provide<I>(impl_);
  }
  ~ScopedLink() {
    if (Links* links = Links::Current()) links->Withdraw<I>(impl_);
  }
  ScopedLink(const ScopedLink&) = delete;
  ScopedLink& operator=(const ScopedLink&) = delete;

 private:
  std::unique_ptr<World> ownWorld_;
  I* impl_;
};

}  // namespace engine::testing
