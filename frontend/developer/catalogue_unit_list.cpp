/*
 * Takes a snapshot of the catalogue's units and serves it to the recycling scroller as its data
 * source. Reload() fills units_ first and then has the scroller reload, which calls back for the
 * count, the height, new rows and their contents, all by index into that vector. The shared
 * pointers keep the listed units alive until the next Reload(), whatever the catalogue does
 * meanwhile.
 */
#include "frontend/developer/catalogue_unit_list.h"

#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "game/helpers/localize_helper.h"
#include "online/army_manager.h"

namespace Skarnvald {

// A clone starts with references to the source's objects; they are remapped to its own copies, or
// it would fill the list it was cloned from.
void CatalogueUnitList::OnCloned(const engine::CloneMap& map) {
  scroller = map.Remap(scroller);
  rowTemplate = map.Remap(rowTemplate);
  countLabel = map.Remap(countLabel);
}

// Without a manager or a catalogue the list ends up empty but still reloads the scroller, so rows
// of an earlier catalogue do not stay.
void CatalogueUnitList::Reload() {
  units_.clear();
  if (ArmyManager* army = ArmyManager::Instance())
    if (const ArmyManager::UnitMap* all = army->AllUnits())
      for (const auto& [type, unit] : all->Entries())
        if (unit) units_.push_back(unit);
  // The template is a node of the page itself, so it is hidden to keep it from showing as an extra
  // row.
  if (engine::Node* t = rowTemplate.Get()) t->SetActive(false);
  if (engine::Label* l = countLabel.Get())
    l->SetText(units_.empty() ? std::string("The catalogue holds no units")
                              : std::to_string(units_.size()) + " units in the catalogue");
  if (engine::RecyclingScroller* s = scroller.Get()) {
    s->SetDataSource(this);
    s->ReloadData();
  }
}

int CatalogueUnitList::GetNumberOfCells(engine::RecyclingScroller&) { return static_cast<int>(units_.size()); }

float CatalogueUnitList::GetCellViewSize(engine::RecyclingScroller&, int) { return rowHeight; }

engine::Node* CatalogueUnitList::CreateCellView(engine::RecyclingScroller&, engine::Node* parent) {
  engine::Node* t = rowTemplate.Get();
  return t ? engine::Node::Instantiate(*t, parent) : nullptr;
}

// Rows are reused for other units, so all three labels are written each time. Index 0 shows as
// number 1. A unit whose faction has no name shows its cost alone, such as "3 gold", without a
// leading comma.
void CatalogueUnitList::SetCellView(engine::RecyclingScroller&, engine::Node* cell, int dataIndex) {
  if (dataIndex < 0 || dataIndex >= static_cast<int>(units_.size())) return;
  const Unit& unit = *units_[static_cast<std::size_t>(dataIndex)];
  auto set = [cell](const char* name, const std::string& text) {
    if (engine::Node* n = cell->Find(name))
      if (auto* l = n->GetComponent<engine::Label>()) l->SetText(text);
  };
  set("Number", std::to_string(dataIndex + 1));
  set("Name", unit.Name);
  // Faction synergies share the factions' numbers.
  const std::string faction =
      LocalizeHelper::GetSynergyFactionName(static_cast<Synergy::SynergyType>(static_cast<int>(unit.Faction)));
  set("Detail", (faction.empty() ? std::string() : faction + ", ") + std::to_string(unit.Cost) + " gold");
}

void CatalogueUnitList::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<CatalogueUnitList>("CatalogueUnitList")
      .Field("scroller", &CatalogueUnitList::scroller)
      .Field("rowTemplate", &CatalogueUnitList::rowTemplate)
      .Field("countLabel", &CatalogueUnitList::countLabel)
      .Field("rowHeight", &CatalogueUnitList::rowHeight);
}

}  // namespace Skarnvald
