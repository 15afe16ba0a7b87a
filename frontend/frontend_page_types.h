#pragma once
// Registers the front-end page, dialog and widget classes so templates can name them.
namespace Skarnvald {

void RegisterFrontendPageTypes();

}  // namespace Skarnvald
