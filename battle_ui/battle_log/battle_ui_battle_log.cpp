/*
 * Turns a stream of damage records into a ranked list of rows. UpdateData looks for the row with
 * the unit's BattleID or instantiates one, then SortAndRescale puts list and nodes in order and
 * gives each row the scale of the new leader. Rows is the filter the other methods go through to
 * reach live rows, and Clear destroys the rows together with the list.
 */
#include "battle_ui/battle_log/battle_ui_battle_log.h"

#include <algorithm>

#include "app/startup/manager_wiring.h"
#include "battle_ui/battle_log/battle_log_object.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/model/unit.h"

namespace Skarnvald {

void BattleUI_BattleLog::Awake() {
  BattleUIModule::Awake();
  ManagerWiring::FillUnitPictures(Pictures);
  node()->SetActive(false);
}

void BattleUI_BattleLog::Setup(BattleUI_Page*) { node()->SetActive(true); }

void BattleUI_BattleLog::Toggle() { node()->SetActive(!node()->activeSelf()); }

std::vector<BattleLogObject*> BattleUI_BattleLog::Rows() const {
  std::vector<BattleLogObject*> rows;
  // A weak reference can still resolve while destruction is pending. ResetDamageNumbers destroys
  // the node, not the component, so both are asked.
  for (const auto& row : instantiatedLogObjects)
    if (BattleLogObject* r = row.Get(); r && !r->IsDestroying() && !r->node()->IsDestroying()) rows.push_back(r);
  return rows;
}

void BattleUI_BattleLog::UpdateData(const Data& data) {
  if (!data.Unit) {
    engine::Log::Error("BattleUI_BattleLog | a damage record without its unit: dropped");
    return;
  }
  bool found = false;
  for (BattleLogObject* row : Rows())
    if (row->battleID == data.Unit->BattleID) {
      row->UpdateData(data);
      found = true;
    }
  if (!found) {
    engine::Node* parent = listHolder.Get() ? listHolder.Get() : node();
    engine::Node* made = logObjectTemplate ? logObjectTemplate.Instantiate(parent) : nullptr;
    BattleLogObject* row = made ? made->GetComponent<BattleLogObject>() : nullptr;
    if (!row) {
      engine::Log::Error("BattleUI_BattleLog | no row template with a BattleLogObject: the record is not shown");
      // A clone without the component would otherwise stay under the holder as a child that no
      // list knows.
      if (made) engine::Destroy(made);
      return;
    }
    row->SetLogData(data, &Pictures);
    // Appended last, so the stable sort places a newcomer behind older rows with the same total.
    instantiatedLogObjects.emplace_back(row);
  }
  SortAndRescale();
}

void BattleUI_BattleLog::SortAndRescale() {
  std::vector<BattleLogObject*> rows = Rows();
  std::stable_sort(rows.begin(), rows.end(), [](const BattleLogObject* a, const BattleLogObject* b) {
    return a->totalDamageDealt > b->totalDamageDealt;
  });
  // Rebuilding from the live rows also drops entries whose row is gone.
  instantiatedLogObjects.assign(rows.begin(), rows.end());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->node()->SetSiblingIndex(int(i));
  if (rows.empty()) return;
  // No damage yet on the top row: every bar is empty rather than infinitely long.
  const float top = rows.front()->totalDamageDealt;
  // Length per point of damage: a bar area of 200 and a top total of 40 give 5, so 30 normal
  // damage elsewhere draws a bar of 150.
  const float modifier = top > 0 ? rows.front()->BarAreaWidth() / top : 0.0f;
  for (BattleLogObject* row : rows) {
    row->scaleAmountModifier = modifier;
    row->ScaleIndicators();
  }
}

void BattleUI_BattleLog::Clear() {
  for (BattleLogObject* row : Rows()) row->ResetDamageNumbers();
  // The list goes with its rows: a record in the next moment finds no destroyed row.
  instantiatedLogObjects.clear();
  engine::Tweens::Cancel(clearListTweenID);
  clearListTweenID = 0;
}

void BattleUI_BattleLog::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_BattleLog>("BattleUI_BattleLog")
      .Field("listHolder", &BattleUI_BattleLog::listHolder)
      .Field("logObjectTemplate", &BattleUI_BattleLog::logObjectTemplate);
}

}  // namespace Skarnvald
