#pragma once
// One synergy entry: icon, name, a tier indicator per tier whose bars fill with the
// number of distinct unit types counted for it, and a glow highlight. Pooled; the battle
// page's synergy panel, the post-match, help and collection pages use it.
//
// Landscape: pointer-over opens the synergy hover box and leaving it hides the box.
// Portrait: a tap opens it and raises OnClicked (not in a tutorial battle, nor when the
// template turns taps off).
#include <functional>
#include <memory>
#include <vector>

#include "app/pages/poolable_ui_object.h"
#include "engine/core/object.h"
#include "game/model/synergy.h"

namespace engine {
class HorizontalLayoutGroup;
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class SynergyConfig;
class SynergyIndicator;

class PageElement_SynergyWithIndicators
    : public engine::Cloneable<PageElement_SynergyWithIndicators, PoolableUIObject> {
 public:
  std::function<void(const Synergy&)> OnClicked;
  const SynergyConfig* Config = nullptr;
  Synergy::SynergyIndicatorColor indicatorColors = Synergy::SynergyIndicatorColor::EMPTY;
  int currentVal = 0;
  std::vector<engine::Weak<SynergyIndicator>> instantiatedIndicators;
  engine::Weak<engine::HorizontalLayoutGroup> indicatorLayoutGroup;
  engine::Weak<engine::Image> imageIcon;
  engine::Weak<engine::Label> labelName;
  engine::Weak<ButtonClickBehaviour> buttonComponent;
  std::shared_ptr<const Synergy> synergyInfo;
  engine::Weak<engine::Image> highLightImage;
  bool isMouseOverDisable = false;
  bool isClickOnDisabled = false;
  bool isFirstTierComplete = false;

  void Setup(const SynergyConfig& config, std::shared_ptr<const Synergy> synergy, int indicatorValue, bool showLabel);
  // Gives every indicator back to the pool.
  void Clear();
  void toggleSynergyGlow(bool toggle);
  void TutorialShowHoverbox(bool toggle);
  void ShowHoverBox();
  void HideHoverBox();

  // The glow colour of a synergy type (bytes); false above the last type.
  static bool GlowColor(Synergy::SynergyType type, engine::Color32& out);
  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  bool Landscape() const;
  engine::Routine LayoutIndicatorsOnce();
};

}  // namespace Skarnvald
