#pragma once
// A speech bubble that fades in with its header and description.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace Skarnvald {

class PageElement_SpeechBubble : public engine::Cloneable<PageElement_SpeechBubble> {
 public:
  static constexpr float FADE_TIME = 0.6f;

  engine::Weak<engine::Label> labelHeader, labelDescription;
  engine::Weak<engine::CanvasGroup> canvasGroup;

  void SetText(const std::string& header, const std::string& description);
  engine::TweenId descriptionFadeInTweenID() const { return fadeId_; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::TweenId fadeId_ = 0;
};

}  // namespace Skarnvald
