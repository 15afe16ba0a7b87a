#pragma once
// Makes the shared dialogs and the settings page nameable in content templates. Called
// by RegisterAppComponentTypes.
namespace Skarnvald {

void RegisterDialogComponentTypes();

}  // namespace Skarnvald
