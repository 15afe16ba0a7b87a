#pragma once
// Typewriter reveal of a label: the text goes transparent, then after a start delay three
// characters appear every 0.02 s; shortly after the last one the finishing action runs.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class TextRevealer : public engine::Cloneable<TextRevealer> {
 public:
  static constexpr float DEFAULT_DELAY_START = 0.1f;
  static constexpr float DEFAULT_DELAY_FINISH = 0.05f;
  static constexpr float CHARACTER_STEP = 0.02f;
  static constexpr int CHARACTERS_PER_STEP = 3;

  void Setup(engine::Label* label) { Setup(label, DEFAULT_DELAY_START, nullptr); }
  void Setup(engine::Label* label, std::function<void()> OnFinish) {
    Setup(label, DEFAULT_DELAY_START, std::move(OnFinish));
  }
  void Setup(engine::Label* label, float customDelay, std::function<void()> OnFinish);

  // Sets the corner colours of one laid-out character and hands them to the label; an
  // index past the end changes nothing.
  static void ColorCharacter(engine::TextInfo& textInfo, int currentCharacter, engine::Color32 toColor,
                             engine::Label* label);

 private:
  engine::Routine Reveal(engine::Weak<engine::Label> label, float delay, std::function<void()> OnFinish);
};

}  // namespace Skarnvald
