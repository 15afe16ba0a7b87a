#pragma once
// The standard text button: a colour preset with released and pressed pictures, a label
// fitted between optional side spikes and an optional icon, a highlight while hovered.
// Hidden until its first Setup.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button_config.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

class MainButton : public engine::Cloneable<MainButton> {
 public:
  static constexpr float TEXT_PADDING_DEFAULT = 20;
  static constexpr float TEXT_PADDING_WITH_SPIKES = 32;
  static constexpr float ICON_PADDING = 15;

  enum class Alignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
  enum class Direction { UP = 0, DOWN = 1 };

  // Set in the layout.
  std::shared_ptr<const MainButtonConfig> config;
  engine::Weak<engine::Node> buttonDownScaleHolder;
  engine::Weak<engine::RectTransform> rectTransform;
  engine::Weak<engine::RectTransform> iconHolderRect;
  engine::Weak<ButtonClickBehaviour> clickBehaviour;
  engine::Weak<engine::Label> buttonLabel;
  engine::Weak<engine::Image> imageButton;
  engine::Weak<engine::Node> spikesObject;
  engine::Weak<engine::Node> highlightObject;
  engine::Weak<engine::RectTransform> iconRect;  // set: the button has an icon
  Alignment iconAlignment = Alignment::LEFT;

  MainButtonColorPreset buttonStartColor = MainButtonColorPreset::RED;
  MainButtonColorPreset buttonCurrentColor = MainButtonColorPreset::RED;
  bool IsToggled = false;
  bool EnableHighlight = true;
  bool setupHasBeenRun = false;
  engine::Weak<engine::Image> iconImage;

  void Setup(const std::string& buttonText, MainButtonColorPreset buttonColor, std::function<void()> OnClickCallback);
  void Setup(const std::string& buttonText, MainButtonColorPreset buttonColor, bool showSpikes,
             std::function<void()> OnClickCallback);

  bool IsInteractable() const;
  void IsInteractable(bool value);
  void ColorButtonInteractivity(bool toggle);
  void SetToggledState(bool isToggled);
  void ToggleHighlight(bool toggle);
  void UpdateButtonColor(MainButtonColorPreset buttonColor);
  void UpdateLabel(const std::string& text);
  void SetButtonDirection(Direction direction);
  void SetButtonDirection(int direction);
  void UpdateIcon();
  void AdjustTextLabelSize();
  void ToggleClickThrough(bool toggle);
  void SetIconColor(engine::Color color);
  bool ShowIcon() const { return iconRect.Get() != nullptr; }

  // A text button built in code with placeholder parts: "<name>" (picture, button, click
  // behaviour) > "ScaleHolder" > "Label", plus "Spikes", "Highlight" and, when asked,
  // "IconHolder" > "Icon" (`iconWidth` wide).
  static MainButton* Create(const std::string& name, engine::Node* parent, engine::Vector2 size, float iconWidth = 0,
                            Alignment iconAlignment = Alignment::LEFT);

  void OnCloned(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  void Show(engine::Node* n, bool on);
};

}  // namespace Skarnvald
