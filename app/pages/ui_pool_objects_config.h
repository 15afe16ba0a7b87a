#pragma once
// The templates of the pooled UI elements, one per pool type (set in the UI manager
// content by address).
#include <span>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"

namespace Skarnvald {

class PoolableUIObject;

class UIPoolObjectsConfig : public engine::Component {
 public:
  enum class UIPoolObjectType {
    SYNERGY = 0,
    SYNERGY_WITH_INDICATORS = 1,
    SYNERGY_INDICATOR_1 = 2,
    SYNERGY_INDICATOR_2 = 3,
    SYNERGY_INDICATOR_3 = 4,
    SYNERGY_INDICATOR_4 = 5,
    ACHIEVEMENT = 6,
    FOCUS_EFFECT = 7,
  };

  engine::TemplateRef synergy;
  engine::TemplateRef synergyWithIndicators;
  engine::TemplateRef synergyIndicator1;
  engine::TemplateRef synergyIndicator2;
  engine::TemplateRef synergyIndicator3;
  engine::TemplateRef synergyIndicator4;
  engine::TemplateRef achievement;
  engine::TemplateRef focusEffect;

  // The template of a type; none for other values.
  const engine::TemplateRef* GetObjectFromType(UIPoolObjectType type) const;
  // A new copy of the type's template (a scene root), as its pooled element; null when
  // the type has no template or its root carries no PoolableUIObject (logged).
  PoolableUIObject* InstantiateObject(UIPoolObjectType type) const;

  static void RegisterComponentType();
};

inline constexpr engine::EnumEntry<UIPoolObjectsConfig::UIPoolObjectType> kUIPoolObjectTypeEntries[] = {
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY_WITH_INDICATORS),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY_INDICATOR_1),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY_INDICATOR_2),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY_INDICATOR_3),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, SYNERGY_INDICATOR_4),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, ACHIEVEMENT),
    SKV_ENUM_ENTRY(UIPoolObjectsConfig::UIPoolObjectType, FOCUS_EFFECT),
};
constexpr std::span<const engine::EnumEntry<UIPoolObjectsConfig::UIPoolObjectType>> EnumEntries(
    UIPoolObjectsConfig::UIPoolObjectType) {
  return kUIPoolObjectTypeEntries;
}

}  // namespace Skarnvald
