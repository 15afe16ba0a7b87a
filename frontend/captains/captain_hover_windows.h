#pragma once
// The captain page's three hover windows (trait, starting unit, faction of the unit
// pool) and the records they are filled from. The hover-box manager clones them from
// their templates, so their parts follow into the copy.
#include <memory>
#include <string>

#include "app/widgets/hover_box.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class Unit;
class UnitPictureConfig;

struct Trait_HoverBoxData : HoverBoxData {
  std::string name, description, icon;
};

struct Unit_HoverBoxData : HoverBoxData {
  std::shared_ptr<const Unit> unitInfo;
  const UnitPictureConfig* pictures = nullptr;
};

struct Faction_HoverBoxData : HoverBoxData {
  std::string name, description, icon;
};

class InfoWindowTrait_CaptainSelect : public engine::Cloneable<InfoWindowTrait_CaptainSelect, HoverBox> {
 public:
  engine::Weak<engine::Label> traitNameLabel, traitDescriptionLabel;
  engine::Weak<engine::Image> traitImage;
  void OnShow(const HoverBoxData& data) override;
  void OnCloned(const engine::CloneMap& map) override;
};

class InfoWindowUnit_CaptainSelect : public engine::Cloneable<InfoWindowUnit_CaptainSelect, HoverBox> {
 public:
  engine::Weak<engine::Label> unitNameLabel;
  engine::Weak<engine::Image> unitImage;
  std::shared_ptr<const Unit> unitInfoHolder;
  void OnShow(const HoverBoxData& data) override;
  void OnCloned(const engine::CloneMap& map) override;
};

class InfoWindowPoolObject_CaptainSelect : public engine::Cloneable<InfoWindowPoolObject_CaptainSelect, HoverBox> {
 public:
  engine::Weak<engine::Label> factionNameLabel, factionDescriptionLabel;
  engine::Weak<engine::Image> factionImage;
  void OnShow(const HoverBoxData& data) override;
  void OnCloned(const engine::CloneMap& map) override;
};

void RegisterCaptainHoverWindows();

}  // namespace Skarnvald
