#pragma once
// The test page's list of every unit of the catalogue on a recycling scroller: one row per
// unit (number, name, faction and cost), and only the rows in view exist. It lists what the
// catalogue holds when it starts; an empty catalogue shows an empty list and says so.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_scroller.h"
#include "game/model/unit.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class CatalogueUnitList : public engine::Cloneable<CatalogueUnitList>, public engine::IRecyclingScrollerDataSource {
 public:
  // Set in the layout: the scroller, an inactive row template (labels "Number", "Name",
  // "Detail") and the count above the list.
  engine::Weak<engine::RecyclingScroller> scroller;
  engine::Weak<engine::Node> rowTemplate;
  engine::Weak<engine::Label> countLabel;
  float rowHeight = 72;

  // Reads the catalogue again and lists it.
  void Reload();
  const std::vector<std::shared_ptr<const Unit>>& Units() const { return units_; }

  int GetNumberOfCells(engine::RecyclingScroller& s) override;
  float GetCellViewSize(engine::RecyclingScroller& s, int dataIndex) override;
  engine::Node* CreateCellView(engine::RecyclingScroller& s, engine::Node* parent) override;
  void SetCellView(engine::RecyclingScroller& s, engine::Node* cell, int dataIndex) override;

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Start() override { Reload(); }

 private:
  std::vector<std::shared_ptr<const Unit>> units_;
};

}  // namespace Skarnvald
