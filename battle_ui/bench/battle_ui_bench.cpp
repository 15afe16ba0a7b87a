/*
 * Keeps the bench slots in step with the server's units and carries out the moves the player makes
 * on them. Init comes first: it ties each slot to the page, gives it a pointer component and
 * connects its picture to the bench capture camera. After that, server updates and player moves
 * meet in PlaceOnBenchPosition, which writes the unit's location and position before it fills the
 * slot. Slots are reached by position through Slot, whose null result callers treat as nothing to
 * do. The texture request made during Init is held until the next setup or until the component is
 * destroyed.
 */
#include "battle_ui/bench/battle_ui_bench.h"

#include "app/device/quality_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/bench/battle_ui_bench_slot_pointer.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"

namespace Skarnvald {

void BattleUI_Bench::Awake() {
  BattleUIModule::Awake();
  // The image stays off until Init has gone through the texture setup and turns it on again.
  if (engine::RawImage* target = renderTarget.Get()) target->SetEnabled(false);
}

BattleUI_Page* BattleUI_Bench::ParentPage() const { return parentPage_.Get(); }

void BattleUI_Bench::Init(BattleUI_Page* parentPage) {
  node()->SetActive(true);
  parentPage_ = engine::Weak<BattleUI_Page>(parentPage);
  // An empty entry is skipped but still uses up its index, so a missing holder at 2 leaves the
  // next one at position 3.
  for (int i = 0; i < int(unitHolders.size()); ++i)
    if (BattleUI_BenchUnitHolder* slot = unitHolders[i].Get()) {
      slot->Init(parentPage, this, i);
      // An existing pointer component is reused, so running Init again rebinds it instead of
      // stacking a second handler on the slot.
      auto* pointer = slot->GetComponent<BattleUI_BenchSlotPointer>();
      if (!pointer) pointer = slot->node()->AddComponent<BattleUI_BenchSlotPointer>();
      pointer->Index = i;
      pointer->bench = engine::Weak<BattleUI_Bench>(this);
    }
  SetupRenderTexture();
  if (engine::RawImage* target = renderTarget.Get()) target->SetEnabled(true);
}

void BattleUI_Bench::SetupRenderTexture() {
  // The old request goes back first, because the assignment below would otherwise drop it without
  // telling the quality manager.
  ReleaseRenderTexture();
  BattlefieldController* battlefield = CurrentBattlefieldController();
  BattleRenderTextureCapturer* capturer = battlefield ? battlefield->renderTextureCapturer : nullptr;
  rtCapturer_ = engine::Weak<BattleRenderTextureCapturer>(capturer);
  if (!capturer) return;
  // The render target only sizes the texture; the slots show their shares of it.
  float slotAspect = 0;
  // The search stops at the first slot whose picture has a non-zero aspect, and that value serves
  // the whole strip. If slot 0 has no picture and slot 1 answers 0.8, the camera is set up with
  // 0.8; with no picture at all it gets 0.
  for (int i = 0; i < BENCH_SIZE && !slotAspect; ++i)
    if (BattleUI_BenchUnitHolder* holder = Slot(i))
      if (const UnitSlotPicture* picture = holder->picture.Get()) slotAspect = picture->Aspect();
  rtRequestInfo_ =
      capturer->SetupCamera(capturer->benchCamera, capturer->benchHolders,
                            BattleRenderTextureCapturer::BENCH_POSITIONS_SPACING, renderTarget.Get(), slotAspect);
  // The texture stays null when no request was granted or none is assigned to it. The null is
  // still passed to every slot, which puts them on their placeholder.
  const engine::RenderTexturePtr texture = rtRequestInfo_ ? rtRequestInfo_->AssignedRenderTexture : nullptr;
  for (int i = 0; i < BENCH_SIZE; ++i)
    SetSlotCapture(i, texture, capturer->RegionOf(BattleRenderTextureCapturer::CameraType::BENCH, i));
}

// The request is forgotten even when the quality manager is already gone, and a second call finds
// nothing to release. Both setup and destruction can therefore call this without checking.
void BattleUI_Bench::ReleaseRenderTexture() {
  if (!rtRequestInfo_) return;
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo_);
  rtRequestInfo_ = nullptr;
}

void BattleUI_Bench::OnDestroy() {
  BattleUIModule::OnDestroy();
  ReleaseRenderTexture();
}

// The position is checked against the bench size and the template's list, which may be shorter.
// Null also comes back when the holder itself no longer exists.
BattleUI_BenchUnitHolder* BattleUI_Bench::Slot(int pos) const {
  if (pos < 0 || pos >= BENCH_SIZE || pos >= int(unitHolders.size())) return nullptr;
  return unitHolders[pos].Get();
}

// Each position is compared on its own with the new data: no entry empties the slot, a different
// BattleID fills it again. Entries with a position outside the bench match no slot and so drop
// out.
void BattleUI_Bench::UpdateBench(const BenchData& data) {
  const std::vector<SlotEntry> entries = SlotEntries(data.Units, data.BoardUnits);
  for (int p = 0; p < BENCH_SIZE; ++p) {
    BattleUI_BenchUnitHolder* slot = Slot(p);
    if (!slot) continue;
    const SlotEntry* found = nullptr;
    for (const SlotEntry& e : entries)
      if (e.unit->BenchPosition == p) {
        found = &e;
        break;
      }
    if (!found) {
      if (slot->IsOccupied()) slot->Clear();
      continue;
    }
    // The same BattleID means the slot is left alone, so a repeated update does not replay the
    // bounce and the sound.
    if (slot->IsOccupied() && slot->CurrentUnit()->BattleID == found->unit->BattleID) continue;
    PlaceOnBenchPosition(*found, p);
  }
}

// Empty slots count as hits too, since a unit can be dropped on them; slots hidden in the
// hierarchy do not. Where two slots overlap, the lower index wins, and -1 means the point is on
// none.
int BattleUI_Bench::SlotAt(engine::Vector2 screenPoint) const {
  for (int i = 0; i < BENCH_SIZE; ++i)
    if (BattleUI_BenchUnitHolder* slot = Slot(i);
        slot && slot->node()->activeInHierarchy() &&
        engine::PointerRouter::ScreenRect(*slot->node()).Contains(screenPoint))
      return i;
  return -1;
}

// Null does not prove that the slot is empty: a unit can sit on the bench without a battlefield
// object. Ask the slot's IsOccupied for that.
BoardUnit* BattleUI_Bench::GetBoardUnitOnPosition(int pos) const {
  BattleUI_BenchUnitHolder* slot = Slot(pos);
  return slot && slot->IsOccupied() ? slot->CurrentBoardUnit() : nullptr;
}

void BattleUI_Bench::RemoveBoardUnitFromBenchPosition(int pos) {
  if (BattleUI_BenchUnitHolder* slot = Slot(pos)) slot->Clear();
}

void BattleUI_Bench::PlaceBoardUnitOnBenchPosition(BoardUnit* boardUnit, int pos) {
  if (!boardUnit || !boardUnit->UnitData()) return;
  PlaceOnBenchPosition({boardUnit->UnitData(), boardUnit}, pos);
}

void BattleUI_Bench::PlaceOnBenchPosition(const SlotEntry& entry, int pos) {
  BattleUI_BenchUnitHolder* slot = Slot(pos);
  if (!slot || !entry.unit) return;
  // The unit's data is changed only after the slot was found, and before Setup, so the slot is
  // filled from a unit that already carries its new place.
  entry.unit->CurrentPlayState = Unit::Location::BENCH;
  entry.unit->BenchPosition = pos;
  if (auto* boardUnit = AsBoardUnit(entry.boardUnit)) {
    boardUnit->ScaleUnit(entry.unit->ModelScaleUI);
    boardUnit->ScaleUnitBounce(BattleConfig::PLACE_UNIT_ON_BENCH_BOUNCE_TIME);
  }
  slot->Setup(entry);
  // The layer comes after Setup, so UI is the layer the unit is left with whatever Setup did to
  // it.
  if (auto* boardUnit = AsBoardUnit(entry.boardUnit)) boardUnit->SetLayer(BoardUnit::LayerType::UI);
  PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle::BENCH_UNIT);
}

// Nothing here clears the slot the unit leaves. A swap fills it with the other unit; a single move
// needs it cleared separately.
void BattleUI_Bench::MoveBenchPosition(BoardUnit* unit, int toPos) {
  if (!unit || !unit->UnitData()) return;
  unit->UnitData()->BenchPosition = toPos;
  PlaceBoardUnitOnBenchPosition(unit, toPos);
}

void BattleUI_Bench::SwapBenchUnits(BoardUnit* unitA, BoardUnit* unitB) {
  if (!unitA || !unitB || !unitA->UnitData() || !unitB->UnitData()) return;
  // A's position is kept because the first move overwrites it. With A on 1 and B on 4, A goes to 4
  // and B then goes to the saved 1; without the copy both would end on 4.
  const int a = unitA->UnitData()->BenchPosition;
  MoveBenchPosition(unitA, unitB->UnitData()->BenchPosition);
  MoveBenchPosition(unitB, a);
}

// The way back is the BenchPosition still stored in the unit, so it must not be changed while a
// placement is pending.
void BattleUI_Bench::CancelUnitPlacement(BoardUnit* unit) {
  if (unit && unit->UnitData()) PlaceBoardUnitOnBenchPosition(unit, unit->UnitData()->BenchPosition);
}

// Fills the slot alone: unlike PlaceOnBenchPosition it leaves play state, scale and layer as they
// are and plays no placement sound.
void BattleUI_Bench::SetupUnitHolder(BoardUnit* unit) {
  if (!unit || !unit->UnitData()) return;
  const int pos = unit->UnitData()->BenchPosition;
  if (BattleUI_BenchUnitHolder* slot = Slot(pos)) slot->Setup({unit->UnitData(), unit});
}

void BattleUI_Bench::VisualsController(BattlePlacementController* controller, BoardPlacerHighlighter::VisualStyle) {
  if (!controller) return;
  const BoardUnit* selected = controller->CurrentUnitSelected();
  const bool dragging = controller->IsUnitCurrentlyBeingPlaced();
  // A drag rules out the selection light. With the unit of slot 2 selected and dragged over slot
  // 4, slot 4 lights up and slot 2 goes dark.
  const bool selectedOnBench = controller->IsUnitCurrentlySelected() && selected && selected->UnitData() &&
                               selected->UnitData()->CurrentPlayState == Unit::Location::BENCH && !dragging;
  for (int i = 0; i < BENCH_SIZE; ++i) {
    if (selectedOnBench && i == controller->CurrentSelectedBenchUnitPosition())
      SetPlatformLit(i, true, 0.01f);
    else
      SetPlatformLit(i, dragging && i == controller->CurrentBenchPointerPosition(), 0);
  }
}

BattleUI_BenchUnitHolder* BattleUI_Bench::GetUnitHolder(const std::string& boardUnitID) const {
  for (int p = 0; p < BENCH_SIZE; ++p)
    if (BattleUI_BenchUnitHolder* slot = Slot(p);
        slot && slot->IsOccupied() && slot->CurrentUnit()->BattleID == boardUnitID)
      return slot;
  return nullptr;
}

void BattleUI_Bench::SetPlatformLit(int pos, bool lit, float seconds) {
  BattleUI_BenchUnitHolder* slot = Slot(pos);
  // Slot has already ruled out negative positions, so only the upper end is checked here; the
  // platform list may be shorter than the slot list.
  if (!slot || pos >= int(platformHolder.size())) return;
  slot->SetPlatformAlpha(platformHolder[pos].Get(), lit ? 1 : 0, lit ? seconds : 0);
}

void BattleUI_Bench::SellUnit(int pos) {
  BattleUI_BenchUnitHolder* slot = Slot(pos);
  if (!slot || !slot->IsOccupied()) return;
  BattleEngine* engine = BattleManager::Engine();
  // A unit with a battlefield object is sold through the engine. Without the object or the engine,
  // its BattleID goes straight to the connection. Neither branch clears the slot here.
  if (BoardUnit* boardUnit = slot->CurrentBoardUnit(); boardUnit && engine) {
    engine->SellUnit(boardUnit);
  } else if (BattleConnection* connection = BattleManager::BattleConnection()) {
    connection->SellUnit(slot->CurrentUnit()->BattleID);
  }
  PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle::SELL_UNIT);
}

void BattleUI_Bench::SetSlotCapture(int slot, engine::RenderTexturePtr texture, engine::RawImage::UvRect region) {
  if (BattleUI_BenchUnitHolder* holder = Slot(slot))
    if (UnitSlotPicture* picture = holder->picture.Get()) picture->SetCaptureTexture(std::move(texture), region);
}

void BattleUI_Bench::OnUIStateChanged(UIState state) {
  if (state != UIState::GAME_END) return;
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    // Both settings are needed: a group with alpha 0 is invisible but could still catch the
    // pointer.
    g->SetAlpha(0);
    g->SetBlocksRaycasts(false);
  }
}

// The strings are the names templates use for these fields, so renaming one means changing the
// templates as well.
void BattleUI_Bench::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_Bench>("BattleUI_Bench")
      .Field("canvasGroup", &BattleUI_Bench::canvasGroup)
      .Field("renderTarget", &BattleUI_Bench::renderTarget)
      .Field("unitHolders", &BattleUI_Bench::unitHolders)
      .Field("platformHolder", &BattleUI_Bench::platformHolder);
}

}  // namespace Skarnvald
