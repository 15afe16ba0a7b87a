/*
 * Fills the captain page's hover windows from typed records and registers the window types. OnShow
 * receives a general record, casts it to the kind its window understands and writes the texts and
 * sprite into weakly held labels and images; a record of another kind leaves the window as it was.
 * OnCloned points those references at the copy's own parts, so it has to run before OnShow, or the
 * texts would land in the template.
 */
#include "frontend/captains/captain_hover_windows.h"

#include "app/configs/unit_picture_config.h"
#include "engine/content/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/model/unit.h"

namespace Skarnvald {

namespace {

// An empty text is written as well, so a label is cleared where SetSprite would keep the old
// picture.
void SetLabel(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

// An empty sprite keeps the template's plate.
void SetSprite(const engine::Weak<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.Get(); i && !sprite.empty()) i->SetSprite(sprite);
}

}  // namespace

void InfoWindowTrait_CaptainSelect::OnShow(const HoverBoxData& data) {
  const auto* d = dynamic_cast<const Trait_HoverBoxData*>(&data);
  if (!d) return;
  SetLabel(traitNameLabel, d->name);
  SetLabel(traitDescriptionLabel, d->description);
  SetSprite(traitImage, d->icon);
}

// Without the remapping the copy would still refer to the template's labels and image.
void InfoWindowTrait_CaptainSelect::OnCloned(const engine::CloneMap& map) {
  traitNameLabel = map.Remap(traitNameLabel);
  traitDescriptionLabel = map.Remap(traitDescriptionLabel);
  traitImage = map.Remap(traitImage);
}

void InfoWindowUnit_CaptainSelect::OnShow(const HoverBoxData& data) {
  const auto* d = dynamic_cast<const Unit_HoverBoxData*>(&data);
  if (!d) return;
  // Sharing ownership keeps the unit alive while the window holds it, even if the widget lets go
  // of it.
  unitInfoHolder = d->unitInfo;
  SetLabel(unitNameLabel, unitInfoHolder ? unitInfoHolder->Name : std::string());
  // Without a unit or a picture config the image keeps its current sprite.
  if (unitInfoHolder && d->pictures) SetSprite(unitImage, d->pictures->GetUnitIllustration(unitInfoHolder->Type));
}

// unitInfoHolder needs no remapping: it is model data, not a part of the template.
void InfoWindowUnit_CaptainSelect::OnCloned(const engine::CloneMap& map) {
  unitNameLabel = map.Remap(unitNameLabel);
  unitImage = map.Remap(unitImage);
}

void InfoWindowPoolObject_CaptainSelect::OnShow(const HoverBoxData& data) {
  const auto* d = dynamic_cast<const Faction_HoverBoxData*>(&data);
  if (!d) return;
  SetLabel(factionNameLabel, d->name);
  SetLabel(factionDescriptionLabel, d->description);
  SetSprite(factionImage, d->icon);
}

void InfoWindowPoolObject_CaptainSelect::OnCloned(const engine::CloneMap& map) {
  factionNameLabel = map.Remap(factionNameLabel);
  factionDescriptionLabel = map.Remap(factionDescriptionLabel);
  factionImage = map.Remap(factionImage);
}

void RegisterCaptainHoverWindows() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<InfoWindowTrait_CaptainSelect>("InfoWindowTrait_CaptainSelect")
      .Field("traitNameLabel", &InfoWindowTrait_CaptainSelect::traitNameLabel)
      .Field("traitDescriptionLabel", &InfoWindowTrait_CaptainSelect::traitDescriptionLabel)
      .Field("traitImage", &InfoWindowTrait_CaptainSelect::traitImage);
  r.Register<InfoWindowUnit_CaptainSelect>("InfoWindowUnit_CaptainSelect")
      .Field("unitNameLabel", &InfoWindowUnit_CaptainSelect::unitNameLabel)
      .Field("unitImage", &InfoWindowUnit_CaptainSelect::unitImage);
  r.Register<InfoWindowPoolObject_CaptainSelect>("InfoWindowPoolObject_CaptainSelect")
      .Field("factionNameLabel", &InfoWindowPoolObject_CaptainSelect::factionNameLabel)
      .Field("factionDescriptionLabel", &InfoWindowPoolObject_CaptainSelect::factionDescriptionLabel)
      .Field("factionImage", &InfoWindowPoolObject_CaptainSelect::factionImage);
}

}  // namespace Skarnvald
