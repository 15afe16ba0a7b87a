#pragma once
// The sandbox's plain unit picker: one button per catalogue unit (catalogue order) over a
// dimmed panel; a press reports the unit's address and closes the list. Units without a
// model address are left out (the board could not show them). Hidden until opened.
#include <vector>

#include "battle_ui/debug_mode/i_debug_unit_picker.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;

class DebugUnitPickerList : public engine::Cloneable<DebugUnitPickerList>, public IDebugUnitPicker {
 public:
  static constexpr float BUTTON_WIDTH = 230;
  static constexpr float BUTTON_HEIGHT = 48;
  static constexpr float GAP = 8;

  engine::Weak<engine::Node> listHolder;  // the buttons' parent, its width sets the columns
  engine::Weak<ButtonClickBehaviour> closeButton;
  std::vector<engine::Weak<MainButton>> unitButtons;

  void Open(const ArmyManager::UnitMap& units, Faction::Type order, Faction::Type chaos,
            DebugUnitPickerCallbacks callbacks) override;
  void Close();
  bool IsOpen() const;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  void ClearButtons();
};

}  // namespace Skarnvald
