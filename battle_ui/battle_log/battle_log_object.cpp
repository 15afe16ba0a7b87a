/*
 * Fills and scales one row of a ranked damage list. SetLogData writes what stays fixed for a unit,
 * then hands the record to UpdateData, which later hits enter directly. UpdateData adds to the
 * running totals and redraws. A bar's length is its running total times scaleAmountModifier, which
 * the log sets from the leading row before it calls ScaleIndicators again.
 */
#include "battle_ui/battle_log/battle_log_object.h"

#include <fmt/format.h>

#include "app/configs/unit_picture_config.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"
#include "game/model/unit.h"

namespace Skarnvald {

void BattleLogObject::SetLogData(const BattleLogData& data, const UnitPictureConfig* pictures) {
  const Unit* unit = data.Unit.get();
  // Without a unit the row stays as it is: battleID remains empty and the record's damage is not
  // added.
  if (!unit) return;
  if (engine::Image* icon = unitImg.Get(); icon && pictures) icon->SetSprite(pictures->GetUnitIcon(unit->Type));
  if (engine::Label* name = unitNameLabel.Get()) {
    // A unit type without a flavour name in the current language shows its catalogue name.
    name->SetText(LocalizeHelper::GetUnitFlavorNameFromID(unit->TypeID).value_or(unit->Name));
    if (engine::Node* stars = starHolder.Get()) {
      // The stars follow the width of the name just set: a name 100 wide puts them at 100 - 17 =
      // 83.
      const float x = name->preferredWidth() + STAR_HOLDER_OFFSET;
      if (auto* rect = stars->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.x = x;
      } else {
        engine::Vector3 p = stars->localPosition();
        p.x = x;
        stars->SetLocalPosition(p);
      }
    }
  }
  battleID = unit->BattleID;
  // Level 2 turns on index 1 alone; a level beyond the array leaves every group off.
  for (std::size_t i = 0; i < starArray.size(); ++i)
    if (engine::Node* group = starArray[i].Get()) group->SetActive(int(i) == unit->Level() - 1);
  UpdateData(data);
}

void BattleLogObject::UpdateData(const BattleLogData& data) {
  // The two ranges depend on the order of the enumerators in Damage::Type, so a type inserted
  // there changes which bar it feeds.
  const int type = int(data.DamageType);
  if (type >= int(Damage::Type::NONE) && type <= int(Damage::Type::PIERCING))
    normalDamageDealt += float(data.Amount);
  else if (type >= int(Damage::Type::LIGHTNING) && type <= int(Damage::Type::TOXIC))
    magicDamageDealt += float(data.Amount);
  totalDamageDealt += float(data.Amount);
  if (engine::Label* total = damageAmountLabel.Get()) total->SetText(fmt::format("{}", totalDamageDealt));
  // On a new row the modifier is still 0, so both bars have no length until the log rescales the
  // list.
  ScaleIndicators();
}

float BattleLogObject::BarAreaWidth() const {
  const engine::RectTransform* area = damageBarHolder.Get();
  return area ? area->size().x : 0.0f;
}

void BattleLogObject::SetWidth(engine::RectTransform* rect, float width) {
  if (!rect) return;
  float span = 0;
  if (engine::Node* parent = rect->node()->parent())
    if (auto* p = parent->GetComponent<engine::RectTransform>())
      span = p->size().x * (rect->anchorMax.x - rect->anchorMin.x);
  // sizeDelta is added to the span between the anchors. With a parent 200 wide and anchors at 0
  // and 0.5 the span is 100, so a width of 80 needs -20.
  rect->sizeDelta.x = width - span;
}

void BattleLogObject::ScaleIndicators() {
  auto rectOf = [](const engine::Weak<engine::Image>& image) {
    engine::Image* i = image.Get();
    return i ? i->node()->GetComponent<engine::RectTransform>() : nullptr;
  };
  SetWidth(rectOf(normalDamage), normalDamageDealt * scaleAmountModifier);
  SetWidth(rectOf(magicalDamage), magicDamageDealt * scaleAmountModifier);
}

void BattleLogObject::ResetDamageNumbers() { engine::Destroy(node()); }

void BattleLogObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleLogObject>("BattleLogObject")
      .Field("unitImg", &BattleLogObject::unitImg)
      .Field("unitNameLabel", &BattleLogObject::unitNameLabel)
      .Field("damageAmountLabel", &BattleLogObject::damageAmountLabel)
      .Field("normalDamage", &BattleLogObject::normalDamage)
      .Field("magicalDamage", &BattleLogObject::magicalDamage)
      .Field("damageBarHolder", &BattleLogObject::damageBarHolder)
      .Field("starHolder", &BattleLogObject::starHolder)
      .Field("starArray", &BattleLogObject::starArray);
}

}  // namespace Skarnvald
