/*
 * Keeps one slot per build index and moves it through loading, loaded and unloading.
 * LoadSceneAsync starts an instantiation whose completion callback marks the slot loaded and
 * raises sceneLoaded. UnloadSceneAsync only asks for destruction; Pump, called by the world's
 * network pump, later sees that the tree is gone, frees the slot for another load and raises
 * sceneUnloaded. A scene must be registered before it can be loaded.
 */
#include "engine/content/scene_manager.h"

#include "engine/core/log.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
  pumpHook_ = world_.AddNetworkPump([this] { Pump(); });
}

SceneManager::~SceneManager() {
  // The hook calls Pump on this object, so it goes before the slots are taken apart.
  pumpHook_.Reset();
  for (auto& s : slots_) s.load.Release();
}

SceneManager::Slot* SceneManager::Find(int buildIndex) {
  for (auto& s : slots_)
    if (s.scene.buildIndex == buildIndex) return &s;
  return nullptr;
}

const SceneManager::Slot* SceneManager::Find(int buildIndex) const {
  return const_cast<SceneManager*>(this)->Find(buildIndex);
}

void SceneManager::RegisterScene(int buildIndex, std::string name, std::string address) {
  Slot* s = Find(buildIndex);
  if (s && (s->loading || s->scene.isLoaded)) {
    Log::Error("Scene " + std::to_string(buildIndex) + " cannot be registered again while it is loaded");
    return;
  }
  if (!s) {
    slots_.emplace_back();
    s = &slots_.back();
  }
  // Replaces the whole scene record but keeps the slot, so an index never has two slots and Find
  // can stop at the first match.
  s->scene = Scene{buildIndex, std::move(name), std::move(address), {}, false};
}

bool SceneManager::LoadSceneAsync(int buildIndex) {
  Slot* s = Find(buildIndex);
  if (!s) {
    Log::Error("Scene " + std::to_string(buildIndex) + " is not in the scene list");
    return false;
  }
  if (s->loading || s->scene.isLoaded) {
    Log::Warning("Scene " + std::to_string(buildIndex) + " is already loaded or loading");
    return false;
  }
  // Set before the callback is attached, so the callback can clear it whenever it runs.
  s->loading = true;
  s->load = ContentStore::Of(world_).InstantiateAsync(s->scene.address);
  const int index = buildIndex;
  s->load.Completed([this, index](const InstanceHandle& h) {
    // Looked up again by index because registering another scene can grow slots_ and move the
    // slots, leaving s dangling.
    Slot* slot = Find(index);
    if (!slot) return;
    slot->loading = false;
    Node* root = h.Result();
    if (!h.Succeeded() || !root) {
      Log::Error("Scene " + std::to_string(index) + " (" + slot->scene.name + ") failed to load: " + h.error());
      slot->load.Release();
      return;
    }
    slot->scene.root = Weak<Node>(root);
    slot->scene.isLoaded = true;
    const Scene copy = slot->scene;  // handlers may load or unload scenes
    sceneLoaded.Invoke(copy);
  });
  return true;
}

bool SceneManager::UnloadSceneAsync(int buildIndex) {
  Slot* s = Find(buildIndex);
  if (!s || !s->scene.isLoaded || s->unloading) return false;
  s->unloading = true;
  // isLoaded stays true until Pump finishes the unload, so until then the index can be neither
  // registered nor loaded again.
  s->unloadFrame = world_.frameCount();
  // Destroys the scene's tree at the end of this frame.
  s->load.Release();
  if (Node* root = s->scene.root.Get()) Destroy(root);
  return true;
}

bool SceneManager::IsLoaded(int buildIndex) const {
  const Slot* s = Find(buildIndex);
  return s && s->scene.isLoaded && !s->unloading;
}

bool SceneManager::IsLoading(int buildIndex) const {
  const Slot* s = Find(buildIndex);
  return s && s->loading;
}

const Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  const Slot* s = Find(buildIndex);
  // The pointer is into slots_, so registering a new index may invalidate it.
  return s ? &s->scene : nullptr;
}

int SceneManager::loadedSceneCount() const {
  int n = 0;
  for (const auto& s : slots_) n += s.scene.isLoaded && !s.unloading;
  return n;
}

void SceneManager::Pump() {
  std::vector<Scene> unloaded;
  for (auto& s : slots_) {
    // A request made in frame 10 is passed over while the count is still 10, and is finished from
    // frame 11 on, once the root is dead.
    if (!s.unloading || s.unloadFrame >= world_.frameCount() || s.scene.root.IsAlive()) continue;
    s.unloading = false;
    s.scene.isLoaded = false;
    s.scene.root.Reset();
    unloaded.push_back(s.scene);
  }
  // Raised from copies after the loop, since a handler may register a scene and so reallocate
  // slots_.
  for (const Scene& scene : unloaded) sceneUnloaded.Invoke(scene);
}

}  // namespace engine
