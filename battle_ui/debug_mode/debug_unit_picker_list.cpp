/*
 * Lays out a centred grid of buttons, one per usable unit, and passes the pressed unit's address
 * to the caller's callback. Open replaces the previous grid and activates the node; Close destroys
 * the buttons and deactivates it, so the node's own active flag is the open state. The click
 * handlers hold the list weakly.
 */
#include "battle_ui/debug_mode/debug_unit_picker_list.h"

#include <algorithm>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

void DebugUnitPickerList::Awake() { node()->SetActive(false); }

bool DebugUnitPickerList::IsOpen() const { return node()->activeSelf(); }

void DebugUnitPickerList::ClearButtons() {
  for (const auto& b : unitButtons)
    if (MainButton* button = b.Get()) engine::Destroy(button->node());
  unitButtons.clear();
}

// Neither faction is used: the units are not filtered by them, and OnUnitSelection is the only
// callback taken.
void DebugUnitPickerList::Open(const ArmyManager::UnitMap& units, Faction::Type, Faction::Type,
                               DebugUnitPickerCallbacks callbacks) {
  ClearButtons();
  engine::Node* holder = listHolder.Get() ? listHolder.Get() : node();
  float width = 1200;
  // A holder not laid out yet reads narrower than one button: the default width then.
  if (auto* rect = holder->GetComponent<engine::RectTransform>(); rect && rect->size().x >= 2 * BUTTON_WIDTH)
    width = rect->size().x;
  // The last column needs no gap after it, hence the added GAP: a width of 1200 gives 1208 / 238,
  // so 5 columns.
  const int columns = std::max(1, static_cast<int>((width + GAP) / (BUTTON_WIDTH + GAP)));
  // Centre of the first column, from the holder's middle: 5 columns span 1182, so -591 + 115 =
  // -476.
  const float left = -(columns * (BUTTON_WIDTH + GAP) - GAP) / 2 + BUTTON_WIDTH / 2;
  engine::Weak<DebugUnitPickerList> self(this);
  auto onPicked = std::make_shared<std::function<void(const std::string&)>>(std::move(callbacks.OnUnitSelection));
  int index = 0;
  for (const auto& [id, unit] : units.Entries()) {
    if (!unit || unit->ContentAddress.empty()) continue;
    MainButton* button = MainButton::Create(unit->Name, holder, {BUTTON_WIDTH, BUTTON_HEIGHT});
    if (!button) continue;
    // The index counts buttons made, so skipped units leave no holes: with 5 columns, index 7 is
    // row 1, column 2.
    const int row = index / columns, column = index % columns;
    if (auto* rect = button->node()->GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1};
      rect->anchoredPosition = {left + column * (BUTTON_WIDTH + GAP),
                                -(BUTTON_HEIGHT / 2 + row * (BUTTON_HEIGHT + GAP))};
    }
    const std::string address = unit->ContentAddress;
    button->Setup(unit->Name, MainButtonColorPreset::BLUE_GREY, [self, onPicked, address] {
      // Closing comes first, so a callback that opens the list again is not undone by it.
      if (DebugUnitPickerList* list = self.Get()) list->Close();
      if (*onPicked) (*onPicked)(address);
    });
    unitButtons.emplace_back(button);
    ++index;
  }
  if (ButtonClickBehaviour* close = closeButton.Get())
    close->OnButtonClick = [self] {
      if (DebugUnitPickerList* list = self.Get()) list->Close();
    };
  node()->SetActive(true);
}

void DebugUnitPickerList::Close() {
  ClearButtons();
  node()->SetActive(false);
}

void DebugUnitPickerList::OnCloned(const engine::CloneMap& map) {
  listHolder = map.Remap(listHolder);
  closeButton = map.Remap(closeButton);
  // Copied entries would refer to the source's buttons, so they are dropped without being
  // destroyed.
  unitButtons.clear();
}

void DebugUnitPickerList::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<DebugUnitPickerList>("DebugUnitPickerList")
      .Field("listHolder", &DebugUnitPickerList::listHolder)
      .Field("closeButton", &DebugUnitPickerList::closeButton);
}

}  // namespace Skarnvald
