/*
 * Reveals a label's text a few characters at a time. Setup starts a routine that makes the label
 * transparent, waits, recolours its characters step by step, then sets the full colour and calls
 * OnFinish. With no label or no text, OnFinish is called at once.
 */
#include "app/widgets/text_revealer.h"

#include "engine/ui/label.h"

namespace Skarnvald {

void TextRevealer::Setup(engine::Label* label, float customDelay, std::function<void()> OnFinish) {
  if (!label || label->text().empty()) {
    if (OnFinish) OnFinish();
    return;
  }
  StartRoutine(Reveal(label, customDelay, std::move(OnFinish)));
}

void TextRevealer::ColorCharacter(engine::TextInfo& textInfo, int currentCharacter, engine::Color32 toColor,
                                  engine::Label* label) {
  // The last step may reach past the end of the text; such indices are ignored.
  if (currentCharacter < 0 || currentCharacter >= textInfo.characterCount()) return;
  textInfo.characterInfo[currentCharacter].vertexColors.fill(toColor);
  if (label) label->UpdateVertexData();
}

engine::Routine TextRevealer::Reveal(engine::Weak<engine::Label> weak, float delay, std::function<void()> OnFinish) {
  engine::Label* label = weak.Get();
  if (!label || label->text().empty()) co_return;
  const engine::Color target = label->color();
  label->SetColor(target.WithAlpha(0));
  co_await engine::NextFrame();
  co_await engine::Seconds(delay);
  for (int index = 0;; index += CHARACTERS_PER_STEP) {
    // The label may vanish during a wait, so it is looked up again; the routine then ends without
    // calling OnFinish.
    label = weak.Get();
    if (!label) co_return;
    engine::TextInfo& info = label->mutableTextInfo();
    if (index >= info.characterCount()) break;
    for (int k = 0; k < CHARACTERS_PER_STEP; ++k) ColorCharacter(info, index + k, target, label);
    co_await engine::Seconds(CHARACTER_STEP);
  }
  label->SetColor(target);
  co_await engine::Seconds(DEFAULT_DELAY_FINISH);
  if (OnFinish) OnFinish();
}

}  // namespace Skarnvald
