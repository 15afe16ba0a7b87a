#pragma once
// The captain page's detail widgets: the trait icon, the starting unit and the factions of
// the alliance's unit pool. Each opens its hover window: in landscape while the pointer is
// over it, in portrait on a tap.
#include <memory>
#include <string>
#include <vector>

#include "app/configs/trait_config.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/faction.h"
#include "game/model/synergy.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToCaptains_Page;
class Unit;
struct HoverBoxData;

// The shared wiring: landscape hover or portrait tap opens the window of `show`.
class CaptainDetailWidget : public engine::Component {
 public:
  engine::Weak<HowToCaptains_Page> mainCaptainPage;

 protected:
  void Wire(ButtonClickBehaviour* button);
  virtual void ShowHoverWindow() = 0;
  bool Landscape() const;
  // Where the window's pivot goes: the widget's top edge, on the screen.
  void Anchor(HoverBoxData& data) const;
};

class CaptainTraitIcon : public engine::Cloneable<CaptainTraitIcon, CaptainDetailWidget> {
 public:
  engine::Weak<engine::Image> displayImage;
  engine::Weak<engine::Label> traitNameLabel;
  std::string traitName, descriptiveText, sprite;
  engine::Weak<ButtonClickBehaviour> clickBehaviour;

  void SetupTrait(const TraitConfig::Trait* trait, HowToCaptains_Page* page);

 protected:
  void ShowHoverWindow() override;
};

class UnitObjectCaptainSelect : public engine::Cloneable<UnitObjectCaptainSelect, CaptainDetailWidget> {
 public:
  engine::Weak<engine::Image> unitIcon;
  engine::Weak<engine::Label> unitNameLabel;
  std::shared_ptr<const Unit> unitHolder;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;

  // A null unit hides the widget: that captain brings no starting unit.
  void SetupUnit(std::shared_ptr<const Unit> unit, HowToCaptains_Page* page);

 protected:
  void ShowHoverWindow() override;
};

class UnitPoolObject_CaptainSelect : public engine::Cloneable<UnitPoolObject_CaptainSelect, CaptainDetailWidget> {
 public:
  Faction::Type factionType = Faction::Type::NONE;
  engine::Weak<engine::Image> iconImage;
  std::string factionName, factionDescription, icon;
  std::shared_ptr<const Synergy> localSynergy;
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;

  void SetupUnitPoolObject(HowToCaptains_Page* page);

 protected:
  void ShowHoverWindow() override;
};

void RegisterCaptainDetailWidgets();

}  // namespace Skarnvald
