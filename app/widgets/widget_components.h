#pragma once
// Makes the shared widgets nameable in content templates, with the fields a layout sets
// (references by path, designer settings). Called by RegisterAppComponentTypes.
namespace Skarnvald {

void RegisterWidgetComponentTypes();

}  // namespace Skarnvald
