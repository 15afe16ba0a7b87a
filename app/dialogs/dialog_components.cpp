/*
 * Runs the registration of three modals and the settings page; a further dialog class needs its
 * own call here before layouts can name it.
 */
#include "app/dialogs/dialog_components.h"

#include "app/dialogs/error_message_modal.h"
#include "app/dialogs/generic_confirm_modal.h"
#include "app/dialogs/settings_menu_modal.h"
#include "app/dialogs/settings_page.h"

namespace Skarnvald {

void RegisterDialogComponentTypes() {
  GenericConfirm_Modal::RegisterComponentType();
  ErrorMessage_Modal::RegisterComponentType();
  SettingsMenu_Modal::RegisterComponentType();
  Settings_Page::RegisterComponentType();
}

}  // namespace Skarnvald
