#pragma once
// Registers the sign-in controls of the account pages, so their layouts can name them.
namespace Skarnvald {

void RegisterSignInComponentTypes();

}  // namespace Skarnvald
