#pragma once
// The base of every pooled UI element; records the pool it belongs to.
#include "app/pages/ui_pool_objects_config.h"
#include "engine/core/component.h"

namespace Skarnvald {

class PoolableUIObject : public engine::Component {
 public:
  UIPoolObjectsConfig::UIPoolObjectType PoolObjectType = UIPoolObjectsConfig::UIPoolObjectType::SYNERGY;

  // Gives the element back to the UI pool (GUIPoolManager::Active()).
  void ReturnToPool();

  // Registers the type; element classes derived from it register with
  // ComponentRegistry::Extend<T>(name, "PoolableUIObject") to keep its field.
  static void RegisterComponentType();
};

}  // namespace Skarnvald
