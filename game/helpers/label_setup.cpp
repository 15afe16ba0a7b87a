#include "game/helpers/label_setup.h"

#include <string>

namespace Skarnvald::ExtensionMethods {

engine::Label* Setup(engine::Label* label, std::string_view text, TextColor color, TextFormat format) {
  if (!label) return nullptr;
  // A label never takes pointer input from what lies under it.
  label->SetRaycastTarget(false);
  if (color != TextColor::NONE) label->SetColor(TextHelper::GetColor(color));
  label->SetText(format != TextFormat::NONE ? TextHelper::FormatString(text, format) : std::string(text));
  return label;
}

}  // namespace Skarnvald::ExtensionMethods
