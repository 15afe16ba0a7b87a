#pragma once

namespace Skarnvald {

// The collection, mock-up and developer test pages and their parts.
void RegisterCollectionPageTypes();

}  // namespace Skarnvald
