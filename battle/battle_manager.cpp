/*
 * Puts the battle components together on one node and answers static questions about them from
 * anywhere in the program. The constructor makes the parser, OnInstanceAwake adds the other
 * components, joins them in the engine and publishes a BattleLinks object, and OnDestroy withdraws
 * it. OnEnable and OnDisable connect the parser to the engine's round-end event in between. The
 * static accessors look the instance up on each call, so callers have to expect null and should
 * not assume that an earlier answer still holds.
 */
#include "battle/battle_manager.h"

#include "battle/battle_connection.h"
#include "battle/battle_engine.h"
#include "battle/battle_links.h"
#include "battle/battle_parser.h"
#include "battle/battle_scene_controller.h"
#include "battle/i_vfx_pool.h"
#include "engine/core/links.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {

// Keeps no state of its own: its answers about the battle go through BattleManager's static
// accessors at the time of the call, so without an engine the controller is null and both battle
// questions answer false.
class RunningBattleLinks final : public BattleLinks {
 public:
  IBattlefieldController* BattlefieldController() const override {
    return BattleManager::Engine() ? BattleManager::Engine()->BattlefieldController() : nullptr;
  }
  bool IsLocalBattle() const override { return BattleManager::IsLocalBattle(); }
  bool IsTutorialBattle() const override { return BattleManager::IsTutorialBattle(); }
  std::string LocalPlayerOneID() const override { return BattleConfig::LOCAL_PLAYER_ONE_ID(); }
};

}  // namespace

BattleManager::BattleManager() : battleParser(std::make_unique<BattleParser>()) {}

BattleManager::~BattleManager() = default;

BattleConfig* BattleManager::Config() { return Instance() ? &Instance()->config : nullptr; }
BattleEngine* BattleManager::Engine() { return Instance() ? Instance()->battleEngine : nullptr; }
BattleParser* BattleManager::Parser() { return Instance() ? Instance()->battleParser.get() : nullptr; }
BattleSceneController* BattleManager::SceneController() {
  return Instance() ? Instance()->battleSceneController : nullptr;
}
IVfxPool* BattleManager::VFXPool() { return Instance() ? engine::Links::Get<IVfxPool>() : nullptr; }
ConnectionSettings* BattleManager::ConnectionSettings() {
  return Instance() ? &Instance()->connectionSettings : nullptr;
}
VelkorConnection::BattleConnection* BattleManager::BattleConnection() {
  return Instance() ? Instance()->battleConnection : nullptr;
}
LobbyManager* BattleManager::LobbyConnection() { return Instance() ? Instance()->lobbyManager : nullptr; }

bool BattleManager::IsCustomBattle() { return Engine() && Engine()->IsCustomBattle(); }
bool BattleManager::IsTutorialBattle() { return Engine() && Engine()->IsTutorialBattle(); }
// Without an instance or an engine both halves are false, so "not local" does not prove that an
// online match is running.
bool BattleManager::IsLocalBattle() { return IsCustomBattle() || IsTutorialBattle(); }

void BattleManager::OnInstanceAwake() {
  Util::LogWithColor(Util::DebugColor::GREEN, "BattleManager.Instance ready");
  engine::Node* self = node();
  battleEngine = self->AddComponent<BattleEngine>();
  battleSceneController = self->AddComponent<BattleSceneController>();
  battleConnection = self->AddComponent<VelkorConnection::BattleConnection>();
  // Attach takes the raw pointers, so both components must have been added before it; the parser
  // has existed since the constructor.
  battleEngine->Attach(battleParser.get(), battleConnection, battleSceneController);

  links_ = std::make_unique<RunningBattleLinks>();
  engine::Links::Of(*self->world()).Provide<BattleLinks>(links_.get());
}

// battleEngine stays null until OnInstanceAwake has run, and the event to subscribe to belongs to
// it. The flag keeps repeated calls from subscribing twice and lets OnDisable undo only what was
// done.
void BattleManager::OnEnable() {
  if (isDuplicate() || !battleEngine || parserEnabled_) return;
  battleParser->OnEnable(battleEngine->OnState_RoundEnd);
  parserEnabled_ = true;
}

void BattleManager::OnDisable() {
  if (!parserEnabled_) return;
  battleParser->OnDisable();
  parserEnabled_ = false;
}

void BattleManager::OnDestroy() {
  if (isDuplicate()) return;
  // Withdrawn while links_ still owns the object, so the registry is not left with a pointer to
  // freed memory.
  if (engine::Links* links = engine::Links::Current()) links->Withdraw<BattleLinks>(links_.get());
}

}  // namespace Skarnvald
