/*
 * Fills the card from the hover-box data, then places its frame against the tapped cell and the
 * screen edges. The parts that are registered as fields are the same ones remapped on cloning, so
 * a new part has to be added in both places.
 */
#include "battle_ui/postmatch/info_window_unit_postmatch.h"

#include "app/configs/unit_picture_config.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "game/model/unit.h"

namespace Skarnvald {

void InfoWindowUnit_Postmatch::OnShow(const HoverBoxData& data) {
  // Data of another type, or without a unit, leaves the card exactly as it was.
  const auto* d = dynamic_cast<const Unit_HoverBoxData*>(&data);
  if (!d || !d->unitInfo) return;
  unitInfoHolder = d->unitInfo;
  const Unit& unit = *unitInfoHolder;
  if (engine::Label* name = unitNameLabel.Get()) name->SetText(unit.Name);
  const std::string illustration = d->pictures ? d->pictures->GetUnitIllustration(unit.Type) : std::string();
  if (engine::Image* image = unitImage.Get(); image && !illustration.empty()) image->SetSprite(illustration);
  if (engine::Label* initial = unitInitialLabel.Get()) {
    initial->SetText(unit.Name.empty() ? std::string("?") : unit.Name.substr(0, 1));
    initial->node()->SetActive(illustration.empty());
  }
  engine::RectTransform* rect = frame.Get();
  const engine::Node* holder = node()->parent();
  if (!rect || !holder) return;
  const engine::UiRect screen = engine::PointerRouter::ScreenRect(*holder);
  // Y grows upwards here. With an anchor at 1000, a card 100 high and a screen top of 1080, 1000 +
  // 8 + 100 = 1108 is too high, so the card opens below.
  opensBelow = d->AnchorPoint.y + GAP + rect->sizeDelta.y > screen.max.y;
  // Centred on the cell, pushed in where a side would leave the screen.
  const float half = rect->sizeDelta.x * 0.5f;
  // With the screen's left edge at 0, an anchor at 50 and a half width of 100, the shift is 8 -
  // (50 - 100) = 58. If both sides overflow, the right edge decides, being tested last.
  float shift = 0;
  if (d->AnchorPoint.x - half < screen.min.x + GAP) shift = screen.min.x + GAP - (d->AnchorPoint.x - half);
  if (d->AnchorPoint.x + half > screen.max.x - GAP) shift = screen.max.x - GAP - (d->AnchorPoint.x + half);
  // Below the cell the card hangs from its top edge, and the offset includes the cell's height
  // because the anchor is the cell's top.
  rect->pivot = {0.5f, opensBelow ? 1.0f : 0.0f};
  rect->anchoredPosition = {shift, opensBelow ? -(d->cellHeight + GAP) : GAP};
}

void InfoWindowUnit_Postmatch::OnCloned(const engine::CloneMap& map) {
  unitNameLabel = map.Remap(unitNameLabel);
  unitImage = map.Remap(unitImage);
  unitInitialLabel = map.Remap(unitInitialLabel);
  frame = map.Remap(frame);
}

void InfoWindowUnit_Postmatch::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<InfoWindowUnit_Postmatch>("InfoWindowUnit_Postmatch")
      .Field("unitNameLabel", &InfoWindowUnit_Postmatch::unitNameLabel)
      .Field("unitImage", &InfoWindowUnit_Postmatch::unitImage)
      .Field("unitInitialLabel", &InfoWindowUnit_Postmatch::unitInitialLabel)
      .Field("frame", &InfoWindowUnit_Postmatch::frame);
}

}  // namespace Skarnvald
