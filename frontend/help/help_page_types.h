#pragma once
// Registers the help pages and their widgets so templates can name them.
namespace Skarnvald {

void RegisterHelpPageTypes();

}  // namespace Skarnvald
