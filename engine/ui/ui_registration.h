#pragma once
// Makes the UI components nameable in content templates ("Canvas", "RectTransform",
// "CanvasGroup", "Image", "Label", "Button", "Slider"), so layouts are data. Safe to call again.
// Every one of them also takes "enabled" (true or false).
namespace engine {

void RegisterUiComponents();

}  // namespace engine
