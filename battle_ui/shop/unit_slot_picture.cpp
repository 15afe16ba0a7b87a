/*
 * Draws a slot from two stored things, the last unit and the last texture with its region. Each
 * setter stores its argument and runs Refresh, which rewrites the image, the card and the label
 * from that state, so the setters may be called in either order. An image or label that is not
 * there is skipped.
 */
#include "battle_ui/shop/unit_slot_picture.h"

#include <array>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"
#include "game/model/unit.h"

namespace Skarnvald {

engine::Color UnitSlotPicture::PlaceholderColor(int faction) {
  static constexpr std::array<engine::Color, 8> kPalette = {{
      {0.62f, 0.24f, 0.20f},
      {0.22f, 0.45f, 0.64f},
      {0.30f, 0.55f, 0.28f},
      {0.55f, 0.36f, 0.62f},
      {0.70f, 0.52f, 0.18f},
      {0.20f, 0.56f, 0.55f},
      {0.58f, 0.30f, 0.44f},
      {0.42f, 0.44f, 0.50f},
  }};
  // Tested before the cast to an unsigned type, which would turn a negative faction into a huge
  // index.
  if (faction <= 0) return kPalette.back();
  // Wraps past the palette: faction 1 takes entry 0, 8 takes entry 7 and 9 takes entry 0 again.
  return kPalette[std::size_t(faction - 1) % kPalette.size()];
}

void UnitSlotPicture::Show(const std::shared_ptr<Unit>& unit) {
  unit_ = unit;
  Refresh();
}

void UnitSlotPicture::SetCaptureTexture(engine::RenderTexturePtr texture, engine::RawImage::UvRect region) {
  texture_ = std::move(texture);
  region_ = region;
  Refresh();
}

bool UnitSlotPicture::ShowsCapture() const {
  const engine::RawImage* image = captureImage.Get();
  return image && image->node()->activeSelf() && image->texture();
}

float UnitSlotPicture::Aspect() const {
  const engine::RawImage* image = captureImage.Get();
  const auto* rect = image ? image->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return 0;
  const engine::Vector2 size = rect->size();
  return size.x > 0 && size.y > 0 ? size.x / size.y : 0;
}

void UnitSlotPicture::Refresh() {
  // A texture that is not created yet counts as none. This is looked at only here, so a texture
  // created later shows after the next setter call.
  const bool captured = texture_ && texture_->IsCreated();
  if (engine::RawImage* image = captureImage.Get()) {
    image->SetTexture(captured ? texture_ : nullptr);
    image->SetUvRect(region_);
    image->node()->SetActive(captured && unit_);
  }
  if (engine::Image* card = placeholder.Get()) {
    card->node()->SetActive(!captured && unit_);
    if (unit_) card->SetColor(PlaceholderColor(int(unit_->Faction)));
  }
  if (engine::Label* name = placeholderLabel.Get()) {
    std::string text;
    // The unit's own name stands in where there is no localized one; an empty slot clears the
    // label.
    if (unit_) text = LocalizeHelper::GetUnitNameFromID(unit_->TypeID).value_or(unit_->Name);
    name->SetText(text);
  }
}

void UnitSlotPicture::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitSlotPicture>("UnitSlotPicture")
      .Field("captureImage", &UnitSlotPicture::captureImage)
      .Field("placeholder", &UnitSlotPicture::placeholder)
      .Field("placeholderLabel", &UnitSlotPicture::placeholderLabel);
}

}  // namespace Skarnvald
