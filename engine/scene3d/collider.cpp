/*
 * Keeps enabled colliders in a per-world registry and casts rays against it, with hits sorted
 * nearest first. Raycast takes the front of RaycastAll's list.
 */
#include "engine/scene3d/collider.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

int Collider::layer() const { return node() ? node()->layer() : 0; }

void Collider::OnEnable() { node()->world()->Service<ColliderRegistry>().colliders.push_back(this); }

// The registry holds plain pointers, so a disabled collider must be removed.
void Collider::OnDisable() { std::erase(node()->world()->Service<ColliderRegistry>().colliders, this); }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  World* w = World::Current();
  if (!w) return hits;
  for (Collider* c : w->Service<ColliderRegistry>().colliders) {
    const int l = c->layer();
    // The range check comes first because shifting by a negative or too large count is undefined.
    // Layer 3 tests bit value 8.
    if (l < 0 || l >= 32 || (layerMask & (1 << l)) == 0) continue;
    RaycastHit h;
    if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine
