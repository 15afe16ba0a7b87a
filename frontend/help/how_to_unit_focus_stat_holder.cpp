/*
 * Writes four ready-made strings into the labels of one stat row; formatting and the choice of
 * stat lie with the caller, HowTo_UnitFocusOverlay::SetStats.
 */
#include "frontend/help/how_to_unit_focus_stat_holder.h"

#include "engine/content/component_registry.h"
#include "engine/ui/label.h"

namespace Skarnvald {

// The stat's name comes last, after the values for levels 1, 2 and 3, and all four are strings, so
// a mixed-up order still compiles.
void HowToUnitFocusStatHolder::Setup(const std::string& label1info, const std::string& label2info,
                                     const std::string& label3info, const std::string& statNameInfo) {
  if (engine::Label* l = label1.Get()) l->SetText(label1info);
  if (engine::Label* l = label2.Get()) l->SetText(label2info);
  if (engine::Label* l = label3.Get()) l->SetText(label3info);
  if (engine::Label* l = statNameLabel.Get()) l->SetText(statNameInfo);
}

void HowToUnitFocusStatHolder::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<HowToUnitFocusStatHolder>("HowToUnitFocusStatHolder")
      .Field("label1", &HowToUnitFocusStatHolder::label1)
      .Field("label2", &HowToUnitFocusStatHolder::label2)
      .Field("label3", &HowToUnitFocusStatHolder::label3)
      .Field("statNameLabel", &HowToUnitFocusStatHolder::statNameLabel);
}

}  // namespace Skarnvald
