#pragma once
// The model viewer's picker dialog (modal MODEL_VIEWER_SELECTOR): units and captains
// sorted into thirteen faction holders, one order and one chaos faction open at a time
// (a marker under each chosen faction button, its name as the column's sub-header), or a
// flat list of effect addresses. A pick reports the entry's address and closes the
// dialog. The sandbox HUD opens it too, with units only, as its unit picker.
//
// Made fresh on every opening; every Setup adds its buttons. Main loop only.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pages/modal.h"
#include "app/widgets/main_button_color_preset.h"
#include "battle_ui/debug_mode/i_debug_unit_picker.h"
#include "engine/core/object.h"
#include "game/model/faction.h"
#include "online/army_manager.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class MainButton;

class ModelViewerSelector_Modal : public engine::Cloneable<ModelViewerSelector_Modal, Modal>, public IDebugUnitPicker {
 public:
  static constexpr int ORDER_HOLDERS = 7;
  static constexpr int CHAOS_HOLDERS = 6;

  // One row of the faction table: where its entries go, its button and its sub-header.
  struct FactionRow {
    Faction::Type faction;
    bool order;
    int holder;
    std::string_view subHeader;
  };
  static const std::array<FactionRow, 13>& FactionTable();
  static const FactionRow* RowOf(Faction::Type faction);
  // The list label of an effect address: what follows its first "/".
  static std::string EffectLabel(const std::string& address);

  // Set in the layout.
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<MainButton> entryButton;
  engine::Weak<engine::Node> headerHolder, middleLineHolder, factionSelectorHolder, buttonGridHolder, effectsHolder,
      effectsLayout, orderMarker, chaosMarker;
  engine::Weak<engine::Label> orderSubHeader, chaosSubHeader;
  engine::Weak<ButtonClickBehaviour> morvessaButton, cindervolksButton, maraveshButton, brassholtsButton, zolcariButton,
      halvarenButton, ferrowynButton, gravhornButton, draggothButton, vrasmothButton, krevvinButton, vessalineButton,
      ulvexisButton;
  std::vector<engine::Weak<engine::Node>> orderHolders, chaosHolders;

  std::function<void(const std::string&)> OnUnitSelection;
  std::function<void(Faction::Type)> OnOrderSelected, OnChaosSelected;

  void Setup(const std::vector<std::string>& assetAddresses);
  void Setup(const ArmyManager::UnitMap& units, Faction::Type startOrder, Faction::Type startChaos);
  void Setup(const ArmyManager::UnitMap& units, const ArmyManager::CaptainMap* captains, Faction::Type startOrder,
             Faction::Type startChaos);

  // --- IDebugUnitPicker: the sandbox's units, then shown.
  void Open(const ArmyManager::UnitMap& units, Faction::Type order, Faction::Type chaos,
            DebugUnitPickerCallbacks callbacks) override;

  engine::Node* GetHolderFromFaction(Faction::Type faction) const;
  ButtonClickBehaviour* GetButtonFromFaction(Faction::Type faction) const;
  void SetupButtons();
  void OpenFactionTransforms(Faction::Type startOrder, Faction::Type startChaos);
  void ResetHoldersOrder();
  void ResetHoldersChaos();
  void SetSubHeader(engine::Label* label, Faction::Type faction);
  void DisableUnitHolders();
  // The entry buttons made so far, in the order they were added.
  const std::vector<engine::Weak<MainButton>>& Entries() const { return entries_; }

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  MainButton* AddEntry(engine::Node* holder, const std::string& label, MainButtonColorPreset preset,
                       const std::string& address);
  void Pick(const std::string& address);
  void SelectFaction(Faction::Type faction);
  static void MoveMarker(engine::Node* marker, ButtonClickBehaviour* button);

  std::vector<engine::Weak<MainButton>> entries_;
};

}  // namespace Skarnvald
