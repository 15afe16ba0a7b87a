/*
 * Connects managers that don't know each other. Registration makes their component types available
 * to content; the asset manager's empty service slots are then filled, and its armyInit runs a
 * chain that reads the synergy art, the pictures and last the unit catalogue, and reports a failed
 * catalogue to the game manager. The configs live in a holder component on the asset manager's
 * node, where the static getters look them up. As a component, the wiring also follows the current
 * battle engine and passes its events to the quality and audio managers.
 */
#include "app/startup/manager_wiring.h"

#include <memory>
#include <string>
#include <utility>

#include "app/configs/captain_picture_config.h"
#include "app/configs/model_scale_config.h"
#include "app/configs/synergy_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/device/quality_manager.h"
#include "app/device/render_scale_quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "app/media/audio_manager.h"
#include "app/media/video_manager.h"
#include "app/pages/gui_manager.h"
#include "app/startup/asset_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "engine/net/http.h"
#include "game/helpers/content_address_helper.h"
#include "lobby/lobby_manager.h"
#include "online/army_manager.h"
#include "online/cdn_manager.h"
#include "online/realm_manager.h"

namespace Skarnvald {

namespace {

// Keeps the catalogue the asset manager was given alive exactly as long as the asset
// manager's node.
class ArmyManagerHolder : public engine::Component {
 public:
  // The only owner: the asset manager and its armyInit keep plain pointers to this object, so it
  // must not be reset while they are in use.
  std::unique_ptr<ArmyManager> army;
};

// The catalogue's settings records beside the asset manager: the synergy set built from
// the catalogue, the unit and the captain pictures.
class SynergyConfigHolder : public engine::Component {
 public:
  SynergyConfig config;
  CaptainPictureConfig captainPictures;
  UnitPictureConfig unitPictures;
};

// Reads one picture config asset into `read`; a missing asset is logged and the pictures
// stay empty (the pages show no picture, nothing else changes).
engine::Routine ReadPictureConfig(const char* address, std::function<void(const engine::Json&)> read) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // Without a content store the routine ends quietly: nothing is logged and `read` isn't called.
  if (!store) co_return;
  engine::AssetHandle asset = store->LoadAssetAsync(address);
  co_await asset;
  if (auto loaded = asset.Result())
    read(loaded->json);
  else
    engine::Log::Error(std::string("Pictures | '") + address + "' could not be loaded: shown without pictures");
  // Reached after a failed load too, so the handle is given back either way.
  asset.Release();
}

// The unit and captain pictures the content names, into the holder.
engine::Routine ReadPictures(engine::Weak<SynergyConfigHolder> holder) {
  // The load can span frames in which the asset manager's node goes away. The callback therefore
  // holds the holder weakly and drops the data if it is gone.
  engine::Routine units = ReadPictureConfig(UnitPictureConfig::ADDRESS, [holder](const engine::Json& json) {
    if (SynergyConfigHolder* h = holder.Get()) h->unitPictures.Read(json);
  });
  co_await units;
  engine::Routine captains = ReadPictureConfig(CaptainPictureConfig::ADDRESS, [holder](const engine::Json& json) {
    if (SynergyConfigHolder* h = holder.Get()) h->captainPictures.Read(json);
  });
  co_await captains;
}

// The text ends up after a colon in the failure reason, so it is a clause without a capital or
// full stop: REJECTED gives "the unit catalogue could not be loaded: the server rejected the
// request".
const char* OutcomeText(ArmyManager::CatalogueOutcome outcome) {
  switch (outcome) {
    case ArmyManager::CatalogueOutcome::SUCCESS: return "loaded";
    case ArmyManager::CatalogueOutcome::REJECTED: return "the server rejected the request";
    case ArmyManager::CatalogueOutcome::INVALID: return "the reply's lists are malformed";
    case ArmyManager::CatalogueOutcome::INCOMPLETE: return "the reply has no units or no captains";
    case ArmyManager::CatalogueOutcome::CALL_FAILED: return "the request failed";
  }
  // Reached only by a value outside the listed ones; the switch has no default, so a compiler can
  // warn when a new outcome is added.
  return "unknown outcome";
}

// Reads the synergy art before the catalogue, whose synergy set takes its icons from it;
// without the art the synergies are drawn without icons and bars.
engine::Routine SynergyArtThenCatalogue(engine::Weak<SynergyConfigHolder> holder, ArmyManager* army,
                                        std::function<void(ArmyManager::CatalogueOutcome)> onOutcome) {
  // Without a store the art is skipped and the catalogue is still requested.
  if (engine::ContentStore* store = engine::ContentStore::Current()) {
    engine::AssetHandle asset = store->LoadAssetAsync(SynergyConfig::ADDRESS);
    co_await asset;
    auto loaded = asset.Result();
    // Looked up after the wait, not before, because the holder may have been destroyed meanwhile.
    if (SynergyConfigHolder* h = holder.Get()) {
      if (loaded)
        h->config.Read(loaded->json);
      else
        engine::Log::Error(std::string("SynergyConfig | '") + SynergyConfig::ADDRESS +
                           "' could not be loaded: synergies are drawn without icons and bars");
    }
    asset.Release();
  }
  // Read before the catalogue because onOutcome, and with it the asset manager's done callback,
  // comes from the catalogue step: the pictures are then in place when start-up moves on. A
  // missing picture asset is merely logged and doesn't change the outcome.
  engine::Routine pictures = ReadPictures(holder);
  co_await pictures;
  // `army` is a plain pointer and must stay alive until this routine ends.
  engine::Routine catalogue = army->Init(std::move(onOutcome));
  co_await catalogue;
}

}  // namespace

// Has to run before content with these components is instantiated. The strings are the names the
// types are registered under, so they must stay in step with the content.
void ManagerWiring::RegisterComponentTypes() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<LobbyManager>("LobbyManager");
  // The lobby manager sits beside the battle manager in its content.
  registry.Register<BattleManager>("BattleManager")
      .Custom("lobbyManager", [](BattleManager& manager, const engine::Json& v, engine::FieldContext& ctx) {
        // The lobby manager arrives through a callback, so the battle manager is held weakly in
        // case it is gone by then.
        engine::Weak<BattleManager> self(&manager);
        engine::field_detail::ReadReference<LobbyManager>(v, ctx, [self](LobbyManager* lobby) {
          if (BattleManager* m = self.Get()) m->SetLobbyManager(lobby);
        });
      });
  registry.Register<QualityManager>("QualityManager")
      .Field("subQualityManagerRefs", &QualityManager::subQualityManagerRefs);
  registry.Register<RenderScaleQualityManager>("RenderScaleQualityManager");
  registry.Register<RenderTextureQualityManager>("RenderTextureQualityManager");
  registry.Register<AudioManager>("AudioManager");
  registry.Register<VideoManager>("VideoManager");
  RealmManager::RegisterComponentType();
  registry.Register<ManagerWiring>("ManagerWiring");
}

// Fills only what is still empty, so services set beforehand by content or a test are kept, and a
// second call changes nothing.
void ManagerWiring::ProvideServices(AssetManager& assets) {
  if (!assets.realmManager) assets.realmManager = assets.node()->AddComponent<RealmManager>();
  if (!assets.videoManager) assets.videoManager = assets.node()->AddComponent<VideoManager>();
  if (!assets.cdnManager) assets.cdnManager = assets.node()->AddComponent<CDNManager>();
  auto* holder = assets.node()->GetComponent<SynergyConfigHolder>();
  // Done before the armyInit check below, so the getters find a holder even when the catalogue
  // step was supplied from outside.
  if (!holder) holder = assets.node()->AddComponent<SynergyConfigHolder>();
  // A preset armyInit takes over the whole catalogue step: no army manager is made and no sources
  // are filled.
  if (assets.armyInit) return;
  ArmyManager* army = assets.armyManager;
  if (!army) {
    // Inside this block `holder` is the army's owner; after it the name means the synergy holder
    // again, which the lambdas below capture.
    auto* holder = assets.node()->AddComponent<ArmyManagerHolder>();
    holder->army = std::make_unique<ArmyManager>();
    army = holder->army.get();
    assets.armyManager = army;
  }
  // A reference, so the assignments below land in the army manager itself. Each source is checked
  // on its own, so a test can replace one and keep the rest.
  ArmyManager::CatalogueSources& sources = army->Sources;
  if (!sources.UnitAddress) sources.UnitAddress = &ContentAddressHelper::GetUnitAddressFromID;
  if (!sources.CaptainAddress) sources.CaptainAddress = &ContentAddressHelper::GetCaptainAddressFromID;
  if (!sources.HasCustomContentVersion)
    sources.HasCustomContentVersion = [] {
      // Looked up on each call, not captured, so the setting counts as it stands when the
      // catalogue asks. Without a game manager the answer is no.
      GameManager* gm = GameManager::Instance();
      return gm && gm->useCustomContentInfoVersion;
    };
  if (!sources.ContentVersionPostData)
    sources.ContentVersionPostData = []() -> std::vector<std::pair<std::string, std::string>> {
      GameManager* gm = GameManager::Instance();
      if (!gm) return {};
      // By default this is the single pair "version", "1"; a custom version 2.14 gives "version",
      // "2" and "minor", "14".
      return gm->GetContentVersionPostData().fields();
    };
  if (!sources.UnitModelScales)
    sources.UnitModelScales = [](Unit::UnitType type) {
      // Filled by position: model scale, UI scale, vertical UI offset. The captains below use the
      // same order.
      return ArmyManager::ModelScales{ModelScaleConfig::GetUnitModelScale(type),
                                      ModelScaleConfig::GetUnitModelUIScale(type),
                                      ModelScaleConfig::GetUnitVerticalOffsetUI(type)};
    };
  if (!sources.CaptainModelScales)
    sources.CaptainModelScales = [](Captain::CaptainType type) {
      return ArmyManager::ModelScales{ModelScaleConfig::GetCaptainModelScale(type),
                                      ModelScaleConfig::GetCaptainModelUIScale(type),
                                      ModelScaleConfig::GetCaptainVerticalOffsetUI(type)};
    };
  if (!sources.SetupSynergies) {
    engine::Weak<SynergyConfigHolder> synergies(holder);
    sources.SetupSynergies = [synergies](const std::vector<Synergy>& list) {
      // Once the asset manager's node is gone there is nobody to hold the set, and the list is
      // dropped.
      SynergyConfigHolder* h = synergies.Get();
      if (!h) return;
      std::vector<SynergyConfig::SynergyPtr> records;
      records.reserve(list.size());
      // Each synergy is copied into its own shared record, so the config doesn't depend on the
      // caller's list staying alive.
      for (const auto& synergy : list) records.push_back(std::make_shared<Synergy>(synergy));
      h->config.Setup(records);
    };
  }
  // The army pointer is captured plainly, the art holder weakly; the returned routine does the
  // work as it runs.
  assets.armyInit = [army, art = engine::Weak<SynergyConfigHolder>(holder)](std::function<void()> done) {
    return SynergyArtThenCatalogue(art, army, [done = std::move(done)](ArmyManager::CatalogueOutcome outcome) {
      // The failure is reported before `done` runs, so the game manager already knows of it when
      // the asset manager continues.
      if (outcome != ArmyManager::CatalogueOutcome::SUCCESS) {
        const std::string reason = std::string("the unit catalogue could not be loaded: ") + OutcomeText(outcome);
        if (GameManager* gm = GameManager::Instance())
          gm->CatalogueFailed(reason);
        else
          engine::Log::Error(reason);
      }
      // Runs after a failure as well: the asset manager waits for this call, and ending the
      // start-up is left to the game manager.
      if (done) done();
    });
  };
}

// Null until an asset manager exists and its holder was added. The pointer belongs to that node,
// so ask again rather than keep it.
SynergyConfig* ManagerWiring::Synergies() {
  AssetManager* assets = AssetManager::Instance();
  SynergyConfigHolder* holder = assets ? assets->node()->GetComponent<SynergyConfigHolder>() : nullptr;
  return holder ? &holder->config : nullptr;
}

// Non-null doesn't mean loaded: until the picture asset has been read, or after it failed to load,
// the config is there but empty.
CaptainPictureConfig* ManagerWiring::CaptainPictures() {
  AssetManager* assets = AssetManager::Instance();
  SynergyConfigHolder* holder = assets ? assets->node()->GetComponent<SynergyConfigHolder>() : nullptr;
  return holder ? &holder->captainPictures : nullptr;
}

// Const because the set is shared; FillUnitPictures hands out copies.
const UnitPictureConfig* ManagerWiring::UnitPictures() {
  AssetManager* assets = AssetManager::Instance();
  SynergyConfigHolder* holder = assets ? assets->node()->GetComponent<SynergyConfigHolder>() : nullptr;
  return holder ? &holder->unitPictures : nullptr;
}

engine::Routine ManagerWiring::ReadPictures(AssetManager& assets) {
  auto* holder = assets.node()->GetComponent<SynergyConfigHolder>();
  // Allows the pictures to be read without ProvideServices; a later ProvideServices finds this
  // holder and reuses it.
  if (!holder) holder = assets.node()->AddComponent<SynergyConfigHolder>();
  // The namespace prefix is needed: a plain ReadPictures would find this member instead of the
  // free routine above.
  return Skarnvald::ReadPictures(engine::Weak<SynergyConfigHolder>(holder));
}

void ManagerWiring::FillUnitPictures(UnitPictureConfig& pictures) {
  // Copies as things stand now: pictures read later don't reach the copy. A set that already has
  // entries is left alone, and without a shared one nothing happens.
  if (const UnitPictureConfig* shared = UnitPictures(); shared && pictures.pictures.empty()) pictures = *shared;
}

BattleEngine* ManagerWiring::AttachedEngine() const { return engine_.Get(); }

void ManagerWiring::OnEnable() { Attach(); }

// The engine can appear, change or vanish at any time, so it is compared on each frame. With no
// engine on either side the pointers are equal and nothing happens.
void ManagerWiring::Update() {
  if (engine_.Get() != BattleManager::Engine()) {
    // Needed although Attach clears the handles itself: Attach returns early when there is no
    // engine and would leave the old subscriptions in place.
    Detach();
    Attach();
  }
}

void ManagerWiring::OnDisable() { Detach(); }

void ManagerWiring::Attach() {
  BattleEngine* battle = BattleManager::Engine();
  // The second test makes a repeated call harmless: OnEnable and Update may both get here for the
  // same engine.
  if (!battle || engine_.Get() == battle) return;
  engine_ = battle;
  handles_.clear();
  // Two pairs switch dynamic quality: scene ready to scene close, and local battle begin to local
  // battle end. The handlers look the manager up when they run, so it may be created after the
  // engine or be absent.
  handles_.push_back(battle->OnEnterAndBattleSceneInitComplete.Add([](BattleInfo&) {
    if (QualityManager* q = QualityManager::Instance()) q->SetDynamicQualityManagementActive();
  }));
  handles_.push_back(battle->OnLocalBattleBegin.Add([] {
    if (QualityManager* q = QualityManager::Instance()) q->SetDynamicQualityManagementActiveLocal();
  }));
  handles_.push_back(battle->OnCloseScene_Start.Add([] {
    if (QualityManager* q = QualityManager::Instance()) q->SetDynamicQualityManagementInactive();
  }));
  handles_.push_back(battle->OnLocalBattleEnd.Add([] {
    if (QualityManager* q = QualityManager::Instance()) q->SetDynamicQualityManagementInactive();
  }));
  // Audio references are cleared at both ends of a battle, on start and on close.
  handles_.push_back(battle->OnStart.Add([] {
    if (AudioManager* audio = AudioManager::Instance()) audio->ClearUnusedReferencesOnAudioSources();
  }));
  // A second handler on the same event as the quality one above; each has its own handle.
  handles_.push_back(battle->OnCloseScene_Start.Add([] {
    if (AudioManager* audio = AudioManager::Instance()) audio->ClearUnusedReferencesOnAudioSources();
  }));
}

void ManagerWiring::Detach() {
  // The handles stand for the subscriptions, so dropping them ends the event calls. Resetting the
  // engine as well lets the next Attach pass its same-engine check.
  handles_.clear();
  engine_ = nullptr;
}

}  // namespace Skarnvald
