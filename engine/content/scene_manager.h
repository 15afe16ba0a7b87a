#pragma once
// Scenes loaded on top of what is already there: a scene is a content template, listed
// under a build index, instantiated as a root of the world. Loading and unloading are
// asynchronous; the loaded notification comes when the scene's tree exists (after its
// components woke), the unloaded one on the frame after its tree was destroyed.
//
//   auto& scenes = engine::SceneManager::Of(world);
//   scenes.RegisterScene(1, "Battle", "Scenes/Battle");
//   scenes.sceneLoaded.Add([](const engine::Scene& s) { ... });
//   scenes.LoadSceneAsync(1);
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/content_store.h"
#include "engine/core/event.h"
#include "engine/core/world.h"

namespace engine {

struct Scene {
  int buildIndex = -1;
  std::string name;
  std::string address;
  Weak<Node> root;  // while loaded
  bool isLoaded = false;
};

class SceneManager : public WorldService {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  static SceneManager& Of(World& world) { return world.Service<SceneManager>(); }

  Event<const Scene&> sceneLoaded;
  Event<const Scene&> sceneUnloaded;

  // The build's scene list. Registering an index again replaces it (when not loaded).
  void RegisterScene(int buildIndex, std::string name, std::string address);

  // Starts loading; false (logged) for an unknown index or a scene already loaded or
  // loading. A scene that fails to load is logged and raises nothing.
  bool LoadSceneAsync(int buildIndex);
  // Starts unloading a loaded scene; false when it is not loaded (also while it is
  // still loading).
  bool UnloadSceneAsync(int buildIndex);

  bool IsLoaded(int buildIndex) const;
  bool IsLoading(int buildIndex) const;
  const Scene* GetSceneByBuildIndex(int buildIndex) const;
  int loadedSceneCount() const;

 private:
  struct Slot {
    Scene scene;
    InstanceHandle load;
    bool loading = false;
    bool unloading = false;
    std::int64_t unloadFrame = 0;
  };
  Slot* Find(int buildIndex);
  const Slot* Find(int buildIndex) const;
  void Pump();

  World& world_;
  Subscription pumpHook_;
  std::vector<Slot> slots_;
};

}  // namespace engine
