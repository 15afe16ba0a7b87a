/*
 * Shows a header and a description while fading their group in from transparent, and keeps the
 * running tween's id so that a new text restarts the fade.
 */
#include "app/widgets/page_element_speech_bubble.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

void PageElement_SpeechBubble::OnCloned(const engine::CloneMap& map) {
  labelHeader = map.Remap(labelHeader);
  labelDescription = map.Remap(labelDescription);
  canvasGroup = map.Remap(canvasGroup);
}

void PageElement_SpeechBubble::SetText(const std::string& header, const std::string& description) {
  // The old fade goes first, or two tweens could drive the same alpha.
  engine::Tweens::Cancel(fadeId_);
  fadeId_ = 0;
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    g->SetAlpha(0);
    fadeId_ = engine::Tweens::Alpha(g, 1, FADE_TIME).SetEase(engine::Ease::OutCubic).id();
  }
  ExtensionMethods::Setup(labelHeader.Get(), header);
  ExtensionMethods::Setup(labelDescription.Get(), description);
}

}  // namespace Skarnvald
