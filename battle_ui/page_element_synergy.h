#pragma once
// An icon-only synergy widget (shop and bench unit holders, the unit info box, the help
// and collection pages) that opens the synergy hover box, without a count: landscape,
// pointer-over opens it and leaving hides it; portrait, a tap opens it (the landscape
// kind of box) unless the template keeps taps off, as it does by default. Pooled. The box
// is hidden when the widget goes.
#include <functional>
#include <memory>

#include "app/configs/synergy_config.h"
#include "app/pages/poolable_ui_object.h"
#include "engine/core/object.h"
#include "game/model/synergy.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class PageElement_Synergy : public engine::Cloneable<PageElement_Synergy, PoolableUIObject> {
 public:
  engine::Weak<engine::Image> imageIcon;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  engine::Weak<engine::Node> rectTransformComp;  // the node the box is placed at; this one when unset
  std::shared_ptr<const Synergy> thisElementsSynergy;
  bool isClickOnDisabled = true;

  // Looks the type up in the army's synergy configuration; an unknown type shows nothing
  // and logs why.
  void Setup(Synergy::SynergyType type);
  void Setup(std::shared_ptr<const Synergy> synergy);

  void ShowHoverBox();
  void HideHoverBox();

  // Landscape hover wiring of a synergy widget: pointer-over and press open, pointer-out
  // and release close.
  static void WireHoverBox(ButtonClickBehaviour& button, std::function<void()> show, std::function<void()> hide);
  // The synergy configuration of the catalogue's synergies (empty without a catalogue),
  // with the running client's art.
  static SynergyConfig ArmySynergyConfig();
  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  bool Landscape() const;
};

}  // namespace Skarnvald
