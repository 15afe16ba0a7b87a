#pragma once
// Loads the battle scene (build index BATTLE_SCENE_INDEX, a content template) on top of
// the boot scene and unloads it. An unload asked for while the scene is still loading
// is carried out as soon as the load completes, and a load asked for while the last
// scene is still unloading follows that unload.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
struct Scene;
}

namespace Skarnvald {

class BattleSceneController : public engine::Component {
 public:
  static constexpr int BATTLE_SCENE_INDEX = 1;
  static constexpr const char* BATTLE_SCENE_NAME = "Battle";
  // Used when the build's scene list has no battle scene yet.
  static constexpr const char* BATTLE_SCENE_ADDRESS = "Scenes/Battle";

  std::function<void()> OnSceneLoaded;
  std::function<void()> OnSceneUnloaded;

  bool battleSceneIsLoaded() const { return battleSceneIsLoaded_; }
  bool battleSceneIsLoading() const;
  bool unloadWhenLoaded() const { return unloadWhenLoaded_; }

  void LoadBattleScene();
  // False when there was nothing to unload (not loaded, not loading).
  bool UnloadBattleScene();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SceneLoadedNotification(const engine::Scene& scene);
  void SceneUnloadedNotification(const engine::Scene& scene);

  bool battleSceneIsLoaded_ = false;
  bool unloadWhenLoaded_ = false;
  bool unloading_ = false;
  bool loadWhenUnloaded_ = false;
  engine::Subscription loadedHandle_;
  engine::Subscription unloadedHandle_;
};

}  // namespace Skarnvald
