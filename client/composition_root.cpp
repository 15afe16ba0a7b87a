/*
 * Ties the interfaces that lower layers ask for to the managers that do the work. Small adapter
 * objects forward calls to a manager they look up at the moment of the call, so most of them
 * tolerate one that is not there yet. A world service owns the adapters, and Connect registers
 * their addresses with the world's links, sets the sandbox hooks and the content fetcher, and only
 * then asks which needs are still unmet.
 */
#include "client/composition_root.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/pages/gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/startup/i_effect_manager.h"
#include "battle/battle_debug_log.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/debug_mode_unit_hooks.h"
#include "battle/i_battle_host.h"
#include "battle/i_battle_page.h"
#include "battle/i_vfx_pool.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/debug_mode/battle_ui_debug_mode.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/vfx_pool.h"
#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "engine/net/http.h"
#include "game/helpers/i_content_format.h"
#include "lobby/lobby_manager.h"
#include "online/i_lobby_captain_sink.h"
#include "online/i_session_host.h"
#include "online/login_manager.h"

namespace Skarnvald {

namespace {

class ContentFormatLink final : public IContentFormat {
 public:
  bool ContentFormatIsLandscape() const override { return GUIManager::ContentFormatIsLandscape(); }
};

class BattleHostLink final : public IBattleHost {
 public:
  bool IsInTestingMode() const override { return GameManager::IsInTestingMode(); }
  bool IsSignedIn() const override { return LoginManager::Instance().IsConnected(); }
};

class SessionHostLink final : public ISessionHost {
 public:
  void CompleteTutorial() override {
    // Without a game manager the step is dropped silently; the caller gets no sign of it.
    if (GameManager* gm = GameManager::Instance()) gm->CompleteTutorial();
  }
  std::optional<std::string> DebugGetLatestRoundData() const override {
    // A null record becomes nullopt, which a caller can tell apart from a record whose text is
    // empty.
    if (const BattleDebugLog* round = BattleEngine::DebugGetLatestRoundData()) return round->data;
    return std::nullopt;
  }
};

// The battle manager's lobby manager (from the manager content) takes the captain changes.
class LobbyCaptainLink final : public ILobbyCaptainSink {
 public:
  bool HasCurrentLobby() const override {
    // Looked up on each call and tested before use: with no lobby manager the answer is simply
    // that there is no lobby.
    LobbyManager* lobby = BattleManager::LobbyConnection();
    return lobby && lobby->HasCurrentLobby();
  }
  void ChangeCaptain(const std::string& captainID, const std::string& userID) override {
    if (LobbyManager* lobby = BattleManager::LobbyConnection()) lobby->ChangeCaptain(captainID, userID);
  }
};

// The effect service and pool are managers of the battlefield's own content; the links
// reach whichever instance is alive, making the effect service when the content has none.
class EffectManagerLink final : public IEffectManager {
 public:
  engine::Routine Init(std::function<void()> OnComplete) override {
    return EffectManager::GetOrCreate("Effect Manager")->Init(std::move(OnComplete));
  }
};

class VfxPoolLink final : public IVfxPool {
 public:
  void InitialPrewarming() override {
    // No callback is involved here, so without a pool there is nothing left to do.
    if (VfxPool* pool = VfxPool::Instance()) pool->InitialPrewarming();
  }
  // The callback must run even when no pool is alive, or a caller that waits for it would never go
  // on. In that case it runs at once, before this method returns. The test before the call matters
  // because calling an empty std::function throws.
  void RetrieveAll(std::function<void()> callback) override {
    if (VfxPool* pool = VfxPool::Instance())
      pool->RetrieveAll(std::move(callback));
    else if (callback)
      callback();
  }
  // Keeps the same promise as RetrieveAll: a missing pool counts as already cleaned, and the
  // callback runs immediately.
  void CleanAllToMinimum(std::function<void()> callback) override {
    if (VfxPool* pool = VfxPool::Instance())
      pool->CleanAllToMinimum(std::move(callback));
    else if (callback)
      callback();
  }
};

// The link objects live exactly as long as the world they are connected in.
class ClientLinks : public engine::WorldService {
 public:
  explicit ClientLinks(engine::World&) {}
  // The adapters are held by value, so their addresses stay fixed while this service lives.
  // Connect gives out exactly these addresses, so the service must not go away before the links
  // are last used.
  ContentFormatLink contentFormat;
  BattleHostLink battleHost;
  SessionHostLink sessionHost;
  LobbyCaptainLink lobbyCaptain;
  BattlePageLink battlePage;
  EffectManagerLink effectManager;
  VfxPoolLink vfxPool;
};

}  // namespace

bool CompositionRoot::Connect(engine::World& world, std::string* error) {
  // Bound by reference on purpose: a copy would be a local object, and the pointers provided below
  // would dangle once Connect returns.
  ClientLinks& own = world.Service<ClientLinks>();
  engine::Links& links = engine::Links::Of(world);

  links.Provide<IContentFormat>(&own.contentFormat);
  links.Need<IContentFormat>("the UI manager's content format");
  links.Provide<IBattleHost>(&own.battleHost);
  links.Need<IBattleHost>("the game manager's testing mode and the sign-in");
  links.Provide<ISessionHost>(&own.sessionHost);
  links.Need<ISessionHost>("the game manager's tutorial step and the battle core's round records");
  links.Provide<ILobbyCaptainSink>(&own.lobbyCaptain);
  links.Need<ILobbyCaptainSink>("the battle manager's lobby manager, for the selected captain");
  links.Provide<IBattlePage>(&own.battlePage);
  links.Need<IBattlePage>("the battle page shown when a match is entered");
  links.Provide<IEffectManager>(&own.effectManager);
  links.Need<IEffectManager>("the battlefield's effect manager, started by the asset manager");
  links.Provide<IVfxPool>(&own.vfxPool);
  links.Need<IVfxPool>("the effect pool on the battle manager's content");
  // The sandbox HUD's picked units go to the sandbox battle's engine.
  BattleUI_DebugMode::OnUnitAddressAddedToBench = [](const std::string& address) {
    // The target hook is read when a unit is picked, not when this lambda is set, so a hook
    // installed or cleared later takes effect. While it is empty the pick is ignored.
    if (DebugModeUnitHooks::OnUnitAddressAddedToBench) DebugModeUnitHooks::OnUnitAddressAddedToBench(address);
  };
  BattleUI_DebugMode::OnUnitAddressAddedToBoard = [](const std::string& address, engine::Vector2 cell) {
    if (DebugModeUnitHooks::OnUnitAddressAddedToBoard) DebugModeUnitHooks::OnUnitAddressAddedToBoard(address, cell);
  };
  // A URL handler has to be provided before Connect runs to be noticed here; otherwise the link is
  // recorded as absent, with the reason.
  if (!links.Has<engine::IUrlHandler>())
    links.Absent<engine::IUrlHandler>("no desktop backend: outside links are recorded, not opened");

  // Remote content over http(s) goes through the same client (and the same certificate
  // rules) as the REST calls.
  engine::ContentStore::Of(world).SetHttpFetcher(
      [](const std::string& url, std::function<void(bool, std::string, std::string)> done) {
        // The response handler takes over done, because the fetcher's own parameter ends when this
        // lambda returns. The values are passed as success, body and error text, in that order.
        engine::Http::Main().Download(url, {}, [done = std::move(done)](const engine::HttpResponse& response) {
          if (done) done(response.Ok(), response.body, response.error);
        });
      });

  // Asked last, since a link counts as met only after the calls above. A false result undoes
  // nothing: what was provided stays connected.
  const std::vector<std::string> unmet = links.Unmet();
  if (unmet.empty()) return true;
  if (error) {
    *error = "links not connected:";
    // Each unmet link gets its own brackets, so entries "a" and "b" give "links not connected: [a]
    // [b]".
    for (const auto& line : unmet) *error += " [" + line + "]";
  }
  return false;
}

}  // namespace Skarnvald
