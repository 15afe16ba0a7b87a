#pragma once
// The pool of reusable UI elements (synergy widgets, achievement tiles, the tutorial's
// focus highlight). Pools are made empty on first use of a type and have no bound; an
// element is either in use (active, under its user's parent) or idle (inactive, under
// poolHolder, in its type's stack). The pool never destroys elements.
#include <map>
#include <vector>

#include "app/pages/poolable_ui_object.h"
#include "app/pages/ui_pool_objects_config.h"
#include "engine/core/node.h"

namespace Skarnvald {

class GUIPoolManager : public engine::Component {
 public:
  using UIPoolObjectType = UIPoolObjectsConfig::UIPoolObjectType;
  using Pool = std::vector<engine::Weak<PoolableUIObject>>;  // a stack: the back is the top

  UIPoolObjectsConfig* config = nullptr;
  engine::Weak<engine::Node> poolHolder;
  std::map<UIPoolObjectType, Pool> PoolDic;
  bool isBeingDestroyed = false;

  // The pool that elements return to (the most recently woken one still alive).
  static GUIPoolManager* Active();

  // An element of `type` under `parent` at local position zero with local scale
  // (scale, scale, 1), active, as the element class T; null when there is none or it is
  // not a T.
  template <typename T = PoolableUIObject>
  T* GetAndParentObject(UIPoolObjectType type, engine::Node* parent, float scale = 1.0f) {
    PoolableUIObject* obj = GetObjectFromPool(type);
    if (!obj) return nullptr;
    Place(*obj, parent, scale);
    return obj->node()->GetComponent<T>();
  }
  // Pops an idle element, or makes one from the type's template.
  PoolableUIObject* GetObjectFromPool(UIPoolObjectType type);
  Pool& GetPool(UIPoolObjectType type) { return PoolDic[type]; }
  void ReturnObjectToPool(PoolableUIObject* obj);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override { isBeingDestroyed = true; }

 private:
  static void Place(PoolableUIObject& obj, engine::Node* parent, float scale);
  static inline engine::Weak<GUIPoolManager> active_;
};

}  // namespace Skarnvald
