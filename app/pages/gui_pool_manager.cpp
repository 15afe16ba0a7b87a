/*
 * Keeps UI elements for reuse, with a separate pool for each object type. A request takes the most
 * recently returned element that is still alive, and instantiates the configured template only
 * when the pool has none. The type is written onto a new element so that its return finds the same
 * pool again. Idle elements are inactive below the pool holder, so a reused one has to be given a
 * parent and switched on, which Place does. Elements reach the pool through a weak static
 * reference set in Awake.
 */
#include "app/pages/gui_pool_manager.h"

#include <algorithm>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/log.h"

namespace Skarnvald {

namespace {
std::string TypeName(UIPoolObjectsConfig::UIPoolObjectType type) {
  for (const auto& e : kUIPoolObjectTypeEntries)
    if (e.value == type) return std::string(e.name);
  // A value missing from the table is reported by its number, so the error text still tells which
  // type was asked for.
  return std::to_string(static_cast<int>(type));
}
}  // namespace

// --- UIPoolObjectsConfig

const engine::TemplateRef* UIPoolObjectsConfig::GetObjectFromType(UIPoolObjectType type) const {
  switch (type) {
    case UIPoolObjectType::SYNERGY: return &synergy;
    case UIPoolObjectType::SYNERGY_WITH_INDICATORS: return &synergyWithIndicators;
    case UIPoolObjectType::SYNERGY_INDICATOR_1: return &synergyIndicator1;
    case UIPoolObjectType::SYNERGY_INDICATOR_2: return &synergyIndicator2;
    case UIPoolObjectType::SYNERGY_INDICATOR_3: return &synergyIndicator3;
    case UIPoolObjectType::SYNERGY_INDICATOR_4: return &synergyIndicator4;
    case UIPoolObjectType::ACHIEVEMENT: return &achievement;
    case UIPoolObjectType::FOCUS_EFFECT: return &focusEffect;
  }
  // Reached only by a value outside the listed types. Leaving out a default case lets compilers
  // warn when a new type has no template here.
  return nullptr;
}

PoolableUIObject* UIPoolObjectsConfig::InstantiateObject(UIPoolObjectType type) const {
  const engine::TemplateRef* t = GetObjectFromType(type);
  // Covers two cases: a type without a template member, and a member the content left unset.
  if (!t || !*t) {
    engine::Log::Error("UI pool: no template for " + TypeName(type));
    return nullptr;
  }
  engine::Node* node = t->Instantiate(nullptr);
  if (!node) return nullptr;
  auto* obj = node->GetComponent<PoolableUIObject>();
  if (!obj) {
    engine::Log::Error("UI pool: the template of " + TypeName(type) + " has no PoolableUIObject at its root");
    // Nobody else knows the fresh node, so it would stay behind in the scene; the function then
    // returns the null obj.
    engine::Destroy(node);
  }
  return obj;
}

void UIPoolObjectsConfig::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UIPoolObjectsConfig>("UIPoolObjectsConfig")
      .Field("synergy", &UIPoolObjectsConfig::synergy)
      .Field("synergyWithIndicators", &UIPoolObjectsConfig::synergyWithIndicators)
      .Field("synergyIndicator1", &UIPoolObjectsConfig::synergyIndicator1)
      .Field("synergyIndicator2", &UIPoolObjectsConfig::synergyIndicator2)
      .Field("synergyIndicator3", &UIPoolObjectsConfig::synergyIndicator3)
      .Field("synergyIndicator4", &UIPoolObjectsConfig::synergyIndicator4)
      .Field("achievement", &UIPoolObjectsConfig::achievement)
      .Field("focusEffect", &UIPoolObjectsConfig::focusEffect);
}

// --- PoolableUIObject

void PoolableUIObject::ReturnToPool() {
  if (GUIPoolManager* pool = GUIPoolManager::Active()) {
    pool->ReturnObjectToPool(this);
  } else {
    engine::Log::Warning("UI pool: no pool to return an element to");
  }
}

void PoolableUIObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PoolableUIObject>("PoolableUIObject")
      .Field("PoolObjectType", &PoolableUIObject::PoolObjectType);
}

// --- GUIPoolManager

GUIPoolManager* GUIPoolManager::Active() { return active_.Get(); }

// If several pools wake, the last one becomes the active one.
void GUIPoolManager::Awake() { active_ = engine::Weak<GUIPoolManager>(this); }

PoolableUIObject* GUIPoolManager::GetObjectFromPool(UIPoolObjectType type) {
  Pool& pool = GetPool(type);
  // Elements someone destroyed while idle are skipped.
  while (!pool.empty()) {
    PoolableUIObject* obj = pool.back().Get();
    pool.pop_back();
    // Both the element and its node are checked, because destruction may have begun on either
    // while the weak reference still resolves.
    if (obj && !obj->IsDestroying() && obj->node() && !obj->node()->IsDestroying()) return obj;
  }
  if (!config) {
    engine::Log::Error("UI pool: no config");
    return nullptr;
  }
  PoolableUIObject* obj = config->InstantiateObject(type);
  // Overrides the type set in the template: one marked ACHIEVEMENT but requested as SYNERGY goes
  // back to the SYNERGY pool.
  if (obj) obj->PoolObjectType = type;
  return obj;
}

void GUIPoolManager::ReturnObjectToPool(PoolableUIObject* obj) {
  if (isBeingDestroyed || !obj || !obj->node()) return;
  Pool& pool = GetPool(obj->PoolObjectType);
  // A second return would hand the same element to two users.
  if (std::any_of(pool.begin(), pool.end(), [obj](const auto& w) { return w.Get() == obj; })) {
    engine::Log::Warning("UI pool: element returned twice; ignored");
    return;
  }
  // The pool does not own its elements, and an entry may go dead while it waits here, which
  // GetObjectFromPool allows for.
  pool.emplace_back(obj);
  obj->node()->SetActive(false);
  obj->node()->SetParent(poolHolder.Get(), false);
}

void GUIPoolManager::Place(PoolableUIObject& obj, engine::Node* parent, float scale) {
  engine::Node* node = obj.node();
  node->SetParent(parent, false);
  // A reused element still carries the position and scale of its last user, so both are set anew.
  node->SetLocalPosition(engine::Vector3::zero());
  node->SetLocalScale({scale, scale, 1});
  // Switched on last, so that anything reacting to activation already sees the final parent,
  // position and scale.
  node->SetActive(true);
}

void GUIPoolManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<GUIPoolManager>("GUIPoolManager")
      .Field("config", &GUIPoolManager::config)
      .Field("poolHolder", &GUIPoolManager::poolHolder);
}

}  // namespace Skarnvald
