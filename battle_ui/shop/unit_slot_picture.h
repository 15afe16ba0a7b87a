#pragma once
// The picture of one shop or bench slot. The battlefield's capture cameras film the
// slot's unit into a render texture; SetCaptureTexture is where that texture goes, and
// from then on the slot shows it. Without a texture the slot shows the unit as a
// placeholder: a card in its faction's colour with its name, so the slot stays readable.
// Main loop only.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/media/render_texture.h"
#include "engine/ui/raw_image.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class Unit;

class UnitSlotPicture : public engine::Cloneable<UnitSlotPicture> {
 public:
  // Settings of the template.
  engine::Weak<engine::RawImage> captureImage;
  engine::Weak<engine::Image> placeholder;
  engine::Weak<engine::Label> placeholderLabel;

  // Shows `unit` (none: the slot is empty).
  void Show(const std::shared_ptr<Unit>& unit);
  // The capture of this slot's holder, the part `region` of `texture`; null goes back to
  // the placeholder.
  void SetCaptureTexture(engine::RenderTexturePtr texture, engine::RawImage::UvRect region = {});
  bool ShowsCapture() const;
  // Width over height of the picture's capture image as laid out; 0 without one.
  float Aspect() const;

  // The placeholder card's colour for a faction (a fixed palette).
  static engine::Color PlaceholderColor(int faction);

  static void RegisterComponentType();

 private:
  void Refresh();
  std::shared_ptr<Unit> unit_;
  engine::RenderTexturePtr texture_;
  engine::RawImage::UvRect region_;
};

}  // namespace Skarnvald
