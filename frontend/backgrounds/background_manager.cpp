/*
 * Switches the menu background by kind. Set drops whatever is shown, finds the asset reference
 * through the selected captain's faction, waits for the instance and then plays it. A serial
 * number ties each load to the switch that began it: both unloading and starting a load raise it,
 * so a routine that wakes after a later switch finds another number and leaves the newer state
 * alone.
 */
#include "frontend/backgrounds/background_manager.h"

#include <optional>

#include "app/startup/asset_manager.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "frontend/backgrounds/background.h"
#include "online/army_manager.h"
#include "online/data_manager.h"

namespace Skarnvald {

engine::Routine BackgroundManager::Set(BackgroundConfig::BackgroundType type) {
  if (type == CurrentBackgroundType) co_return;
  UnloadCurrentBackground();
  // Recorded after the unload, which resets the kind to NONE, and before the wait, so that a
  // repeated Set of this kind during the load returns at once.
  CurrentBackgroundType = type;
  if (type != BackgroundConfig::BackgroundType::FACTION) co_return;

  const Captain::CaptainType selected = DataManager::SelectedCaptainType();
  std::optional<std::string> reference;
  if (ArmyManager* army = AssetManager::Army())
    if (std::shared_ptr<const Captain> captain = army->GetCaptainFromType(selected))
      reference = config.GetAssetRefFromFaction(captain->Faction);
  if (!reference || reference->empty()) {
    engine::Log::Error("Background AssetRef is null: " + std::string(engine::EnumName(type)));
    co_return;
  }

  const int serial = ++serial_;
  engine::ContentStore& store = engine::ContentStore::Of(*node()->world());
  loadHandle = store.InstantiateAsync(*reference, backgroundHolder.Get());
  // Waits on a local copy, since a later switch may put another handle into loadHandle meanwhile.
  engine::InstanceHandle handle = loadHandle;
  co_await handle;
  if (serial != serial_) co_return;
  engine::Node* made = handle.Succeeded() ? handle.Result() : nullptr;
  Background* background = made ? made->GetComponent<Background>() : nullptr;
  if (!background) {
    engine::Log::Error("Failed to load background: " + std::string(engine::EnumName(type)));
    // Without a Background component there is nothing to play, so the instance is given back.
    if (made) loadHandle.Release();
    co_return;
  }
  ++loadCount_;
  currentBackground_ = engine::Weak<Background>(background);
  background->Play();
}

void BackgroundManager::UnloadCurrentBackground() {
  ++serial_;
  // Stop comes before the release so that the background can cancel its tweens while it still
  // exists.
  if (Background* background = currentBackground_.Get()) background->Stop();
  currentBackground_ = {};
  if (loadHandle.IsValid()) loadHandle.Release();
  loadHandle = {};
  CurrentBackgroundType = BackgroundConfig::BackgroundType::NONE;
}

void BackgroundManager::ToggleCaptainVisibility(bool toggle) {
  if (Background* background = currentBackground_.Get()) background->ToggleCaptainVisibility(toggle);
}

void BackgroundManager::RegisterComponentType() {
  using T = BackgroundManager;
  engine::ComponentRegistry::Instance()
      .Register<T>("BackgroundManager")
      .Property<std::string>("factionHalvarenLandscape",
                             [](T& m, const std::string& v) { m.config.factionHalvarenLandscape = v; })
      .Property<std::string>("factionHalvarenPortrait",
                             [](T& m, const std::string& v) { m.config.factionHalvarenPortrait = v; })
      .Field("backgroundHolder", &T::backgroundHolder)
      .Field("backgroundCanvas", &T::backgroundCanvas);
}

}  // namespace Skarnvald
