/*
 * Fills and empties one bench slot. Init links the slot to its bench; without that link Setup
 * skips placing the board unit and a sell click does nothing. Setup stores the unit and a weak
 * handle to its board unit, then builds picture, stars, icons and sell button from them, and Clear
 * takes the same pieces down again. unit_ alone decides whether the slot is occupied.
 */
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/layout_once.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "text/translated_term.h"

namespace Skarnvald {

void BattleUI_BenchUnitHolder::Awake() { ToggleLevelIndicator(false); }

void BattleUI_BenchUnitHolder::Init(BattleUI_Page*, BattleUI_Bench* bench, int benchIndex) {
  bench_ = engine::Weak<BattleUI_Bench>(bench);
  Index = benchIndex;
  if (ButtonClickBehaviour* b = sellButton.Get()) {
    // The click handler keeps a weak handle, so a click that outlives the slot does nothing.
    // Occupancy and Index are read at the click, not when Init runs.
    engine::Weak<BattleUI_BenchUnitHolder> self(this);
    b->OnButtonClick = [self] {
      if (BattleUI_BenchUnitHolder* slot = self.Get(); slot && slot->IsOccupied())
        if (BattleUI_Bench* bench = slot->Bench()) bench->SellUnit(slot->Index);
    };
    b->node()->SetActive(IsOccupied());
    // An empty translation leaves the template's own text on the label.
    if (engine::Label* l = b->node()->GetComponentInChildren<engine::Label>(true);
        l && !TranslatedTerm::Battle::Sell().empty())
      l->SetText(TranslatedTerm::Battle::Sell());
  }
}

BoardUnit* BattleUI_BenchUnitHolder::CurrentBoardUnit() const { return boardUnit_.Get(); }

void BattleUI_BenchUnitHolder::Setup(const SlotEntry& entry) {
  // Icons of the former unit go back first, so a Setup over an occupied slot does not mix two
  // units' synergies.
  ClearSynergyObjects();
  // Stored before ToggleLevelIndicator and the synergy setup, which both read the unit. A null
  // unit leaves the slot unoccupied, with synergies and sell button hidden.
  unit_ = entry.unit;
  boardUnit_ = engine::Weak<BoardUnit>(AsBoardUnit(entry.boardUnit));
  // The unit stands on its holder before the bench camera, off the battlefield.
  if (BattleUI_Bench* bench = Bench(); bench && boardUnit_)
    if (BattleRenderTextureCapturer* capturer = bench->Capturer())
      capturer->PlaceUnit(boardUnit_.Get(), BattleRenderTextureCapturer::CameraType::BENCH, Index);
  if (UnitSlotPicture* p = picture.Get()) p->Show(unit_);
  ToggleLevelIndicator(true);
  if (unit_) synergies_.Setup(*unit_, synergyHolder.Get());
  if (engine::Node* s = synergyHolder.Get()) s->SetActive(static_cast<bool>(unit_));
  if (ButtonClickBehaviour* b = sellButton.Get()) b->node()->SetActive(static_cast<bool>(unit_));
  // Runs last, when the icons are in place and their holder has its final active state.
  LayOutSynergies();
}

void BattleUI_BenchUnitHolder::AddSynergy(Synergy::SynergyType type) { synergies_.Add(type, synergyHolder.Get()); }

void BattleUI_BenchUnitHolder::ClearSynergyObjects() { synergies_.Clear(); }

void BattleUI_BenchUnitHolder::LayOutSynergies() { LayOutOnceOrWhenShown(*this, synergyLayoutGroup); }

void BattleUI_BenchUnitHolder::OnDestroy() { ClearSynergyObjects(); }

void BattleUI_BenchUnitHolder::Clear() {
  ToggleLevelIndicator(false);
  unit_.reset();
  boardUnit_ = {};
  if (UnitSlotPicture* p = picture.Get()) p->Show(nullptr);
  ClearSynergyObjects();
  if (engine::Node* s = synergyHolder.Get()) s->SetActive(false);
  if (ButtonClickBehaviour* b = sellButton.Get()) b->node()->SetActive(false);
}

void BattleUI_BenchUnitHolder::ToggleLevelIndicator(bool toggle) {
  if (engine::Node* holder = starHolder.Get()) holder->SetActive(toggle);
  if (!toggle || !unit_) return;
  // Turns on one star node and turns off the others: level 3 shows element 2. A level outside 1 to
  // the array size shows none.
  for (std::size_t i = 0; i < starArray.size(); ++i)
    if (engine::Node* star = starArray[i].Get()) star->SetActive(int(i) == unit_->Level() - 1);
}

void BattleUI_BenchUnitHolder::SetPlatformAlpha(engine::CanvasGroup* platform, float alpha, float seconds) {
  // The old fade is cancelled before the null check, so a call without a platform still stops it.
  // Otherwise two fades could drive the alpha at once.
  engine::Tweens::Cancel(tweenAlphaID);
  tweenAlphaID = 0;
  if (!platform) return;
  if (seconds <= 0)
    platform->SetAlpha(alpha);
  else
    tweenAlphaID = engine::Tweens::Alpha(platform, alpha, seconds).id();
}

void BattleUI_BenchUnitHolder::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_BenchUnitHolder>("BattleUI_BenchUnitHolder")
      .Field("starHolder", &BattleUI_BenchUnitHolder::starHolder)
      .Field("starArray", &BattleUI_BenchUnitHolder::starArray)
      .Field("synergyHolder", &BattleUI_BenchUnitHolder::synergyHolder)
      .Field("synergyLayoutGroup", &BattleUI_BenchUnitHolder::synergyLayoutGroup)
      .Field("picture", &BattleUI_BenchUnitHolder::picture)
      .Field("sellButton", &BattleUI_BenchUnitHolder::sellButton)
      .Field("focusEffect", &BattleUI_BenchUnitHolder::focusEffect);
}

}  // namespace Skarnvald
