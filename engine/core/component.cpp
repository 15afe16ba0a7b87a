/*
 * Holds the parts of Component that need the full Node and World types; changes to the enabled
 * flag are passed on to both.
 */
#include "engine/core/component.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const {
  // Static, so the returned reference stays valid for a component without a node.
  static const std::string kNone;
  return node_ ? node_->name() : kNone;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  MarkNodeChanged();
  // A component being destroyed is left out, so enabling it cannot bring it back to life.
  if (node_ && !destroying_) node_->world()->RefreshComponent(*this);
}

void Component::MarkNodeChanged() {
  if (node_) node_->MarkChanged();
}

}  // namespace engine
