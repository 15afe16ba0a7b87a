/*
 * Registers four component types through their own static hooks, so one call to
 * RegisterAppComponentTypes makes this group known to the engine.
 */
#include "app/app_components.h"

#include "app/asset_manager.h"
#include "app/gui_pool_manager.h"
#include "app/poolable_ui_object.h"
#include "app/ui_pool_objects_config.h"

namespace Skarnvald {

void RegisterAppComponentTypes() {
  AssetManager::RegisterComponentType();
  PoolableUIObject::RegisterComponentType();
  UIPoolObjectsConfig::RegisterComponentType();
  GUIPoolManager::RegisterComponentType();
}

}  // namespace Skarnvald
