#pragma once
// The tutorial battle's step machine, a component of the battle page. The page calls Init
// once the tutorial's battle scene is set up; each step sets parts of the page up or
// highlights them, feeds the engine's local battle (players, shop offers, opponent units,
// fights), shows a narrator line and arms exactly one trigger. The trigger runs the next
// step inside its own callback. Arming a trigger disarms all others first, so taps on a
// button whose trigger is not armed do nothing. Main loop only.
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_info.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/synergy.h"
#include "game/model/unit.h"

namespace Skarnvald {

class BattleEngine;
class BattlePlayer;
class BattleUI_FightingCaptainsStats;
class BattleUI_Page;
class BattlefieldController;
class BoardUnit;
class PageElement_TutorialSpeak;

// One step: its actions, ending with the arming of its trigger.
class TutorialBattleStep {
 public:
  explicit TutorialBattleStep(std::function<void()> action) : action_(std::move(action)) {}
  void Invoke() const {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

class BattleTutorial : public engine::Cloneable<BattleTutorial> {
 public:
  using EffectType = PageElement_FocusEffect::EffectType;

  enum class PlayerID { SELF = 0, AI = 1 };

  enum class TriggerType {
    BATTLE_ENGINE_ROUND_END = 0,
    BATTLE_ENGINE_BENCH_EMPTY = 1,
    BATTLE_ENGINE_BENCH_ONE_UNIT_LEFT = 2,
    HOVER_BOX_CLOSED = 3,
    TIMER_EXPIRED = 4,
    UI_BUTTON_OPEN_SHOP_CLICKED = 5,
    UI_END_SCREEN_CONTROLLER_CLICKED = 6,
    UI_SHOP_ARMY_SIZE_CLICKED = 7,
    UI_SHOP_REROLL_CLICKED = 8,
    UI_SHOP_SLOT_A_CLICKED = 9,
    UI_SHOP_SLOT_B_CLICKED = 10,
    UI_SHOP_SLOT_C_CLICKED = 11,
    UI_TUTORIAL_MESSAGE_CONTINUE_CLICKED = 12,
    UI_SYNERGY_HALVAREN_CLICKED = 13,
    WORLD_FOCUS_EFFECT_CLICKED = 14,
  };

  enum class UIModule {
    TUTORIAL_SPEAK = 0,
    BUTTON_OPEN_SHOP = 1,
    SHOP = 2,
    END_GAME_PLACEMENT = 3,
    GRID_PLACEMENT = 4,
    UNIT_COUNT = 5,
    ARENA_CAPTAIN_SELF = 6,
    ARENA_CAPTAIN_AI = 7,
    PARTICIPANTS = 8,
    SYNERGY_CONTROLLER = 9,
    UNIT_INFO_BOX = 10,
    CONTEXT_BUTTONS = 11,
    SHOW_HALVAREN_HOVERBOX = 12,
    BUTTON_OPEN_SHOP_GLOW = 13,
    PARTICIPANT_GLOW = 14,
    CAPTAIN_STATS_GLOW = 15,
    UNIT_INFO_SYNERGY_GLOW = 16,
    HALVAREN_SYNERGY_GLOW = 17,
    FIGHTER_SYNERGY_GLOW = 18,
    SHOP_UNIT_SLOT_A_GLOW = 19,
    SHOP_UNIT_SLOT_B_GLOW = 20,
    SHOP_UNIT_SLOT_C_GLOW = 21,
    SHOP_REROLL_GLOW = 22,
    SHOP_ARMY_SIZE_GLOW = 23,
    HALVAREN_SYNERGY_FOCUS = 24,
    BENCH_SLOT_A_GLOW = 25,
    BENCH_SLOT_B_GLOW = 26,
    BENCH_SLOT_C_GLOW = 27,
    BENCH_SLOT_D_GLOW = 28,
    BENCH_SLOT_E_GLOW = 29,
    BENCH_SLOT_F_GLOW = 30,
    WORLD_SPACE_OWN_UNIT_TYPE_1 = 31,
    WORLD_SPACE_OWN_UNIT_TYPE_2 = 32,
    WORLD_SPACE_OWN_UNIT_TYPE_3 = 33,
    WORLD_SPACE_OWN_CAPTAIN = 34,
    WOLRD_SPACE_EMPTY_SPACE = 35,
    CAPTAIN_MODEL_GLOW = 36,
    SHOWCASE_CAPTAIN_STATS = 37,
    SHOWCASE_CAPTAIN_ARMY_COUNT = 38,
    SHOWCASE_PARTICIPANTS = 39,
    REMOVE_TWO_PARTICIPANTS = 40,
    PLACEMENT_ARROW = 41,
    SYNERGY_ICON_ON_UNITS = 42,
  };

  // The world point of the empty-space prompt and the start of the placement arrow.
  static constexpr engine::Vector3 EMPTY_SPACE_POINT{4, 5, 0};
  static constexpr engine::Vector3 PLACEMENT_ARROW_START{0.2f, 1, -2.5f};
  static constexpr float WORLD_FOCUS_SCALE = 2.0f;

  // Setting of the template.
  engine::Weak<PageElement_TutorialSpeak> tutorialSpeak;

  int CurrentStep = 0;
  std::function<void()> OnTimerExpired;
  engine::Weak<BattleUI_Page> battleUI;
  engine::Weak<PageElement_FocusEffect> CurrentFocusEffect;  // kept after it is hidden
  std::vector<TutorialBattleStep> Steps;

  void Init(BattleUI_Page* mainPage);
  // The players message the engine starts the tutorial battle with.
  static std::string DataGeneratePlayers();

  // Step machine.
  void ExecuteCurrentStep();
  void IncrementStepAndExecute();
  void ClearAllNextStepTriggers();
  void SetNextStepTrigger(TriggerType type);
  // A fight request that failed: the narrator says so and continue asks again.
  void OnFightFailed(const std::string& error);
  void OnSynergyControllerClicked(const Synergy& syn);

  // Page operations.
  void InitModule(UIModule module);
  void ToggleUIModule(UIModule module, bool toggle);
  void ToggleUIHighlight(UIModule module, bool toggle);
  void PlayAnimation(UIModule module, bool toggle);

  // Supporting operations.
  void ToggleCaptains(PlayerID id, bool toggle);
  void SelectUnit(bool toggle);
  void ToggleFocusEffectOnOwnUnit(bool toggle, EffectType type);
  void ToggleFocusEffectOnOwnCaptain(bool toggle, EffectType type);
  void ToggleFocusEffectInEmptySpace(bool toggle, EffectType type);
  void ShowFocusOnWorldObjectInScreenSpace(engine::Vector3 transformTarget, float scale, EffectType type);
  void HideFocusEffect();
  void ToggleSynergySymbol(bool toggle);
  void TogglePlacementInteractionBlocked(bool toggle);
  void StartTimer(float timeInSeconds);
  BattleUI_FightingCaptainsStats* GetCaptainStatusBar(PlayerID id) const;
  void UpdateCaptainStatusBars(PlayerID id);
  void BlockHoverBoxHide();
  void HideHoverBox();
  std::shared_ptr<BattlePlayer> GetPlayer(PlayerID id) const;
  static void Log(const std::string& text);

  // Engine feed.
  void DataUpdatePlayerCurrency(PlayerID id, int changeByValue, bool updateStatusBar);
  void DataUpdatePlayerMaxBoardUnits(PlayerID id, int changeByValue, bool updateStatusBar);
  void DataUpdatePlayerArmySizeIncreaseCost(PlayerID id, int value);
  void DataCreateShopData(Unit::UnitType unitA, Unit::UnitType unitB, Unit::UnitType unitC);
  void DataAddUnitToBoard(Unit::UnitType type, engine::Vector2 position);
  void DataAddUnitsToBoard(const BattleInfo::UnitList& units);
  void DataRemoveTeamFromBoard(PlayerID id);
  void DataPlayBattle();

  // The script (battle_tutorial_script.cpp).
  void InitializeSteps();

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  static BattleEngine* Engine();
  static BattlefieldController* Battlefield();
  // The first AEGANT of the own board with its board unit (null when there is none).
  BoardUnit* OwnAegant(std::shared_ptr<Unit>* unit = nullptr) const;
  void RaisePlayersUpdated();
  // The advance action handed to every trigger.
  std::function<void()> Advance();

  engine::Subscriptions armedEvents_;  // engine and hover-box triggers
  std::function<void(const Synergy&)> synergyClickBefore_;
  bool synergyArmed_ = false;
  engine::TweenId timerCall_ = 0;
};

}  // namespace Skarnvald
