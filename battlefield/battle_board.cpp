/*
 * Keeps three records of a unit's place in step: the tile in its own data, its node in the scene
 * tree and its entry in CurrentBoardUnits. A placement writes the data first, poses the node from
 * that data, then enters the unit in the table under a rounded tile key, so later lookups read the
 * table and not the scene. During a drag the unit hangs under the placer holder while data and
 * table stay as they were, which lets a cancelled move rebuild the pose from the data alone.
 */
#include "battlefield/battle_board.h"

#include <cmath>

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "battle/battle_config.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/battle_effect_events_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "game/model/unit.h"

namespace Skarnvald {

void BattleBoard::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleBoard>("BattleBoard")
      .Field("boardContentHolder", &BattleBoard::boardContentHolder)
      .Field("unitHolder", &BattleBoard::unitHolder)
      .Field("effectHolder", &BattleBoard::effectHolder)
      .Field("benchPositions", &BattleBoard::benchPositions)
      .Field("placerUnitHolder", &BattleBoard::placerUnitHolder);
}

void BattleBoard::OnCloned(const engine::CloneMap& map) {
  // The copied pointers still name the source's nodes, so each is exchanged for its counterpart in
  // the clone.
  boardContentHolder = map.Remap(boardContentHolder);
  unitHolder = map.Remap(unitHolder);
  effectHolder = map.Remap(effectHolder);
  placerUnitHolder = map.Remap(placerUnitHolder);
  // Taken by reference so that the vector's own elements are rewritten, not copies of them.
  for (auto*& n : benchPositions) n = map.Remap(n);
  PlacerHighlighter = map.Remap(PlacerHighlighter);
}

std::pair<int, int> BattleBoard::Key(engine::Vector2 position) {
  // Rounds to the nearest tile instead of cutting off: (2.6, 0.4) gives (3, 0), and 1.9999 still
  // finds column 2. No range is checked, so a position off the board yields a key as well.
  return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y))};
}

void BattleBoard::PlaceBenchSlots() {
  const float interval = BattleConfig::BenchPositionInterval();
  const float offset = BattleConfig::BenchPositionOffset();
  // An empty entry is skipped but keeps its index, leaving a gap in the row. With an interval of 2
  // and an offset of 1, slots 0, 1 and 2 would stand at x = 1, 3 and 5.
  for (std::size_t i = 0; i < benchPositions.size(); ++i)
    if (engine::Node* slot = benchPositions[i])
      slot->SetLocalPosition({static_cast<float>(i) * interval + offset, BattleConfig::BENCH_HOVER_POSITION_Y,
                              BattleConfig::BENCH_HOVER_POSITION_Z});
}

void BattleBoard::PlaceBoardUnit(BoardUnit* unit) {
  if (!unit || !unit->UnitData()) return;
  // Puts the unit back on the tile its data already holds; not being a manual placement, it plays
  // no drop sound or ground effect.
  PlaceBoardUnitOnBoardPosition(unit, false, unit->UnitData()->BoardPosition);
}

void BattleBoard::PlaceBoardUnitOnBoardPosition(BoardUnit* unit, bool isPlacedManually, engine::Vector2 position) {
  if (!unit || !unit->UnitData()) return;
  unit->UnitData()->CurrentPlayState = Unit::Location::BOARD;
  // Must be written before ParentAndPlaceUnit, which takes the tile from the unit's data and not
  // from an argument.
  unit->UnitData()->BoardPosition = position;
  ParentAndPlaceUnit(unit, isPlacedManually);
  AddUnitToCurrentUnits(position, unit);
}

// Poses the node from the unit's data and leaves the position table alone, so callers that change
// the tile must update the table themselves. Running it again for a unit already in place causes
// no second bounce, sound or effect.
void BattleBoard::ParentAndPlaceUnit(BoardUnit* unit, bool isPlacedManually) {
  if (!unit || !unit->UnitData()) return;
  const Unit& data = *unit->UnitData();
  engine::Node* n = unit->node();
  n->SetParent(unitHolder ? unitHolder : node(), false);
  unit->ToggleStatusBar(IsBoardShownInFocus);
  unit->ScaleUnit(data.ModelScale);
  unit->ResetRotations();
  // Rows 0 to 2 face 0 degrees and rows from 3 up face 180, so the two halves look at each other.
  unit->RotateUnit(data.BoardPosition.y < 3 ? 0.0f : 180.0f, true);
  const engine::Vector3 target = data.BoardPosition3D();
  // Compared after the parent is set, because both values are then local to the holder. The small
  // tolerance keeps float noise from counting as a move.
  if (!engine::Vector3::Approximately(n->localPosition(), target, 1e-5f)) {
    n->SetLocalPosition(target);
    unit->ScaleUnitBounce(BattleConfig::PLACE_UNIT_ON_BOARD_BOUNCE_TIME);
    if (isPlacedManually) {
      if (BankContainer* banks = AudioManager::SoundBanks())
        banks->GetBattleUISound(UIBattle_SoundBank::SoundTypeBattle::DROP_UNIT_ON_BOARD).Play();
      if (BattlefieldController* battlefield = CurrentBattlefieldController();
          battlefield && battlefield->effectEventController)
        battlefield->effectEventController->PlayEffectOutsidePlaybackOnBoardTarget(
            unit, true, AddressConfig::EffectType::GENERAL_BOARD_PLACEMENT_GROUND_QUAKE);
    }
  } else {
    // No bounce starts on this path, so the scale is set directly; a node that comes with another
    // scale would otherwise keep it.
    n->SetLocalScale(engine::Vector3::one());
  }
  n->SetLocalRotation(engine::Quaternion::identity());
  unit->SetLayer(BoardUnit::LayerType::BOARD);
}

void BattleBoard::SwapBoardUnits(BoardUnit* a, BoardUnit* b) {
  if (!a || !b || !a->UnitData() || !b->UnitData()) return;
  // Both old tiles are cleared while the data still names them; after the swap each unit's data
  // holds the other's tile. With a on (1, 0) and b on (4, 2), the table ends with b under (1, 0)
  // and a under (4, 2).
  RemoveFromCurrentUnits(a->UnitData()->BoardPosition);
  RemoveFromCurrentUnits(b->UnitData()->BoardPosition);
  std::swap(a->UnitData()->BoardPosition, b->UnitData()->BoardPosition);
  AddUnitToCurrentUnits(a->UnitData()->BoardPosition, a);
  AddUnitToCurrentUnits(b->UnitData()->BoardPosition, b);
  // Posed last, when both units' data hold their new tiles. Each counts as placed by hand, so each
  // that moves gets the sound and the effect.
  ParentAndPlaceUnit(a, true);
  ParentAndPlaceUnit(b, true);
}

void BattleBoard::AddUnitToCurrentUnits(engine::Vector2 position, BoardUnit* unit) {
  // A unit stands on one tile: an entry left from where it stood before goes, and the
  // latest placement on a tile wins.
  std::erase_if(CurrentBoardUnits, [unit](const auto& entry) { return entry.second == unit; });
  CurrentBoardUnits.insert_or_assign(Key(position), unit);
}

// Erases whichever unit is entered there; an empty tile is no error. The unit's data and node stay
// untouched.
void BattleBoard::RemoveFromCurrentUnits(engine::Vector2 position) { CurrentBoardUnits.erase(Key(position)); }

BoardUnit* BattleBoard::BoardUnitOnPosition(engine::Vector2 position) const {
  auto it = CurrentBoardUnits.find(Key(position));
  return it == CurrentBoardUnits.end() ? nullptr : it->second;
}

// Subtracts the board node's position only, applying no turn or scale. The result stays fractional
// until Key rounds it: with the board at (10, 0, 20), world (12.4, 0, 21) gives (2.4, 1), which is
// tile (2, 1).
engine::Vector2 BattleBoard::WorldToBoardPosition(engine::Vector3 world) const {
  const engine::Vector3 board = node()->position();
  return {world.x - board.x, world.z - board.z};
}

// Inverse of WorldToBoardPosition on the ground plane; the height is always the board's own.
engine::Vector3 BattleBoard::BoardPositionToWorldSpace(engine::Vector2 position) const {
  const engine::Vector3 board = node()->position();
  return {board.x + position.x, board.y, board.z + position.y};
}

engine::Node* BattleBoard::GetBenchPositionTransform(int slot) const {
  // The sign is tested before the cast, since -1 as an unsigned index would become a huge number.
  if (slot < 0 || slot >= static_cast<int>(benchPositions.size())) return nullptr;
  return benchPositions[static_cast<std::size_t>(slot)];
}

void BattleBoard::SetAsVisibleBoard(bool toggle) {
  // Stored as well as applied, because ParentAndPlaceUnit reads it for units that arrive later.
  IsBoardShownInFocus = toggle;
  for (auto& [position, unit] : CurrentBoardUnits)
    if (unit) unit->ToggleStatusBar(toggle);
}

void BattleBoard::SetBoardMirrorDirection(BoardMirrorDirection type) {
  // Recorded even when there is no holder to turn.
  BoardDirection = type;
  if (!boardContentHolder) return;
  if (type == BoardMirrorDirection::MIRRORED) {
    boardContentHolder->SetLocalEulerAngles({0, 180, 0});
  } else {
    boardContentHolder->SetRotation(engine::Quaternion::identity());
  }
}

engine::Node* BattleBoard::InstantiatePlacerHighlighter(
    const std::function<engine::Node*(engine::Node* parent)>& instantiate) {
  // The callback receives this board's node as the parent. An empty callback leaves the
  // highlighter null.
  PlacerHighlighter = instantiate ? instantiate(node()) : nullptr;
  return PlacerHighlighter;
}

void BattleBoard::MovePlacerUnitHolder(float x, float y) {
  // The board's y is depth in the scene, so it goes into z.
  if (placerUnitHolder) placerUnitHolder->SetLocalPosition({x, 0, y});
}

void BattleBoard::AlignPlacerUnitHolderToBoard() {
  if (!placerUnitHolder) return;
  // Sets the world rotation, so the holder ends up unturned even under a turned parent.
  placerUnitHolder->SetRotation(engine::Quaternion::identity());
  placerUnitHolder->SetLocalScale(engine::Vector3::one());
}

// Zeroes the local pose so that the unit sits exactly on the holder and follows it. Its table
// entry and BoardPosition remain, so its old tile still counts as occupied during the drag.
void BattleBoard::ParentBoardUnitToPlacerUnitHolder(BoardUnit* unit) {
  if (!unit || !placerUnitHolder) return;
  engine::Node* n = unit->node();
  n->SetParent(placerUnitHolder, false);
  n->SetLocalPosition(engine::Vector3::zero());
  n->SetLocalScale(engine::Vector3::one());
  n->SetLocalRotation(engine::Quaternion::identity());
}

void BattleBoard::MovePlacerUnitHolderToBenchPosition(int slot, bool moveInstantly) {
  engine::Node* target = GetBenchPositionTransform(slot);
  if (!target || !placerUnitHolder) return;
  // Local values are copied, so the places coincide only if holder and slot share the same parent
  // space. Without moveInstantly the position is left to the caller.
  if (moveInstantly) placerUnitHolder->SetLocalPosition(target->localPosition());
  placerUnitHolder->SetLocalRotation(target->localRotation());
  placerUnitHolder->SetLocalScale(engine::Vector3::one());
}

void BattleBoard::OnUnitPointerDown(BoardUnit* unit) {
  // The handler is tested too, because calling an empty std::function throws.
  if (!unit || !unit->UnitData() || !OnClickStarted) return;
  const engine::Vector2 p = unit->UnitData()->BoardPosition;
  OnClickStarted({p.x, p.y, 0});
}

}  // namespace Skarnvald
