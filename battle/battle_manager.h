#pragma once
// The process-wide holder of the battle components: engine, parser, battle-scene
// controller, configuration, effect pool, connection settings, battle socket and lobby
// manager, reached through static accessors. The first instance wins and lives for the
// run; it adds the engine, the scene controller and the connection to its own node.
#include <memory>

#include "battle/battle_config.h"
#include "battle/connection_settings.h"
#include "engine/core/singleton.h"

namespace Skarnvald {

class BattleEngine;
class BattleLinks;
class BattleParser;
class BattleSceneController;
class LobbyManager;
class IVfxPool;
namespace VelkorConnection {
class BattleConnection;
}

class BattleManager : public engine::Singleton<BattleManager> {
 public:
  BattleManager();
  ~BattleManager() override;

  // Null while there is no instance.
  static BattleConfig* Config();
  static BattleEngine* Engine();
  static BattleParser* Parser();
  static BattleSceneController* SceneController();
  // The effects subsystem's pool, through its link (null until that subsystem exists).
  static IVfxPool* VFXPool();
  static ::Skarnvald::ConnectionSettings* ConnectionSettings();
  static VelkorConnection::BattleConnection* BattleConnection();
  static LobbyManager* LobbyConnection();

  static bool IsCustomBattle();
  static bool IsTutorialBattle();
  static bool IsLocalBattle();

  // Set by the manager content (the lobby manager on the same node) or a test.
  void SetLobbyManager(LobbyManager* manager) { lobbyManager = manager; }

 protected:
  void OnInstanceAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  BattleConfig config;
  BattleEngine* battleEngine = nullptr;
  std::unique_ptr<BattleParser> battleParser;
  BattleSceneController* battleSceneController = nullptr;
  ::Skarnvald::ConnectionSettings connectionSettings;
  VelkorConnection::BattleConnection* battleConnection = nullptr;
  LobbyManager* lobbyManager = nullptr;
  bool parserEnabled_ = false;
  // What the match state asks of the running battle, provided as a link while it lives.
  std::unique_ptr<BattleLinks> links_;
};

}  // namespace Skarnvald
