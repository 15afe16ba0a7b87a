#pragma once
// The single host of hover boxes: at most one box at a time, made from its kind's
// template the first time the kind is shown and kept (hidden) for the next show. Hiding
// can be blocked (the tutorial points at a box) until a forced hide.
#include <functional>
#include <memory>

#include "app/widgets/hover_box.h"
#include "app/widgets/hover_box_config.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Canvas;
}

namespace Skarnvald {

class ButtonClickBehaviour;

class HoverBoxManager : public engine::Cloneable<HoverBoxManager> {
 public:
  std::shared_ptr<const HoverBoxConfig> config;
  engine::Weak<engine::Canvas> layer;  // drawn only while a box shows
  engine::Weak<engine::Node> hoverBoxHolder;
  engine::Weak<ButtonClickBehaviour> portraitHoverBoxClose;

  // The UI manager's content format (landscape when unset).

  engine::UiEvent<> OnShow;
  engine::UiEvent<> OnHide;

  HoverBoxConfig::Type CurrentHoverBoxType() const { return currentType_; }
  HoverBox* CurrentHoverBox() const { return current_.Get(); }
  bool isHideBlocked() const { return hideBlocked_; }

  void Show(HoverBoxConfig::Type type, const HoverBoxData& data);
  void Hide(bool forceHide);
  void BlockHide();
  void ToggleVisibility(bool toggle);
  void ToggleCloseCollider(bool toggle);

  void OnCloned(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  static bool Landscape();
  HoverBoxConfig::Type currentType_ = HoverBoxConfig::Type::NONE;
  engine::Weak<HoverBox> current_;
  bool hideBlocked_ = false;
};

}  // namespace Skarnvald
