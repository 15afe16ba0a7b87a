/*
 * Drives a text button whose look depends on a colour preset, a pressed state and an optional
 * icon. Setup stores the preset, binds the pointer handlers, places the icon and shows the node;
 * the label is fitted slightly later by a delayed call that reads the final widths. Pointer
 * handlers and outside callers meet in SetButtonDirection, which picks the sprite from
 * buttonCurrentColor, so that field has to be set before the call. Parts are weak references, and
 * a missing image, holder or icon skips its own step.
 */
#include "app/widgets/main_button.h"

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/label_setup.h"

namespace Skarnvald {

void MainButton::Awake() {
  // A Setup that ran before Awake has already shown the node, and the flag keeps it from being
  // hidden again.
  if (!setupHasBeenRun && node()) node()->SetActive(false);  // seen only once set up
}

void MainButton::OnCloned(const engine::CloneMap& map) {
  // Every weak reference set in the layout goes through the map, so a new part field needs its own
  // line here. The config is shared constant data and not a part of the button, so it is left out.
  buttonDownScaleHolder = map.Remap(buttonDownScaleHolder);
  rectTransform = map.Remap(rectTransform);
  iconHolderRect = map.Remap(iconHolderRect);
  clickBehaviour = map.Remap(clickBehaviour);
  buttonLabel = map.Remap(buttonLabel);
  imageButton = map.Remap(imageButton);
  spikesObject = map.Remap(spikesObject);
  highlightObject = map.Remap(highlightObject);
  iconRect = map.Remap(iconRect);
  iconImage = map.Remap(iconImage);
}

void MainButton::Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}

// Spikes left visible by an earlier Setup are hidden again, because this overload passes false for
// them.
void MainButton::Setup(const std::string& buttonText, MainButtonColorPreset buttonColor,
                       std::function<void()> OnClickCallback) {
  Setup(buttonText, buttonColor, false, std::move(OnClickCallback));
}

void MainButton::Setup(const std::string& buttonText, MainButtonColorPreset buttonColor, bool showSpikes,
                       std::function<void()> OnClickCallback) {
  // Has to come before the SetActive(true) at the end: if activation runs Awake, an unset flag
  // would hide the button at once.
  setupHasBeenRun = true;
  buttonStartColor = buttonColor;
  Show(spikesObject.Get(), showSpikes);
  Show(highlightObject.Get(), false);

  if (ButtonClickBehaviour* b = clickBehaviour.Get()) {
    // The handlers hold the button weakly, so one that fires after the button is gone does
    // nothing.
    engine::Weak<MainButton> self(this);
    b->OnButtonDown = [self] {
      engine::IfAlive(self, [](MainButton& m) {
        // A toggled button holds its pressed look, so presses and hovers must not touch the
        // sprite, scale or highlight.
        if (m.IsToggled) return;
        m.ToggleHighlight(false);
        m.SetButtonDirection(Direction::DOWN);
      });
    };
    b->OnButtonUp = [self] {
      engine::IfAlive(self, [](MainButton& m) {
        if (!m.IsToggled) m.SetButtonDirection(Direction::UP);
      });
    };
    // Not guarded by IsToggled: a toggled button still reports clicks. An empty callback is
    // accepted.
    b->OnButtonClick = [cb = std::move(OnClickCallback)] {
      if (cb) cb();
    };
    b->OnMouseOverBegin = [self] {
      engine::IfAlive(self, [](MainButton& m) {
        if (!m.IsToggled && m.EnableHighlight) m.ToggleHighlight(true);
      });
    };
    b->OnMouseOverStop = [self] {
      engine::IfAlive(self, [](MainButton& m) {
        if (!m.IsToggled && m.EnableHighlight) m.ToggleHighlight(false);
      });
    };
  }

  // UpdateIcon returns early when there is no icon, so an unused holder has to be hidden here.
  if (engine::RectTransform* holder = iconHolderRect.Get()) Show(holder->node(), ShowIcon());
  UpdateIcon();

  // SetButtonDirection reads the current colour and not the start colour, so this assignment comes
  // first.
  buttonCurrentColor = buttonColor;
  SetButtonDirection(Direction::UP);

  ExtensionMethods::Setup(buttonLabel.Get(), buttonText, TextColor::WHITE, TextFormat::ALL_CAPS);

  // Once the layout has settled.
  engine::Weak<MainButton> self(this);
  engine::Tweens::DelayedCall(this, 0.001f,
                              [self] { engine::IfAlive(self, [](MainButton& m) { m.AdjustTextLabelSize(); }); });

  if (node()) node()->SetActive(true);
}

bool MainButton::IsInteractable() const {
  ButtonClickBehaviour* b = clickBehaviour.Get();
  return b && b->isInteractable();
}

// Enabling also returns to the preset given to Setup, dropping one set by UpdateButtonColor.
// Disabling leaves the look as it is.
void MainButton::IsInteractable(bool value) {
  if (ButtonClickBehaviour* b = clickBehaviour.Get()) b->isInteractable(value);
  if (value) ColorButtonInteractivity(true);
}

void MainButton::ColorButtonInteractivity(bool toggle) {
  if (!toggle) return;
  buttonCurrentColor = buttonStartColor;
  SetButtonDirection(Direction::UP);
}

// IsToggled guards just the pointer handlers. SetButtonDirection itself ignores it, which is why
// the look can be set directly here.
void MainButton::SetToggledState(bool isToggled) {
  IsToggled = isToggled;
  ToggleHighlight(false);
  SetButtonDirection(isToggled ? Direction::DOWN : Direction::UP);
}

void MainButton::ToggleHighlight(bool toggle) { Show(highlightObject.Get(), toggle); }

// The start colour is left alone, so a later IsInteractable(true) undoes this change.
void MainButton::UpdateButtonColor(MainButtonColorPreset buttonColor) {
  buttonCurrentColor = buttonColor;
  SetButtonDirection(Direction::UP);
}

void MainButton::UpdateLabel(const std::string& text) {
  ExtensionMethods::Setup(buttonLabel.Get(), text, TextColor::WHITE, TextFormat::ALL_CAPS);
}

void MainButton::SetButtonDirection(int direction) {
  if (direction == 0 || direction == 1) SetButtonDirection(static_cast<Direction>(direction));
}

void MainButton::SetButtonDirection(Direction direction) {
  const bool down = direction == Direction::DOWN;
  // The sprite needs both image and config, but the scale does not: without a config the holder
  // still shrinks. In a button from Create the background image sits on the root, so it keeps its
  // size while label, spikes and icon go to 90%.
  if (engine::Image* img = imageButton.Get(); img && config)
    img->SetSprite(down ? config->GetSpriteDown(buttonCurrentColor) : config->GetSpriteUp(buttonCurrentColor));
  if (engine::Node* holder = buttonDownScaleHolder.Get())
    holder->SetLocalScale(down ? engine::Vector3{0.9f, 0.9f, 1} : engine::Vector3::one());
}

void MainButton::UpdateIcon() {
  engine::RectTransform* holder = iconHolderRect.Get();
  engine::RectTransform* own = rectTransform.Get();
  if (!ShowIcon() || !holder || !own) return;
  const float W = own->size().x;
  const float w = holder->size().x;
  float x = 0;
  // Offsets are measured from the middle of the button. With W = 300 and w = 40, LEFT gives 15 -
  // 150 + 20 = -115 and RIGHT gives 150 - 15 - 20 = 115.
  switch (iconAlignment) {
    case Alignment::LEFT: x = ICON_PADDING - W / 2 + w / 2; break;
    case Alignment::CENTER: x = 0; break;
    case Alignment::RIGHT: x = W / 2 - ICON_PADDING - w / 2; break;
  }
  holder->anchoredPosition.x = x;
  if (engine::Node* n = holder->node()) {
    engine::Vector3 p = n->localPosition();
    n->SetLocalPosition({p.x, p.y, 0});
    // Create fills iconRect but not iconImage, so SetIconColor has no effect on such a button
    // until this lookup has run.
    iconImage = n->GetComponentInChildren<engine::Image>(true);
  }
}

void MainButton::AdjustTextLabelSize() {
  engine::Label* label = buttonLabel.Get();
  engine::RectTransform* own = rectTransform.Get();
  if (!label || !own) return;
  // A centred icon takes the place of the text, so the label is hidden and keeps its old size.
  if (ShowIcon() && iconAlignment == Alignment::CENTER) {
    Show(label->node(), false);
    return;
  }
  auto* labelRect = label->GetComponent<engine::RectTransform>();
  if (!labelRect) return;
  engine::Node* spikes = spikesObject.Get();
  // Padding for both sides together: 40 without spikes, 64 with them. Spikes count only while they
  // are active, so Setup has to switch them before the fit runs.
  const float p = (spikes && spikes->activeSelf()) ? 2 * TEXT_PADDING_WITH_SPIKES : 2 * TEXT_PADDING_DEFAULT;
  const float W = own->size().x;
  engine::RectTransform* holder = iconHolderRect.Get();
  if (ShowIcon() && holder) {
    const float w = holder->size().x;
    // CENTER has already returned, so the other branch is RIGHT. The label moves a quarter of the
    // icon width away from the icon: w = 40 gives 10 or -10. For a 300 wide button without spikes,
    // the width below is 300 - 40 - 15 - 40 = 205.
    labelRect->anchoredPosition.x = iconAlignment == Alignment::LEFT ? w * 0.25f : -w * 0.25f;
    labelRect->sizeDelta.x = W - p - ICON_PADDING - w;
  } else {
    labelRect->sizeDelta.x = W - p;
  }
}

// The sense is inverted: true switches off both the click behaviour and the engine button behind
// it, false switches them on.
void MainButton::ToggleClickThrough(bool toggle) {
  if (ButtonClickBehaviour* b = clickBehaviour.Get()) {
    b->SetEnabled(!toggle);
    if (engine::Button* platform = b->buttonComponent.Get()) platform->SetEnabled(!toggle);
  }
}

void MainButton::SetIconColor(engine::Color color) {
  if (engine::Image* img = iconImage.Get()) img->SetColor(color);
}

MainButton* MainButton::Create(const std::string& name, engine::Node* parent, engine::Vector2 size, float iconWidth,
                               Alignment alignment) {
  using engine::Canvas;
  engine::Node* root = Canvas::CreateRectNode(name, parent, size);
  if (!root) return nullptr;
  auto* image = root->AddComponent<engine::Image>();
  auto* button = root->AddComponent<engine::Button>();
  auto* click = root->AddComponent<ButtonClickBehaviour>();
  click->buttonComponent = button;

  engine::Node* holder = Canvas::CreateRectNode("ScaleHolder", root);
  holder->GetComponent<engine::RectTransform>()->Stretch();
  engine::Node* labelNode = Canvas::CreateRectNode("Label", holder, {size.x, size.y});
  auto* label = labelNode->AddComponent<engine::Label>();
  // The label covers the whole button, and as a raycast target it would be hit in place of the
  // image on the root.
  label->SetRaycastTarget(false);
  engine::Node* spikes = Canvas::CreateRectNode("Spikes", holder, size);
  engine::Node* highlight = Canvas::CreateRectNode("Highlight", holder, size);

  // The fields are filled only after AddComponent, so Awake must not depend on them; it reads just
  // the flag and the node.
  MainButton* m = root->AddComponent<MainButton>();
  m->config = std::make_shared<MainButtonConfig>(MainButtonConfig::Default());
  m->buttonDownScaleHolder = holder;
  m->rectTransform = root->GetComponent<engine::RectTransform>();
  m->clickBehaviour = click;
  m->buttonLabel = label;
  m->imageButton = image;
  m->spikesObject = spikes;
  m->highlightObject = highlight;
  m->iconAlignment = alignment;
  // A width of zero or less leaves iconRect empty, and ShowIcon takes that to mean a button
  // without an icon.
  if (iconWidth > 0) {
    engine::Node* iconHolder = Canvas::CreateRectNode("IconHolder", holder, {iconWidth, iconWidth});
    engine::Node* icon = Canvas::CreateRectNode("Icon", iconHolder, {iconWidth, iconWidth});
    icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
    m->iconHolderRect = iconHolder->GetComponent<engine::RectTransform>();
    m->iconRect = icon->GetComponent<engine::RectTransform>();
  }
  return m;
}

}  // namespace Skarnvald
