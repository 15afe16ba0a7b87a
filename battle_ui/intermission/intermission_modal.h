#pragma once
// The bonus-round dialog (modal BATTLE_INTERMISSION): the server's options dealt as cards,
// the players in picking order with whose turn it is and a pick timer, the player's own
// pick sent to the server, each picked card marked with its picker. The battle page opens
// it on the intermission start and forwards the next-turn, pick and end events to it.
//
// The dialog hides only itself: when another dialog has taken the modal slot meanwhile
// (the player pressed back and opened the battle menu), the end leaves that one alone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/modal.h"
#include "battle/battle_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/battle_player.h"
#include "game/model/intermission_data.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_IntermissionCardObject;
class BattleUI_IntermissionPlayerObject;
class BattleUI_Page;

class Intermission_Modal : public engine::Cloneable<Intermission_Modal, Modal> {
 public:
  static constexpr const char* HEADER_BONUS_ROUND = "Bonus round!";
  static constexpr const char* HEADER_IS_PICKING = " is now picking";
  static constexpr float TIMER_END = 0.9f;  // seconds left at which the countdown goes away
  static constexpr float END_DELAY = 2.0f;

  engine::Weak<engine::Label> countdownLabel;
  engine::Weak<engine::Node> countdownHolder;
  engine::Weak<engine::Label> mainHeader;
  std::shared_ptr<BattlePlayer> currentPlayerData;
  engine::Weak<BattleUI_Page> mainPage;
  std::optional<IntermissionData::Option> currentPlayedPick;
  int playerHealthAtStart = 0;
  engine::Weak<engine::Node> cardHolder, participantHolder;
  engine::Weak<BattleUI_IntermissionPlayerObject> playerEntryTemplate;
  std::string CurrentPickingPlayer;
  std::string PlayerSelfIdHolder;
  bool HasClaimedCard = false;
  std::vector<engine::Weak<BattleUI_IntermissionCardObject>> listOfCards;
  std::vector<IntermissionData::Option> listOfOptions;
  std::vector<std::shared_ptr<BattlePlayer>> listOfPlayers;
  std::vector<engine::Weak<BattleUI_IntermissionPlayerObject>> listOfSpawnedPlayers;
  float timer = 0;
  bool timerIsActive = false;
  // Template setting: the step from one player entry to the next; the row is centred in
  // participantHolder (entries grow about their centres on their turn).
  engine::Vector2 participantSpacing{300, 0};

  void Setup(const IntermissionData& data, const BattleInfo& battleInfo, const std::string& playerSelfID,
             BattleUI_Page* mainPageRef);
  void NextPlayersTurn(const IntermissionData& data);
  void PickedByPlayers(const IntermissionData& data);
  void Clear();
  void ActivateTimer(float time);
  // A card's click: sends the pick when it is the player's own turn and no pick was sent
  // in this intermission.
  void ClaimCard(const std::string& optionID);

  static void RegisterComponentType();

 protected:
  void Update() override;

 private:
  void StopTimer();
  void ApplyOwnPick();
};

}  // namespace Skarnvald
