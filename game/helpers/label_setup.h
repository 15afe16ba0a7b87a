#pragma once
// The one-call set-up of a text label, through which screens set their texts.
#include <string_view>

#include "engine/ui/label.h"
#include "game/helpers/text_helper.h"

namespace Skarnvald::ExtensionMethods {

// Turns off the label's pointer hit-testing, sets its colour unless `color` is NONE,
// formats the text unless `format` is NONE, sets it, and returns the label. A null label
// is left alone (null comes back).
engine::Label* Setup(engine::Label* label, std::string_view text, TextColor color = TextColor::NONE,
                     TextFormat format = TextFormat::NONE);

}  // namespace Skarnvald::ExtensionMethods
