/*
 * Fills the component registry with the types that content templates may name. The engine's UI and
 * 3D scene types go in first, then the app's managers, pages and top bar, then the shared widgets,
 * dialogs and sign-in types. An app class hands over its own type through a static
 * RegisterComponentType, while larger groups come in through one function for the group.
 */
#include "app/startup/app_components.h"

#include "app/dialogs/dialog_components.h"
#include "app/pages/canvas_scaler_extended.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/pages/modal.h"
#include "app/pages/modal_config.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/pages/poolable_ui_object.h"
#include "app/pages/top_bar_controller.h"
#include "app/pages/top_bar_manager.h"
#include "app/pages/ui_pool_objects_config.h"
#include "app/startup/asset_manager.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/widget_components.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/ui/ui_registration.h"
#include "online/sign_in_component_types.h"

namespace Skarnvald {

void RegisterAppComponentTypes() {
  engine::RegisterUiComponents();
  engine::RegisterScene3dComponents();
  // This call also registers CDNManager, which sits beside the asset manager in its content, so
  // that type has no line of its own here.
  AssetManager::RegisterComponentType();
  PoolableUIObject::RegisterComponentType();
  UIPoolObjectsConfig::RegisterComponentType();
  GUIPoolManager::RegisterComponentType();
  // The app frame: managers, pages, dialogs and the top bar.
  GameManager::RegisterComponentType();
  GUIManager::RegisterComponentType();
  PageConfig::RegisterComponentType();
  PageManager::RegisterComponentType();
  GamePage::RegisterComponentType();
  ModalConfig::RegisterComponentType();
  ModalManager::RegisterComponentType();
  Modal::RegisterComponentType();
  DebugGUIManager::RegisterComponentType();
  TopBarManager::RegisterComponentType();
  TopBarController::RegisterComponentType();
  CanvasScalerExtended::RegisterComponentType();
  // The shared widgets and dialogs.
  RegisterWidgetComponentTypes();
  // The last two groups are registered by functions of their own, so a new dialog or sign-in type
  // belongs in those functions rather than in this list.
  RegisterDialogComponentTypes();
  RegisterSignInComponentTypes();
}

}  // namespace Skarnvald
