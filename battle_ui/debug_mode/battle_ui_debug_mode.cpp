/*
 * Wires the sandbox buttons and function keys to the battle engine, the unit picker and the
 * battlefield. Awake hides the node and registers the keys; Init shows it and SetupDebugGUI
 * attaches the buttons and the two event subscriptions. The engine's playback event turns Start
 * into Reset, and the reset click turns it back. Callbacks that need the HUD hold it weakly, and
 * managers are looked up when a callback runs, so either may be gone by then.
 */
#include "battle_ui/debug_mode/battle_ui_debug_mode.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/main_button.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/debug_mode/debug_unit_picker_list.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/input/input_devices.h"
#include "engine/ui/canvas_group.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {

// Awake makes one input action for each entry. A new key needs an entry here and a branch in
// OnFunctionKey.
constexpr const char* kKeys[] = {BattleUI_DebugMode::KEY_TOGGLE_UI, BattleUI_DebugMode::KEY_NEXT_CAPTAIN_A,
                                 BattleUI_DebugMode::KEY_NEXT_CAPTAIN_B};

}  // namespace

BattleUI_DebugMode::BattleUI_DebugMode() = default;
BattleUI_DebugMode::~BattleUI_DebugMode() = default;

// A copy takes the settings and the selections but starts with empty page callbacks, no key map,
// no subscriptions and a null unitPicker. Its own Awake and SetupDebugGUI make the map and the
// subscriptions. The copied handles still name the source's widgets until OnCloned remaps them.
BattleUI_DebugMode::BattleUI_DebugMode(const BattleUI_DebugMode& other)
    : engine::Cloneable<BattleUI_DebugMode, BattleUIModule>(other),
      OnBattleReset(),
      OnToggleUI(),
      buttonDebugStartPlayback(other.buttonDebugStartPlayback),
      buttonUnits(other.buttonUnits),
      buttonsDebugGameSpeed(other.buttonsDebugGameSpeed),
      canvasGroup(other.canvasGroup),
      unitPickerList(other.unitPickerList),
      currentSelectedChaos(other.currentSelectedChaos),
      currentSelectedOrder(other.currentSelectedOrder),
      debugToggledUI(other.debugToggledUI),
      currentCaptainA(other.currentCaptainA),
      currentCaptainB(other.currentCaptainB) {}

void BattleUI_DebugMode::Awake() {
  BattleUIModule::Awake();
  node()->SetActive(false);
  keys_ = std::make_unique<engine::InputActionMap>("Sandbox Keys");
  engine::Weak<BattleUI_DebugMode> self(this);
  for (const char* key : kKeys) {
    engine::InputAction& action = keys_->AddAction(key, engine::InputActionType::Button, "Button");
    // The key path serves as both action name and binding path. The handler may keep the bare
    // pointer because the paths are string constants.
    action.AddBinding(engine::InputBinding{"", key, "Keyboard&Mouse", false, false});
    keyHandles_ += action.performed.Add([self, key](const engine::InputAction::CallbackContext&) {
      if (BattleUI_DebugMode* me = self.Get()) me->OnFunctionKey(key);
    });
  }
  keys_->Enable();
  // The devices are given a raw pointer to the map, so OnDestroy has to unregister it before keys_
  // frees it.
  if (auto* devices = engine::InputDevices::Current()) devices->Register(keys_.get());
}

// Only the playback subscription ends here. SetupDebugGUI makes it again; ToggleDebugUI by itself
// does not.
void BattleUI_DebugMode::OnDisable() { playbackSubscription_.Reset(); }

void BattleUI_DebugMode::OnDestroy() {
  playbackSubscription_.Reset();
  emptyCellSubscription_.Reset();
  keyHandles_.Clear();
  // The key map is null if Awake never ran, and the input devices may already be gone at shutdown.
  if (keys_)
    if (auto* devices = engine::InputDevices::Current()) devices->Unregister(keys_.get());
  BattleUIModule::OnDestroy();
}

void BattleUI_DebugMode::Init() {
  node()->SetActive(true);
  SetupDebugGUI();
}

void BattleUI_DebugMode::ToggleDebugUI(bool toggle) { node()->SetActive(toggle); }

void BattleUI_DebugMode::SetupDebugGUI() {
  ToggleDebugUI(true);
  SetStartButton();
  engine::Weak<BattleUI_DebugMode> self(this);
  // The button changes when the engine enters playback, not when Start is clicked, so it still
  // reads Start while the fight is being requested.
  if (BattleEngine* engine = BattleManager::Engine())
    playbackSubscription_ = engine->OnState_Playback.Add([self] {
      if (BattleUI_DebugMode* me = self.Get()) me->SetupPlayButtonBehaviour();
    });
  if (MainButton* units = buttonUnits.Get())
    units->Setup("Units", MainButtonColorPreset::BLACK, [self] {
      // The bench path ignores the cell, so {0, 0} is just a filler.
      if (BattleUI_DebugMode* me = self.Get()) me->OpenUnitSelectionModal(true, {0, 0});
    });
  emptyCellSubscription_ = BattlePlacementController::OnEmptyBoardSpaceClicked.Add([self](engine::Vector2 cell) {
    BattleUI_DebugMode* me = self.Get();
    BattleEngine* engine = BattleManager::Engine();
    // The board must not change under a running fight. With no engine at all the picker still
    // opens.
    if (!me || (engine && engine->PlaybackIsRunning())) return;
    me->OpenUnitSelectionModal(false, cell);
  });
  SetupDebugGameSpeedButtons();
}

void BattleUI_DebugMode::SetStartButton() {
  MainButton* start = buttonDebugStartPlayback.Get();
  if (!start) return;
  start->Setup("Start", MainButtonColorPreset::GOLDEN, [] {
    if (BattleEngine* engine = BattleManager::Engine()) engine->LocalPlayBattle();
  });
}

void BattleUI_DebugMode::SetupPlayButtonBehaviour() {
  MainButton* start = buttonDebugStartPlayback.Get();
  if (!start) return;
  engine::Weak<BattleUI_DebugMode> self(this);
  start->Setup("Reset", MainButtonColorPreset::RED, [self] {
    if (BattleEngine* engine = BattleManager::Engine()) engine->LocalResetBattle();
    // The HUD is looked up after the engine's reset, so nothing of it is touched if it has gone by
    // then. SetStartButton comes last because it gives this same button a new click action.
    BattleUI_DebugMode* me = self.Get();
    if (!me) return;
    if (me->OnBattleReset) me->OnBattleReset();
    me->SetStartButton();
  });
}

void BattleUI_DebugMode::SetupDebugGameSpeedButtons() {
  // Starts at the speed of button 0, which is the one marked below.
  if (BattleEngine* engine = BattleManager::Engine()) engine->SetGameSpeed(1);
  engine::Weak<BattleUI_DebugMode> self(this);
  for (std::size_t i = 0; i < buttonsDebugGameSpeed.size(); ++i) {
    MainButton* button = buttonsDebugGameSpeed[i].Get();
    if (!button) {
      // A missing button keeps its place in the numbering: without button 1, button 2 still gets 1
      // + 2 * 2 = 5x.
      engine::Log::Warning("BattleUI_DebugMode | speed button " + std::to_string(i) + " is missing: skipped");
      continue;
    }
    const float speed = SpeedOfButton(i);
    button->Setup(std::to_string(static_cast<int>(speed)) + "x", MainButtonColorPreset::BLUE_GREY, [self, i, speed] {
      if (BattleEngine* engine = BattleManager::Engine()) engine->SetGameSpeed(speed);
      BattleUI_DebugMode* me = self.Get();
      if (!me) return;
      // The buttons act as a radio group: pressing index 2 marks it and unmarks 0 and 1.
      for (std::size_t j = 0; j < me->buttonsDebugGameSpeed.size(); ++j)
        if (MainButton* b = me->buttonsDebugGameSpeed[j].Get()) b->SetToggledState(j == i);
    });
    button->SetToggledState(i == 0);
  }
}

// Builds one set of callbacks and hands it to the first picker available. Each path moves the
// callbacks away, so it must return or end there and not fall through to the next picker.
void BattleUI_DebugMode::OpenUnitSelectionModal(bool placeOnBench, engine::Vector2 boardPosition) {
  ArmyManager* army = ArmyManager::Instance();
  if (!army || !army->AllUnits()) {
    engine::Log::Warning("BattleUI_DebugMode | no catalogue: nothing to pick from");
    return;
  }
  engine::Weak<BattleUI_DebugMode> self(this);
  DebugUnitPickerCallbacks callbacks;
  // The HUD remembers the last faction of each side, so the next opening starts there even if no
  // unit was picked.
  callbacks.OnChaosSelected = [self](Faction::Type f) {
    if (BattleUI_DebugMode* me = self.Get()) me->currentSelectedChaos = f;
  };
  callbacks.OnOrderSelected = [self](Faction::Type f) {
    if (BattleUI_DebugMode* me = self.Get()) me->currentSelectedOrder = f;
  };
  // Needs no HUD handle: the target is fixed when the picker opens, and the hooks are static. An
  // unset hook drops the pick.
  callbacks.OnUnitSelection = [placeOnBench, boardPosition](const std::string& address) {
    if (placeOnBench) {
      if (OnUnitAddressAddedToBench) OnUnitAddressAddedToBench(address);
    } else if (OnUnitAddressAddedToBoard) {
      OnUnitAddressAddedToBoard(address, boardPosition);
    }
  };
  if (unitPicker) {
    unitPicker->Open(*army->AllUnits(), currentSelectedOrder, currentSelectedChaos, std::move(callbacks));
    return;
  }
  // May run long after this method has returned, from the dialog's callback, so it looks up the
  // HUD, the list and the catalogue again.
  auto openList = [self](DebugUnitPickerCallbacks&& c) {
    BattleUI_DebugMode* me = self.Get();
    DebugUnitPickerList* list = me ? me->unitPickerList.Get() : nullptr;
    ArmyManager* a = ArmyManager::Instance();
    if (!list || !a || !a->AllUnits()) {
      engine::Log::Warning("BattleUI_DebugMode | no unit picker: nothing to pick from");
      return;
    }
    list->Open(*a->AllUnits(), me->currentSelectedOrder, me->currentSelectedChaos, std::move(c));
  };
  ModalManager* modals = GUIManager::Modal();
  if (!modals) {
    openList(std::move(callbacks));
    return;
  }
  // The model viewer's selector dialog, with units only; the plain list when the dialog is none.
  modals->Instantiate(
      ModalType::MODEL_VIEWER_SELECTOR, [self, openList, callbacks = std::move(callbacks)](Modal* modal) mutable {
        // The dialog arrives through a callback, by which time the HUD or the catalogue may be
        // gone; then nothing is opened.
        BattleUI_DebugMode* me = self.Get();
        ArmyManager* a = ArmyManager::Instance();
        // The cast gives null both for a null modal and for a dialog that does not implement the
        // picker interface. Both cases lead to the plain list.
        auto* picker = dynamic_cast<IDebugUnitPicker*>(modal);
        if (!me || !a || !a->AllUnits()) return;
        if (!picker) {
          engine::Log::Warning("BattleUI_DebugMode | the selector dialog picks no units: the plain list");
          openList(std::move(callbacks));
          return;
        }
        // The dialog is filled before it is shown.
        picker->Open(*a->AllUnits(), me->currentSelectedOrder, me->currentSelectedChaos, std::move(callbacks));
        modal->Show();
      });
}

void BattleUI_DebugMode::OnFunctionKey(const char* key) {
  // The key actions are enabled in Awake and stay so while the HUD is hidden, so this check is
  // what keeps them quiet outside testing mode.
  if (!GameManager::IsInTestingMode()) return;
  // A std::string makes the comparisons below compare text, not pointers.
  const std::string k = key;
  if (k == KEY_TOGGLE_UI) {
    debugToggledUI = !debugToggledUI;
    // Hides by alpha and leaves the node active. Deactivating it would run OnDisable and drop the
    // playback subscription.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(debugToggledUI ? 1.0f : 0.0f);
    if (OnToggleUI) OnToggleUI(debugToggledUI);
  } else if (k == KEY_NEXT_CAPTAIN_A) {
    NextCaptain(currentCaptainA, 0);
  } else if (k == KEY_NEXT_CAPTAIN_B) {
    NextCaptain(currentCaptainB, 1);
  }
}

// Steps the counter first and does not wrap. From NONE the first press asks for value 1; a value
// with no captain leaves the battlefield as it is, though the counter has moved on.
void BattleUI_DebugMode::NextCaptain(Captain::CaptainType& counter, int position) {
  counter = static_cast<Captain::CaptainType>(static_cast<int>(counter) + 1);
  ArmyManager* army = ArmyManager::Instance();
  std::shared_ptr<const Captain> captain = army ? army->GetCaptainFromType(counter) : nullptr;
  if (!captain) return;
  // The catalogue's captain is const and shared, so the battlefield receives a copy of its own.
  if (BattlefieldController* battlefield = CurrentBattlefieldController())
    battlefield->LocalChangeCaptain(std::make_shared<Captain>(*captain), position);
}

// Points the handles copied from the template at the matching widgets of the clone. Without this
// the clone would set up the template's buttons.
void BattleUI_DebugMode::OnCloned(const engine::CloneMap& map) {
  buttonDebugStartPlayback = map.Remap(buttonDebugStartPlayback);
  buttonUnits = map.Remap(buttonUnits);
  for (auto& b : buttonsDebugGameSpeed) b = map.Remap(b);
  canvasGroup = map.Remap(canvasGroup);
  unitPickerList = map.Remap(unitPickerList);
}

void BattleUI_DebugMode::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_DebugMode>("BattleUI_DebugMode")
      .Field("buttonDebugStartPlayback", &BattleUI_DebugMode::buttonDebugStartPlayback)
      .Field("buttonUnits", &BattleUI_DebugMode::buttonUnits)
      .Field("buttonsDebugGameSpeed", &BattleUI_DebugMode::buttonsDebugGameSpeed)
      .Field("canvasGroup", &BattleUI_DebugMode::canvasGroup)
      .Field("unitPickerList", &BattleUI_DebugMode::unitPickerList)
      .Field("currentSelectedChaos", &BattleUI_DebugMode::currentSelectedChaos)
      .Field("currentSelectedOrder", &BattleUI_DebugMode::currentSelectedOrder);
}

}  // namespace Skarnvald
