#pragma once
// Registers the app frame's component types with the content store's registry, so
// content templates can name them. Called once at start-up (and by tests).
namespace Skarnvald {

void RegisterAppComponentTypes();

}  // namespace Skarnvald
