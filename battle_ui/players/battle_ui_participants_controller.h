#pragma once
// The players panel: one row per participant of the match, created at the first
// accepted players update in the map's order (a player first seen later gets no row),
// updated on every update, entering with a rolling animation. During a fight the rows of
// the two players whose board is in focus are hidden and their data goes to the fighting
// captains; a tap on a row raises the engine's participant-clicked action (the
// battlefield then shows that player's board). At each fight's end the rows are ordered
// by health, highest first. In a tutorial battle the panel ignores the engine's updates
// until the tutorial lifts its block. Main loop only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class Node;
class VerticalLayoutGroup;
}  // namespace engine

namespace Skarnvald {

class BattlePlayer;
class BattleUI_Page;
class BattleUI_ParticipantObject;

class BattleUI_ParticipantsController : public engine::Cloneable<BattleUI_ParticipantsController, BattleUIModule> {
 public:
  engine::TemplateRef participantTemplate;
  engine::Weak<engine::Node> participantHolder;
  engine::Weak<engine::VerticalLayoutGroup> participantHolderLayout;
  engine::Weak<engine::Node> swordIconHolder;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  std::vector<engine::Weak<BattleUI_ParticipantObject>> instantiatedParticipants;  // creation order
  bool hasBeenInitialized = false;
  engine::Weak<BattleUI_Page> mainPage;
  std::string playerSelfIDHolder;
  bool isInCombat = false;
  engine::Weak<engine::Node> participantGlow;
  engine::Weak<engine::CanvasGroup> participantGlowCanvas;
  std::optional<bool> TutorialBlock;

  void SetupAndUpdateParticipants(BattleInfo::PlayerMap& players, const std::string& playerSelfID,
                                  BattleUI_Page* mainRef);
  void UpdateParticipantVisibility();
  void InitiateCombatMode();
  void EndCombatMode();
  void FindAndActivateHealthGain(const std::string& playerID, int gainAmount, int playerHPAtStart);
  void RollingEntryAnimation();
  // Tutorial hooks.
  void ShowcaseParticipants();
  void ParticipantsGlowEffect(bool toggle);
  void TweenOutBottomTwo();
  void SetAlphaToZero();
  void OnUIStateChanged(UIState state) override;

  // The live rows in list order.
  std::vector<BattleUI_ParticipantObject*> Rows() const;

  static void RegisterComponentType();

 private:
  void LayoutOnce();
  engine::Routine LayoutRoutine();
};

}  // namespace Skarnvald
