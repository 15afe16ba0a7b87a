#pragma once
// Registers the battle interface's component classes so templates can name them.
namespace Skarnvald {

void RegisterBattleUIComponentTypes();

}  // namespace Skarnvald
