/*
 * Runs a tutorial battle as a list of steps, one at a time. Starting a step clears the triggers of
 * the last one and invokes it; SetNextStepTrigger hooks an engine event, a widget callback or the
 * timer, and when that fires the step counter goes up and the next step starts. The other methods
 * are the operations on the page, the battlefield and the local battle data that a step can be
 * built from. They reach the widgets through battleUI, so Init has to come first, and they look up
 * the engine and the managers on each call and do nothing when one is absent.
 */
#include "battle_ui/tutorial/battle_tutorial.h"

#include "app/device/camera_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_stats.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/round_hud/battle_ui_context_buttons.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "battlefield/placement/board_placer_highlighter.h"
#include "battlefield/placement/placement_grid.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/battle_realm.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {
// A button that is unset or already destroyed is passed over, so callers need not check the
// widget's fields first.
void Interactable(const engine::Weak<ButtonClickBehaviour>& button, bool on) {
  if (ButtonClickBehaviour* b = button.Get()) b->isInteractable(on);
}
}  // namespace

BattleEngine* BattleTutorial::Engine() { return BattleManager::Engine(); }

BattlefieldController* BattleTutorial::Battlefield() {
  BattleEngine* engine = Engine();
  return engine ? AsBattlefieldController(engine->BattlefieldController()) : nullptr;
}

void BattleTutorial::Log(const std::string& text) { Util::LogWithColor(Util::DebugColor::YELLOW, "TUT: " + text); }

std::string BattleTutorial::DataGeneratePlayers() { return BattleEngine::LocalTutorialPlayersData(); }

// battleUI is stored first because clearing the triggers finds the widgets through it. Steps is
// emptied before it is filled, so a second Init starts over and does not append a second list.
void BattleTutorial::Init(BattleUI_Page* mainPage) {
  Log("Initialize");
  battleUI = mainPage;
  Steps.clear();
  InitializeSteps();
  ClearAllNextStepTriggers();
  CurrentStep = 0;
  ExecuteCurrentStep();
}

// Ends the subscriptions and the pending timer call. Callbacks still stored in widgets hold only a
// weak reference to the tutorial, so they no longer advance anything once it is gone.
void BattleTutorial::OnDestroy() {
  armedEvents_.Clear();
  engine::Tweens::Cancel(timerCall_);
}

// --- step machine

void BattleTutorial::ExecuteCurrentStep() {
  // Past the last step this returns without a word: CurrentStep equal to the size is the finished
  // state.
  if (CurrentStep < 0 || CurrentStep >= int(Steps.size())) return;
  Log("Executing step " + std::to_string(CurrentStep));
  // Must come before the step is invoked, since the step arms its own triggers; clearing
  // afterwards would remove them and leave the step with no way on.
  ClearAllNextStepTriggers();
  // A copy: the step may replace the list (a test, a restart).
  const TutorialBattleStep step = Steps[std::size_t(CurrentStep)];
  step.Invoke();
}

// With 5 steps, the call made in step 4 moves the counter to 5 and runs nothing; a further call
// only logs the end, so the counter stays at 5.
void BattleTutorial::IncrementStepAndExecute() {
  if (CurrentStep >= int(Steps.size())) {
    Log("End of steps reached");
    return;
  }
  ++CurrentStep;
  ExecuteCurrentStep();
}

// The callback that the triggers share. It does not know which step it was armed for and moves on
// from whatever step is current, so triggers left over from an earlier step would skip one; that
// is why each step starts with a clearing.
std::function<void()> BattleTutorial::Advance() {
  engine::Weak<BattleTutorial> self(this);
  return [self] { engine::IfAlive(self, [](BattleTutorial& t) { t.IncrementStepAndExecute(); }); };
}

// Undoes what SetNextStepTrigger may have set, whichever trigger it was, and switches the guided
// buttons off. SetNextStepTrigger switches on only the button it waits for, so the player cannot
// press ahead. The lock and sell buttons are switched off here too, and no trigger switches them
// on again. The three unit slots lose only their callbacks.
void BattleTutorial::ClearAllNextStepTriggers() {
  BattleUI_Page* page = battleUI.Get();
  BattleUI_ShopButton* shopButton = page ? page->shopButtonController.Get() : nullptr;
  BattleUI_Shop* shop = page ? page->shopController.Get() : nullptr;
  PageElement_TutorialSpeak* narrator = tutorialSpeak.Get();
  if (page)
    if (BattleUI_MatchPlacementEndScreen* end = page->endScreenController.Get()) end->OnButtonExitClick = nullptr;
  if (shopButton) {
    shopButton->OnShopButtonClicked = nullptr;
    Interactable(shopButton->buttonShop, false);
  }
  if (shop) {
    shop->OnButtonRerollClicked = nullptr;
    shop->OnButtonArmySizeClicked = nullptr;
    shop->OnButtonSlotAClicked = nullptr;
    shop->OnButtonSlotBClicked = nullptr;
    shop->OnButtonSlotCClicked = nullptr;
    Interactable(shop->buttonLevelUp, false);
    Interactable(shop->buttonRefresh, false);
    Interactable(shop->buttonLock, false);
  }
  if (narrator) {
    narrator->OnContinueClicked = nullptr;
    Interactable(narrator->continueButton, false);
  }
  // A delayed call already started goes on running; it looks at OnTimerExpired when it ends and
  // does nothing if that is still empty.
  OnTimerExpired = nullptr;
  armedEvents_.Clear();
  // The flag is needed because the saved handler may itself be empty. Without it, a clearing with
  // nothing armed would overwrite the panel's own click handler with an empty one.
  if (synergyArmed_) {
    synergyArmed_ = false;
    if (page)
      if (BattleUI_SynergyController* synergies = page->synergyController.Get())
        synergies->OnSynergyClicked = synergyClickBefore_;
    synergyClickBefore_ = nullptr;
  }
  if (page)
    if (BattleUI_InfoBoxUnit* info = page->infoBoxUnit.Get()) Interactable(info->buttonSell, false);
  // The world effect may stay on show after its step, but it no longer takes clicks.
  if (PageElement_FocusEffect* focus = CurrentFocusEffect.Get()) {
    focus->ToggleInteractable(false);
    focus->OnClick = nullptr;
  }
}

// Keeps the tutorial from getting stuck when the fight cannot be played: the narrator shows the
// error and its continue button becomes a retry. The step counter does not move and armedEvents_
// is left alone, so the round end that follows a successful retry still advances the step.
void BattleTutorial::OnFightFailed(const std::string& error) {
  PageElement_TutorialSpeak* narrator = tutorialSpeak.Get();
  if (!narrator) return;
  ToggleUIModule(UIModule::TUTORIAL_SPEAK, true);
  // The request's own error text (the catalogue has no line for it); continue retries.
  narrator->Show(error);
  engine::Weak<BattleTutorial> self(this);
  // The round's end stays the gate; continue asks for the fight again.
  narrator->OnContinueClicked = [self] {
    engine::IfAlive(self, [](BattleTutorial& t) {
      if (PageElement_TutorialSpeak* n = t.tutorialSpeak.Get()) {
        // Disarmed before the retry, so a second press cannot ask for the same fight twice.
        n->OnContinueClicked = nullptr;
        Interactable(n->continueButton, false);
      }
      t.ToggleUIModule(UIModule::TUTORIAL_SPEAK, false);
      // Should this fail as well, the subscription to the failure event is still in place and
      // brings up the message again.
      t.DataPlayBattle();
    });
  };
  Interactable(narrator->continueButton, true);
}

// Adds a trigger to those already armed and does not replace them, so a step can wait for several
// things; the first to fire starts the next step, which clears the rest. The widget or manager has
// to exist at the time of the call: if it is missing, nothing is armed and no error is logged.
void BattleTutorial::SetNextStepTrigger(TriggerType type) {
  BattleUI_Page* page = battleUI.Get();
  BattleUI_Shop* shop = page ? page->shopController.Get() : nullptr;
  BattleEngine* engine = Engine();
  std::function<void()> advance = Advance();
  // Takes a function that picks the event, not the event itself, so that the engine is only
  // dereferenced after the null check. The subscription is kept in armedEvents_, which is how the
  // next clearing ends it.
  auto onEngine = [&](engine::Event<>& (*pick)(BattleEngine&)) {
    if (engine) armedEvents_ += pick(*engine).Add(advance);
  };
  switch (type) {
    case TriggerType::BATTLE_ENGINE_ROUND_END:
      onEngine([](BattleEngine& e) -> engine::Event<>& { return e.OnLocalBattleEnd; });
      // A fight that could not be played would leave the step waiting for ever.
      if (engine) {
        engine::Weak<BattleTutorial> self(this);
        armedEvents_ += engine->OnLocalBattleFightFailed.Add([self](const std::string& error) {
          engine::IfAlive(self, [&error](BattleTutorial& t) { t.OnFightFailed(error); });
        });
      }
      break;
    case TriggerType::BATTLE_ENGINE_BENCH_EMPTY:
      onEngine([](BattleEngine& e) -> engine::Event<>& { return e.OnLocalBenchIsEmpty; });
      break;
    case TriggerType::BATTLE_ENGINE_BENCH_ONE_UNIT_LEFT:
      onEngine([](BattleEngine& e) -> engine::Event<>& { return e.OnLocalBenchOneUnitLeft; });
      break;
    case TriggerType::HOVER_BOX_CLOSED:
      if (HoverBoxManager* boxes = GUIManager::HoverBox()) armedEvents_ += boxes->OnHide.Add(advance);
      break;
    // Only stores the callback; StartTimer does the counting. The two can be called in either
    // order within a step, because the callback is read when the time is up.
    case TriggerType::TIMER_EXPIRED: OnTimerExpired = advance; break;
    case TriggerType::UI_BUTTON_OPEN_SHOP_CLICKED:
      if (BattleUI_ShopButton* button = page ? page->shopButtonController.Get() : nullptr) {
        button->OnShopButtonClicked = advance;
        Interactable(button->buttonShop, true);
      }
      break;
    case TriggerType::UI_END_SCREEN_CONTROLLER_CLICKED:
      if (BattleUI_MatchPlacementEndScreen* end = page ? page->endScreenController.Get() : nullptr)
        end->OnButtonExitClick = advance;
      break;
    case TriggerType::UI_SHOP_ARMY_SIZE_CLICKED:
      if (shop) {
        shop->OnButtonArmySizeClicked = advance;
        Interactable(shop->buttonLevelUp, true);
      }
      break;
    case TriggerType::UI_SHOP_REROLL_CLICKED:
      if (shop) {
        shop->OnButtonRerollClicked = advance;
        Interactable(shop->buttonRefresh, true);
      }
      break;
    // Unlike the reroll and army size buttons, the slots are not switched on here, as the clearing
    // does not switch them off.
    case TriggerType::UI_SHOP_SLOT_A_CLICKED:
      if (shop) shop->OnButtonSlotAClicked = advance;
      break;
    case TriggerType::UI_SHOP_SLOT_B_CLICKED:
      if (shop) shop->OnButtonSlotBClicked = advance;
      break;
    case TriggerType::UI_SHOP_SLOT_C_CLICKED:
      if (shop) shop->OnButtonSlotCClicked = advance;
      break;
    case TriggerType::UI_TUTORIAL_MESSAGE_CONTINUE_CLICKED:
      if (PageElement_TutorialSpeak* narrator = tutorialSpeak.Get()) {
        narrator->OnContinueClicked = advance;
        Interactable(narrator->continueButton, true);
      }
      break;
    case TriggerType::UI_SYNERGY_HALVAREN_CLICKED:
      if (BattleUI_SynergyController* synergies = page ? page->synergyController.Get() : nullptr) {
        // The panel's own click handling stays; the tutorial listens beside it.
        synergyClickBefore_ = synergies->OnSynergyClicked;
        synergyArmed_ = true;
        engine::Weak<BattleTutorial> self(this);
        // The closure has its own copy, so the panel's handling goes on even after the tutorial is
        // destroyed. Arm this once per step: a second arming without a clearing between would save
        // the tutorial's own wrapper as the handler to restore.
        auto before = synergyClickBefore_;
        synergies->OnSynergyClicked = [self, before](const Synergy& syn) {
          if (before) before(syn);
          engine::IfAlive(self, [&syn](BattleTutorial& t) { t.OnSynergyControllerClicked(syn); });
        };
      }
      break;
    case TriggerType::WORLD_FOCUS_EFFECT_CLICKED:
      // Needs an effect already on show, so the step has to raise the world highlight before it
      // arms this trigger.
      if (PageElement_FocusEffect* focus = CurrentFocusEffect.Get()) {
        focus->OnClick = advance;
        focus->ToggleInteractable(true);
      }
      break;
  }
}

// A click on another synergy still reaches the panel's handler but leaves the step waiting.
void BattleTutorial::OnSynergyControllerClicked(const Synergy& syn) {
  if (syn.Type == Synergy::SynergyType::FACTION_HALVAREN) IncrementStepAndExecute();
}

// --- page operations

void BattleTutorial::InitModule(UIModule module) {
  // Sets up one part of the page at a time, so a step can bring in a widget when it is first
  // needed. Modules without a case here are ignored.
  BattleUI_Page* page = battleUI.Get();
  if (!page) return;
  switch (module) {
    case UIModule::TUTORIAL_SPEAK:
      if (PageElement_TutorialSpeak* narrator = tutorialSpeak.Get()) narrator->Init();
      break;
    case UIModule::BUTTON_OPEN_SHOP:
      if (BattleUI_ShopButton* button = page->shopButtonController.Get()) button->Setup(page);
      break;
    case UIModule::SHOP:
      if (BattleUI_Shop* shop = page->shopController.Get()) shop->Init(page);
      break;
    case UIModule::PARTICIPANTS:
      if (BattleUI_ParticipantsController* panel = page->participantController.Get()) {
        panel->TutorialBlock = false;
        BattleEngine* engine = Engine();
        if (engine && engine->CurrentBattleInfo() && engine->CurrentBattleInfo()->Players) {
          // The panel adds its made-up participants to the map it is given: a copy.
          BattleInfo::PlayerMap players = *engine->CurrentBattleInfo()->Players;
          panel->SetupAndUpdateParticipants(players, BattleConfig::LOCAL_PLAYER_ONE_ID(), page);
        }
      }
      break;
    case UIModule::SYNERGY_CONTROLLER:
      if (BattleUI_SynergyController* synergies = page->synergyController.Get()) synergies->Setup();
      break;
    case UIModule::CONTEXT_BUTTONS:
      if (BattleUI_ContextButtons* buttons = page->contextButtons.Get()) {
        buttons->Setup(page);
        // Comes after Setup, so the three toggles end up off whatever Setup does to them.
        Interactable(buttons->battleLogToggle, false);
        Interactable(buttons->plusStatsToggle, false);
        Interactable(buttons->scoreBoardToggle, false);
      }
      break;
    default: break;
  }
}

void BattleTutorial::ToggleUIModule(UIModule module, bool toggle) {
  // Shows or hides a part of the page or the battlefield. Highlights and one-off animations have
  // their own methods, and a module that belongs to one of those falls through to the default and
  // does nothing.
  BattleUI_Page* page = battleUI.Get();
  if (!page) return;
  switch (module) {
    case UIModule::TUTORIAL_SPEAK:
      // Only hiding is handled here; the narrator appears when it is given a text to show.
      if (PageElement_TutorialSpeak* narrator = tutorialSpeak.Get(); narrator && !toggle) narrator->Hide();
      break;
    case UIModule::BUTTON_OPEN_SHOP:
      if (BattleUI_ShopButton* button = page->shopButtonController.Get()) button->Toggle(toggle);
      break;
    case UIModule::SHOP:
      if (BattleUI_Shop* shop = page->shopController.Get()) shop->Show(toggle);
      break;
    case UIModule::END_GAME_PLACEMENT:
      if (BattleUI_MatchPlacementEndScreen* end = page->endScreenController.Get()) end->TutorialPlacement(toggle);
      break;
    case UIModule::GRID_PLACEMENT:
      if (BattlefieldController* battlefield = Battlefield(); battlefield && battlefield->placementGrid) {
        PlacementGrid* grid = battlefield->placementGrid;
        // The highlight, the grid mode and endGameDisable change together: on shows the allowed
        // tiles and clears the disable flag, off hides both and sets it.
        grid->ShowHighlight(toggle ? PlacementGrid::HighlightTileMode::ALLOWED
                                   : PlacementGrid::HighlightTileMode::NONE);
        grid->Show(toggle ? PlacementGrid::GridMode::GRID_ALLOWED : PlacementGrid::GridMode::NONE);
        grid->endGameDisable = !toggle;
      }
      break;
    case UIModule::UNIT_COUNT:
      if (BattleUI_BoardUnitCounter* counter = page->boardUnitCounter.Get()) counter->ToggleShow(toggle);
      break;
    case UIModule::ARENA_CAPTAIN_SELF: ToggleCaptains(PlayerID::SELF, toggle); break;
    case UIModule::ARENA_CAPTAIN_AI: ToggleCaptains(PlayerID::AI, toggle); break;
    case UIModule::UNIT_INFO_BOX: SelectUnit(toggle); break;
    case UIModule::SHOW_HALVAREN_HOVERBOX:
      if (BattleUI_SynergyController* synergies = page->synergyController.Get())
        synergies->ShowHalvarenHoverbox(toggle);
      break;
    default: break;
  }
}

// Switches the glow or focus effect of one target. The targets fall into two groups: widgets that
// own an effect, and points in the battlefield, which borrow one from the pool and share
// CurrentFocusEffect.
void BattleTutorial::ToggleUIHighlight(UIModule module, bool toggle) {
  BattleUI_Page* page = battleUI.Get();
  if (!page) return;
  // Takes a pointer to the member, so one helper serves the five effects that are fields of the
  // shop and checks the shop and the effect in one place.
  auto shopFocus = [&](engine::Weak<PageElement_FocusEffect> BattleUI_Shop::*field) {
    if (BattleUI_Shop* shop = page->shopController.Get())
      if (PageElement_FocusEffect* focus = (shop->*field).Get()) focus->ActivateFocusEffect(toggle);
  };
  auto benchFocus = [&](int slot) {
    BattleUI_Bench* bench = page->benchController.Get();
    // A bench with fewer holders than the slot asked for is left as it is.
    if (!bench || slot >= int(bench->unitHolders.size())) return;
    if (BattleUI_BenchUnitHolder* holder = bench->unitHolders[std::size_t(slot)].Get())
      if (PageElement_FocusEffect* focus = holder->focusEffect.Get()) focus->ActivateFocusEffect(toggle);
  };
  switch (module) {
    case UIModule::BUTTON_OPEN_SHOP_GLOW:
      if (BattleUI_ShopButton* button = page->shopButtonController.Get()) button->ActivateFocusEffect(toggle);
      break;
    case UIModule::HALVAREN_SYNERGY_GLOW:
      if (BattleUI_SynergyController* synergies = page->synergyController.Get()) synergies->ShowcaseHalvaren(toggle);
      break;
    case UIModule::FIGHTER_SYNERGY_GLOW:
      if (BattleUI_SynergyController* synergies = page->synergyController.Get()) synergies->ShowcaseFighter(toggle);
      break;
    case UIModule::SHOP_UNIT_SLOT_A_GLOW: shopFocus(&BattleUI_Shop::focusEffectSlotA); break;
    case UIModule::SHOP_UNIT_SLOT_B_GLOW: shopFocus(&BattleUI_Shop::focusEffectSlotB); break;
    case UIModule::SHOP_UNIT_SLOT_C_GLOW: shopFocus(&BattleUI_Shop::focusEffectSlotC); break;
    case UIModule::SHOP_REROLL_GLOW: shopFocus(&BattleUI_Shop::focusEffectReroll); break;
    case UIModule::SHOP_ARMY_SIZE_GLOW: shopFocus(&BattleUI_Shop::focusEffectArmySize); break;
    case UIModule::HALVAREN_SYNERGY_FOCUS:
      if (BattleUI_SynergyController* synergies = page->synergyController.Get())
        synergies->TutorialToggleFocusEffectOnHalvaren(toggle);
      break;
    case UIModule::BENCH_SLOT_A_GLOW:
    case UIModule::BENCH_SLOT_B_GLOW:
    case UIModule::BENCH_SLOT_C_GLOW:
    case UIModule::BENCH_SLOT_D_GLOW:
    case UIModule::BENCH_SLOT_E_GLOW:
    // The slot index is the distance from slot A, so C gives 2 and F gives 5. This holds only
    // while the six values stay next to each other and in order in the enum.
    case UIModule::BENCH_SLOT_F_GLOW: benchFocus(int(module) - int(UIModule::BENCH_SLOT_A_GLOW)); break;
    case UIModule::PARTICIPANT_GLOW:
      if (BattleUI_ParticipantsController* panel = page->participantController.Get())
        panel->ParticipantsGlowEffect(toggle);
      break;
    case UIModule::CAPTAIN_STATS_GLOW:
      if (BattleUI_FightingCaptainsStats* own = GetCaptainStatusBar(PlayerID::SELF))
        own->FightingCaptainsStatsGlowEffect(toggle);
      break;
    case UIModule::UNIT_INFO_SYNERGY_GLOW:
      if (BattleUI_InfoBoxUnit* info = page->infoBoxUnit.Get()) info->SynergyGlowEffect(toggle);
      break;
    // The three types mark the same unit and differ only in the effect: a prompt, a ring or a
    // spawn explosion.
    case UIModule::WORLD_SPACE_OWN_UNIT_TYPE_1:
      ToggleFocusEffectOnOwnUnit(toggle, EffectType::INTERACTION_PROMPT);
      break;
    case UIModule::WORLD_SPACE_OWN_UNIT_TYPE_2: ToggleFocusEffectOnOwnUnit(toggle, EffectType::GLOW_RING); break;
    case UIModule::WORLD_SPACE_OWN_UNIT_TYPE_3: ToggleFocusEffectOnOwnUnit(toggle, EffectType::SPAWN_EXPLOSION); break;
    case UIModule::WORLD_SPACE_OWN_CAPTAIN: ToggleFocusEffectOnOwnCaptain(toggle, EffectType::GLOW_RING); break;
    case UIModule::WOLRD_SPACE_EMPTY_SPACE:
      ToggleFocusEffectInEmptySpace(toggle, EffectType::INTERACTION_PROMPT);
      break;
    case UIModule::CAPTAIN_MODEL_GLOW:
      if (BattleUI_FightingCaptainsStats* own = GetCaptainStatusBar(PlayerID::SELF))
        own->FightingCaptainsModelGlowEffect(toggle);
      break;
    default: break;  // widgets without a highlight of their own
  }
}

// toggle counts only for the captain stats, the placement arrow and the synergy icons. The army
// count and both participant animations play whatever its value, so passing false does not stop or
// undo them.
void BattleTutorial::PlayAnimation(UIModule module, bool toggle) {
  BattleUI_Page* page = battleUI.Get();
  if (!page) return;
  switch (module) {
    case UIModule::SHOWCASE_CAPTAIN_STATS:
      if (BattleUI_FightingCaptainsStats* own = GetCaptainStatusBar(PlayerID::SELF)) own->ShowcaseIcons(toggle);
      break;
    case UIModule::SHOWCASE_CAPTAIN_ARMY_COUNT:
      if (BattleUI_FightingCaptainsStats* own = GetCaptainStatusBar(PlayerID::SELF)) own->ShowcaseArmySize();
      break;
    case UIModule::SHOWCASE_PARTICIPANTS:
      if (BattleUI_ParticipantsController* panel = page->participantController.Get()) panel->ShowcaseParticipants();
      break;
    case UIModule::REMOVE_TWO_PARTICIPANTS:
      if (BattleUI_ParticipantsController* panel = page->participantController.Get()) panel->TweenOutBottomTwo();
      break;
    case UIModule::PLACEMENT_ARROW:
      if (BattlePlacementController* placement = page->placementController.Get())
        if (BoardPlacerHighlighter* arrow = placement->PlacerHighlighter()) {
          BattleBoard* board = placement->Board();
          // Showing the line needs the board, hiding it does not. With toggle on and no board,
          // neither branch runs and the arrow stays as it was.
          if (toggle && board)
            arrow->ShowLine(PLACEMENT_ARROW_START, board->node());
          else if (!toggle)
            arrow->HideLine();
        }
      break;
    case UIModule::SYNERGY_ICON_ON_UNITS: ToggleSynergySymbol(toggle); break;
    default: break;
  }
}

// --- supporting operations

BattleUI_FightingCaptainsStats* BattleTutorial::GetCaptainStatusBar(PlayerID id) const {
  BattleUI_Page* page = battleUI.Get();
  BattleUI_FightingCaptainsController* captains = page ? page->fightingCaptainsController.Get() : nullptr;
  if (!captains) return nullptr;
  // The local player's panel is the left one and the opponent's the right one.
  return (id == PlayerID::SELF ? captains->leftCaptainElement : captains->rightCaptainElement).Get();
}

std::shared_ptr<BattlePlayer> BattleTutorial::GetPlayer(PlayerID id) const {
  BattleEngine* engine = Engine();
  if (!engine || !engine->CurrentBattleInfo()) return nullptr;
  // The tutorial battle has two fixed player ids; anything other than SELF is taken as the second
  // player.
  return engine->CurrentBattleInfo()->GetPlayerFromID(id == PlayerID::SELF ? BattleConfig::LOCAL_PLAYER_ONE_ID()
                                                                           : BattleConfig::LOCAL_PLAYER_TWO_ID);
}

void BattleTutorial::UpdateCaptainStatusBars(PlayerID id) {
  if (BattleUI_FightingCaptainsStats* panel = GetCaptainStatusBar(id)) panel->UpdatePlayerInfo(GetPlayer(id));
}

// Puts a captain on the battlefield and shows the matching panel, or removes both. Holder 0
// belongs to the local player and holder 1 to the opponent. A player without a captain gets no
// model, but the panel is still filled and shown.
void BattleTutorial::ToggleCaptains(PlayerID id, bool toggle) {
  const int holder = id == PlayerID::SELF ? 0 : 1;
  BattlefieldController* battlefield = Battlefield();
  BattleUI_FightingCaptainsStats* panel = GetCaptainStatusBar(id);
  if (toggle) {
    std::shared_ptr<BattlePlayer> player = GetPlayer(id);
    if (player && !player->Stats.Captain)
      Log(" >>> the player has no captain from the catalogue: none is put on the battlefield");
    else if (player && battlefield)
      battlefield->LocalChangeCaptain(player->Stats.Captain, holder);
    if (player && panel) panel->UpdatePlayerInfo(player);
  } else if (battlefield) {
    battlefield->LocalClearCaptainHolder(holder);
  }
  // Runs in both directions and even when no player was found, so the panel's visibility follows
  // toggle in each case.
  if (panel) panel->ToggleVisibility(toggle);
}

// Goes by unit type alone and takes the first match in the order of UnitsOnBoard; the owner is not
// compared. The optional out parameter is written as soon as a unit matches, even if it has no
// board unit and the result is null, and is left untouched when none matches.
BoardUnit* BattleTutorial::OwnAegant(std::shared_ptr<Unit>* unit) const {
  BattleEngine* engine = Engine();
  if (!engine || !engine->CurrentBattleInfo()) return nullptr;
  const BattleInfo& info = *engine->CurrentBattleInfo();
  for (const std::shared_ptr<Unit>& u : info.UnitsOnBoard) {
    if (!u || u->Type != Unit::UnitType::AEGANT) continue;
    if (unit) *unit = u;
    return AsBoardUnit(info.GetBoardUnitFromBoardID(u->BattleID));
  }
  return nullptr;
}

// Goes through the placement controller's selection event, so its listeners react as they would to
// a selection by the player. Null means no selection, so switching on with no such unit on the
// board has the same effect as switching off.
void BattleTutorial::SelectUnit(bool toggle) {
  BattleUI_Page* page = battleUI.Get();
  BattlePlacementController* placement = page ? page->placementController.Get() : nullptr;
  if (!placement) return;
  placement->OnUnitSelection.Invoke(toggle ? OwnAegant() : nullptr);
}

// Switching off ignores the type, since only one world effect is tracked. The unit's position is
// read once, so the effect marks where the unit stood at the time of the call.
void BattleTutorial::ToggleFocusEffectOnOwnUnit(bool toggle, EffectType type) {
  if (!toggle) return HideFocusEffect();
  BoardUnit* unit = OwnAegant();
  if (!unit) {
    Log(" >>> ERROR: unit not found");
    return;
  }
  ShowFocusOnWorldObjectInScreenSpace(unit->node()->position(), WORLD_FOCUS_SCALE, type);
}

void BattleTutorial::ToggleFocusEffectOnOwnCaptain(bool toggle, EffectType type) {
  if (!toggle) return HideFocusEffect();
  BattlefieldController* battlefield = Battlefield();
  BattleRealm* realm = battlefield ? battlefield->CurrentBattleRealm() : nullptr;
  // Uses the realm's place for the captain and not the model, so the effect can be shown even when
  // no captain stands there. Index 0 matches the local player's holder in ToggleCaptains.
  engine::Node* spot =
      realm && !realm->captainPositionTransforms.empty() ? realm->captainPositionTransforms[0].Get() : nullptr;
  if (!spot) {
    Log(" >>> ERROR: captain position not found");
    return;
  }
  ShowFocusOnWorldObjectInScreenSpace(spot->position(), WORLD_FOCUS_SCALE, type);
}

void BattleTutorial::ToggleFocusEffectInEmptySpace(bool toggle, EffectType type) {
  if (!toggle) return HideFocusEffect();
  ShowFocusOnWorldObjectInScreenSpace(EMPTY_SPACE_POINT, WORLD_FOCUS_SCALE, type);
}

// Takes an effect from the pool, places it over a point of the 3D scene and starts it. The point
// is projected to a share of the screen first and then scaled to the canvas, so the result fits
// any canvas size.
void BattleTutorial::ShowFocusOnWorldObjectInScreenSpace(engine::Vector3 transformTarget, float scale,
                                                         EffectType type) {
  BattleUI_Page* page = battleUI.Get();
  GUIPoolManager* pool = GUIManager::Pool();
  if (!page || !pool) return;
  auto* focus = pool->GetAndParentObject<PageElement_FocusEffect>(UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT,
                                                                  page->node(), scale);
  if (!focus) return;
  // Only the latest effect is remembered, so one already on show should be hidden before another
  // is raised, or HideFocusEffect can no longer reach it.
  CurrentFocusEffect = focus;
  engine::Vector2 viewport{0, 0};
  if (CameraManager* cameras = GUIManager::Camera())
    if (engine::Camera* camera = cameras->CurrentBaseCamera()) {
      const engine::Vector3 v = camera->WorldToViewportPoint(transformTarget);
      viewport = {v.x, v.y};
    }
  engine::Vector2 canvas{0, 0};
  if (PageManager* pages = GUIManager::Page(); pages && pages->mainCanvas) canvas = pages->mainCanvas->size;
  // Viewport values run from 0 to 1 from a corner, while the anchored position is counted from the
  // middle, hence the half size taken off. On a 1920 x 1080 canvas, (0.75, 0.5) gives 1440 - 960 =
  // 480 and 540 - 540 = 0. Without a camera the viewport stays (0, 0) and the effect lands at
  // (-960, -540).
  if (auto* rect = focus->node()->GetComponent<engine::RectTransform>())
    rect->anchoredPosition = {viewport.x * canvas.x - canvas.x / 2, viewport.y * canvas.y - canvas.y / 2};
  // Started only after it has been placed, so a pooled effect does not begin where it was last
  // used.
  switch (type) {
    case EffectType::SPAWN_EXPLOSION: focus->ActivateSpawnEffect(); break;
    case EffectType::GLOW_RING: focus->UnitGlowEffect(true); break;
    case EffectType::INTERACTION_PROMPT: focus->ActivateFocusEffect(true); break;
  }
}

// Ends the current world effect whichever of the three types it is; with none raised yet there is
// nothing to do.
void BattleTutorial::HideFocusEffect() {
  PageElement_FocusEffect* focus = CurrentFocusEffect.Get();
  if (!focus) return;
  focus->ReturnToPool();
  focus->ActivateFocusEffect(false);
}

// Covers the units of both sides. Units without a board unit, or with a status bar of another
// kind, are skipped.
void BattleTutorial::ToggleSynergySymbol(bool toggle) {
  BattleEngine* engine = Engine();
  if (!engine || !engine->CurrentBattleInfo()) return;
  const BattleInfo& info = *engine->CurrentBattleInfo();
  for (const std::shared_ptr<Unit>& u : info.UnitsOnBoard) {
    BoardUnit* unit = u ? AsBoardUnit(info.GetBoardUnitFromBoardID(u->BattleID)) : nullptr;
    if (auto* bar = unit ? dynamic_cast<BattleUI_UnitStatusBar*>(unit->BattleStatusBar) : nullptr)
      bar->SetSynergyIcon(toggle);
  }
}

// Here true blocks and false frees the placement, the reverse of the other toggles, where true
// switches something on.
void BattleTutorial::TogglePlacementInteractionBlocked(bool toggle) {
  BattleUI_Page* page = battleUI.Get();
  if (BattlePlacementController* placement = page ? page->placementController.Get() : nullptr)
    placement->AllInteractionBlocked = toggle;
}

// There is one timer: starting it again cancels the call still pending, so an earlier delay cannot
// end a later wait.
void BattleTutorial::StartTimer(float timeInSeconds) {
  engine::Tweens::Cancel(timerCall_);
  engine::Weak<BattleTutorial> self(this);
  timerCall_ = engine::Tweens::DelayedCall(this, timeInSeconds, [self] {
                 engine::IfAlive(self, [](BattleTutorial& t) {
                   // Called through a copy, because advancing the step clears OnTimerExpired while
                   // the callback is still running.
                   if (auto expired = t.OnTimerExpired) expired();
                 });
               }).id();
}

void BattleTutorial::BlockHoverBoxHide() {
  if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->BlockHide();
}

void BattleTutorial::HideHoverBox() {
  if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->Hide(true);
}

// --- engine feed

void BattleTutorial::RaisePlayersUpdated() {
  // The data methods below change the player objects in place, which nobody would notice by
  // itself; this raises the engine's update event so that the page reads the new values. The local
  // player is passed as the second argument even when the opponent was the one changed.
  BattleEngine* engine = Engine();
  if (!engine || !engine->CurrentBattleInfo() || !engine->CurrentBattleInfo()->Players) return;
  if (engine->OnAction_BattlePlayersUpdated.HasSubscribers())
    engine->OnAction_BattlePlayersUpdated.Invoke(*engine->CurrentBattleInfo()->Players, GetPlayer(PlayerID::SELF));
}

// changeByValue is added, not set: 3 gold and -2 gives 1. Nothing holds the sum at zero, so a step
// must not take more than the player has. The captain panel is refreshed only on request, which
// lets a step change the data first and show it later.
void BattleTutorial::DataUpdatePlayerCurrency(PlayerID id, int changeByValue, bool updateStatusBar) {
  std::shared_ptr<BattlePlayer> player = GetPlayer(id);
  if (!player) return;
  player->Stats.Gold += changeByValue;
  RaisePlayersUpdated();
  if (updateStatusBar) UpdateCaptainStatusBars(id);
}

// Also a difference: a limit of 3 and a change of 1 gives 4.
void BattleTutorial::DataUpdatePlayerMaxBoardUnits(PlayerID id, int changeByValue, bool updateStatusBar) {
  std::shared_ptr<BattlePlayer> player = GetPlayer(id);
  if (!player) return;
  player->Stats.MaxBoardUnits += changeByValue;
  RaisePlayersUpdated();
  if (updateStatusBar) UpdateCaptainStatusBars(id);
}

// Unlike the two methods above, this sets the cost outright, and it leaves the captain panel
// alone.
void BattleTutorial::DataUpdatePlayerArmySizeIncreaseCost(PlayerID id, int value) {
  std::shared_ptr<BattlePlayer> player = GetPlayer(id);
  if (!player) return;
  player->Stats.BoardUnitSlotCost = value;
  RaisePlayersUpdated();
}

void BattleTutorial::DataCreateShopData(Unit::UnitType unitA, Unit::UnitType unitB, Unit::UnitType unitC) {
  if (BattleEngine* engine = Engine()) engine->LocalAddUnitsToShop(unitA, unitB, unitC);
}

void BattleTutorial::DataAddUnitToBoard(Unit::UnitType type, engine::Vector2 position) {
  if (BattleEngine* engine = Engine()) engine->LocalAddUnitToBoard(type, position);
}

// Hands the engine new units that carry only type and position. Ids, levels and whatever else the
// given units hold are left behind, and the given list is not changed. Null entries are dropped,
// so the engine may get fewer units than were passed.
void BattleTutorial::DataAddUnitsToBoard(const BattleInfo::UnitList& units) {
  BattleEngine* engine = Engine();
  if (!engine) return;
  BattleInfo::UnitList plain;
  for (const std::shared_ptr<Unit>& u : units) {
    if (!u) continue;
    auto only = std::make_shared<Unit>();
    only->Type = u->Type;
    // TypeID repeats Type as a number and has to be set with it, or the two would disagree.
    only->TypeID = int(u->Type);
    only->BoardPosition = u->BoardPosition;
    plain.push_back(std::move(only));
  }
  engine->LocalAddUnitsToBoard(plain);
}

// Translates the tutorial's player id into the engine's own enum; anything but SELF removes the
// opponent's team.
void BattleTutorial::DataRemoveTeamFromBoard(PlayerID id) {
  if (BattleEngine* engine = Engine())
    engine->LocalRemoveTeamFromBoard(id == PlayerID::SELF ? BattleEngine::TutorialPlayerID::SELF
                                                          : BattleEngine::TutorialPlayerID::AI);
}

// Returns no result: the outcome arrives as the engine's battle end or fight failed event. The
// round end trigger listens to both, so a step should arm it before it starts the fight.
void BattleTutorial::DataPlayBattle() {
  if (BattleEngine* engine = Engine()) engine->LocalPlayBattle();
}

// The strings are the names by which content refers to the component and its field, so a rename
// here has to be made in the content too. Only the narrator is bound this way; the page is handed
// over in Init.
void BattleTutorial::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleTutorial>("BattleTutorial")
      .Field("tutorialSpeak", &BattleTutorial::tutorialSpeak);
}

}  // namespace Skarnvald
