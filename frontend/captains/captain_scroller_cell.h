#pragma once
// One captain of the captain page's list: its icon and name, its crown when it is the
// selected captain, and the data its details show. A tap focuses it.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/captain.h"
#include "game/model/unit.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToCaptains_Page;

class CaptainScrollerCell : public engine::Cloneable<CaptainScrollerCell> {
 public:
  // What a faction's captain shows: icon, starting unit and the three trait ids.
  struct FactionData {
    std::string icon;
    std::string startingUnitAddress;
    int traitID1, traitID2, traitID3;
  };
  // None for factions outside 1-13: the cell keeps what it had.
  static std::optional<FactionData> DataForFaction(Faction::Type faction, const CaptainScrollerCell& sprites);

  engine::Weak<engine::Image> captainIcon, crownIcon;
  engine::Weak<engine::Label> captainCellLabel;
  engine::Weak<ButtonClickBehaviour> button;
  // Sprite settings of the template.
  std::string vethrisa, vrasmoth, syrrene, vaelorinPrime, placeholderIcon;

  engine::Weak<HowToCaptains_Page> mainPageRef;
  bool isSelected = false;
  std::shared_ptr<const Captain> captainData;
  int ID = 0;
  Captain::CaptainType captainType = Captain::CaptainType::NONE;
  std::string unitType;
  std::string captainName, loreText;
  int traitID1 = 0, traitID2 = 0, traitID3 = 0;
  std::string grandAlliance;
  bool isActiveCaptain = false;
  std::shared_ptr<const Unit> startingUnit;

  void SetupData(std::shared_ptr<const Captain> captain, HowToCaptains_Page* page, int id);
  void OnCellClick();
  void SetIconScale(float scale);
  void ShowCrown(bool show);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
