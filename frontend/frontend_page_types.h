#pragma once
// Registers the front-end page classes so page templates can name them.
namespace Skarnvald {

void RegisterFrontendPageTypes();

}  // namespace Skarnvald
