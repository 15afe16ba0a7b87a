#pragma once
// The component types of the battlefield that content templates name (unit and captain
// models carry their controllers). The client's start-up registers them once.
namespace Skarnvald {

struct BattlefieldComponents {
  static void RegisterComponentTypes();
};

}  // namespace Skarnvald
