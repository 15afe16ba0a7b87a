#pragma once
// The sandbox HUD of the battle page (sandbox battles only): Start fights the local boards
// through the REST API and turns into Reset while the fight plays; speed buttons set the
// playback clock; Units and a click on an empty board cell open the unit picker, whose unit
// goes to the bench or that cell. In testing mode F1 hides the HUD, F3 and F4 step through
// the captains of the two sides. Hidden on every other battle page. Main loop only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_ui/battle_ui_module.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input_action_map.h"
#include "game/model/captain.h"
#include "game/model/faction.h"

namespace engine {
class CanvasGroup;
}

namespace Skarnvald {

class IDebugUnitPicker;
class DebugUnitPickerList;
class MainButton;

class BattleUI_DebugMode : public engine::Cloneable<BattleUI_DebugMode, BattleUIModule> {
 public:
  static constexpr const char* KEY_TOGGLE_UI = "<Keyboard>/f1";
  static constexpr const char* KEY_NEXT_CAPTAIN_A = "<Keyboard>/f3";
  static constexpr const char* KEY_NEXT_CAPTAIN_B = "<Keyboard>/f4";

  // Linked to the sandbox battle's engine by the composition root.
  static inline std::function<void(const std::string& unitAddress)> OnUnitAddressAddedToBench;
  static inline std::function<void(const std::string& unitAddress, engine::Vector2 boardPosition)>
      OnUnitAddressAddedToBoard;
  // Set by the page: clear the battle log; show or hide the unit info box.
  std::function<void()> OnBattleReset;
  std::function<void(bool)> OnToggleUI;

  engine::Weak<MainButton> buttonDebugStartPlayback, buttonUnits;
  std::vector<engine::Weak<MainButton>> buttonsDebugGameSpeed;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  // The picker the HUD opens: `unitPicker` when given, else the selector dialog
  // (MODEL_VIEWER_SELECTOR), else the plain list (no dialog host, or a dialog that picks no units).
  engine::Weak<DebugUnitPickerList> unitPickerList;
  IDebugUnitPicker* unitPicker = nullptr;

  Faction::Type currentSelectedChaos = Faction::Type::GRAVHORN;
  Faction::Type currentSelectedOrder = Faction::Type::MORVESSA;
  bool debugToggledUI = true;
  Captain::CaptainType currentCaptainA = Captain::CaptainType::NONE;
  Captain::CaptainType currentCaptainB = Captain::CaptainType::NONE;

  BattleUI_DebugMode();
  ~BattleUI_DebugMode() override;
  BattleUI_DebugMode(const BattleUI_DebugMode& other);

  void Init();
  void SetupDebugGUI();
  void SetupDebugGameSpeedButtons();
  void SetupPlayButtonBehaviour();
  void OpenUnitSelectionModal(bool placeOnBench, engine::Vector2 boardPosition);
  void ToggleDebugUI(bool toggle);
  // The speed of each button, in array order.
  static float SpeedOfButton(std::size_t index) { return 1.0f + 2.0f * static_cast<float>(index); }

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetStartButton();
  void OnFunctionKey(const char* key);
  void NextCaptain(Captain::CaptainType& counter, int position);

  std::unique_ptr<engine::InputActionMap> keys_;
  engine::Subscriptions keyHandles_;
  engine::Subscription playbackSubscription_;
  engine::Subscription emptyCellSubscription_;
};

}  // namespace Skarnvald
