#pragma once
// Registers the shop's and the bench's component types so templates can name them.
namespace Skarnvald {

void RegisterShopAndBenchComponentTypes();

}  // namespace Skarnvald
