/*
 * Turns load and unload requests into asynchronous scene calls and keeps the flags right when a
 * request arrives in the middle of the opposite one. Such a request is stored in a flag, and the
 * matching scene notification carries it out. The latest request wins, since each one cancels the
 * stored opposite. The notifications arrive only between OnEnable and OnDisable.
 */
#include "battle/battle_scene_controller.h"

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Skarnvald {
namespace {

engine::SceneManager* Scenes() {
  engine::World* world = engine::World::Current();
  return world ? &engine::SceneManager::Of(*world) : nullptr;
}

}  // namespace

void BattleSceneController::OnEnable() {
  engine::SceneManager* scenes = Scenes();
  if (!scenes) return;
  // Enabling again must not register the scene twice.
  if (!scenes->GetSceneByBuildIndex(BATTLE_SCENE_INDEX))
    scenes->RegisterScene(BATTLE_SCENE_INDEX, BATTLE_SCENE_NAME, BATTLE_SCENE_ADDRESS);
  loadedHandle_ = scenes->sceneLoaded.Add([this](const engine::Scene& s) { SceneLoadedNotification(s); });
  unloadedHandle_ = scenes->sceneUnloaded.Add([this](const engine::Scene& s) { SceneUnloadedNotification(s); });
}

void BattleSceneController::OnDisable() {
  loadedHandle_.Reset();
  unloadedHandle_.Reset();
}

bool BattleSceneController::battleSceneIsLoading() const {
  engine::SceneManager* scenes = Scenes();
  return scenes && scenes->IsLoading(BATTLE_SCENE_INDEX);
}

void BattleSceneController::LoadBattleScene() {
  // Withdraws an unload still waiting for the load, so the scene now loading is kept.
  unloadWhenLoaded_ = false;
  if (unloading_) {
    // The last match's scene is still going away; load the new one after it.
    loadWhenUnloaded_ = true;
    return;
  }
  if (battleSceneIsLoaded_) return;
  if (engine::SceneManager* scenes = Scenes()) scenes->LoadSceneAsync(BATTLE_SCENE_INDEX);
}

bool BattleSceneController::UnloadBattleScene() {
  engine::SceneManager* scenes = Scenes();
  if (!scenes) return false;
  loadWhenUnloaded_ = false;
  if (battleSceneIsLoaded_) {
    if (unloading_) return true;
    // The flag follows the result, so a refused unload can be tried again.
    unloading_ = scenes->UnloadSceneAsync(BATTLE_SCENE_INDEX);
    return unloading_;
  }
  if (scenes->IsLoading(BATTLE_SCENE_INDEX)) {
    unloadWhenLoaded_ = true;
    return true;
  }
  return false;
}

void BattleSceneController::SceneLoadedNotification(const engine::Scene& scene) {
  if (scene.buildIndex != BATTLE_SCENE_INDEX) return;
  if (unloadWhenLoaded_) {
    // Closed while loading: nobody waits for this scene any more.
    unloadWhenLoaded_ = false;
    // The scene does exist until its unload notification arrives, so it counts as loaded, but
    // OnSceneLoaded is not called.
    battleSceneIsLoaded_ = true;
    if (engine::SceneManager* scenes = Scenes()) unloading_ = scenes->UnloadSceneAsync(BATTLE_SCENE_INDEX);
    return;
  }
  // Calls a copy, so the handler may replace or clear OnSceneLoaded while it runs.
  if (auto fn = OnSceneLoaded) fn();
  battleSceneIsLoaded_ = true;
}

void BattleSceneController::SceneUnloadedNotification(const engine::Scene& scene) {
  if (scene.buildIndex != BATTLE_SCENE_INDEX) return;
  unloading_ = false;
  if (auto fn = OnSceneUnloaded) fn();
  battleSceneIsLoaded_ = false;
  // Both flags checked by LoadBattleScene are false by now, so the stored request really starts a
  // load.
  if (loadWhenUnloaded_) {
    loadWhenUnloaded_ = false;
    LoadBattleScene();
  }
}

}  // namespace Skarnvald
