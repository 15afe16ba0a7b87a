// The tutorial match against Grelbo, one step per entry: meet the narrator, the captain and
// the players; watch a first fight; buy copies of the Aegant to upgrade it; buy and place
// more units; learn synergies; raise the army size; four fights, then the placement
// screen. Gold is paid by the step after each click, at fixed prices.
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {
// Builds one unit of an opponent's line-up. TypeID is the enum value as a number, so the two can't
// disagree; y is the row, so (2, 4) stands in row 4.
std::shared_ptr<Unit> At(Unit::UnitType type, float x, float y) {
  auto unit = std::make_shared<Unit>();
  unit->Type = type;
  unit->TypeID = int(type);
  unit->BoardPosition = {x, y};
  return unit;
}
}  // namespace

// Queues the match as closures and runs none of them here. Each step does its work and then arms
// the trigger that lets the next one start; the last step alone arms nothing. Steps are found by
// position, so adding or removing one shifts the numbers in the section comments and the total of
// 60 that the tests expect.
void BattleTutorial::InitializeSteps() {
  using M = UIModule;
  using G = TriggerType;
  using UT = Unit::UnitType;
  using T = TranslatedTerm::Tutorial;
  constexpr PlayerID self = PlayerID::SELF;

  auto step = [this](std::function<void()> actions) { Steps.emplace_back(std::move(actions)); };
  auto say = [this](const std::string& text) {
    if (PageElement_TutorialSpeak* narrator = tutorialSpeak.Get()) narrator->Show(text);
  };
  auto hideNarrator = [this] { ToggleUIModule(M::TUTORIAL_SPEAK, false); };
  // Takes a change, not a balance, so purchases pass a negative number. The script's charges add
  // up to 77 of the 100 set in step 0: 26 for the Aegants and their rerolls, 8 for the next two
  // units, 8 for the three after them and 35 for army size.
  auto gold = [this](int change) { DataUpdatePlayerCurrency(self, change, true); };
  auto glow = [this](M module, bool on) { ToggleUIHighlight(module, on); };
  auto shop = [this](bool open) { ToggleUIModule(M::SHOP, open); };
  auto captainAI = [this](bool on) { ToggleCaptains(PlayerID::AI, on); };
  auto opponent = [this](const BattleInfo::UnitList& units) { DataAddUnitsToBoard(units); };
  // The captain leaves first, then its team.
  auto removeOpponent = [this] {
    ToggleCaptains(PlayerID::AI, false);
    DataRemoveTeamFromBoard(PlayerID::AI);
  };
  // A step that arms no gate ends the script there, since nothing else moves it on.
  auto gate = [this](G trigger) { SetNextStepTrigger(trigger); };
  auto next = [gate] { gate(G::UI_TUTORIAL_MESSAGE_CONTINUE_CLICKED); };
  // The timer alone doesn't advance the script: its end counts because TIMER_EXPIRED is armed as
  // well.
  auto afterOneSecond = [this, gate] {
    StartTimer(1);
    gate(G::TIMER_EXPIRED);
  };
  // A paid click: the price, one glow off, the next on, the next gate.
  auto paid = [=](int price, M off, M on, G trigger) {
    // The returned step runs after the click it charges for, so price and off belong to the slot
    // just tapped, on and trigger to the next one. For example, paid(3, slot A glow, slot B glow,
    // slot B clicked) runs once A is tapped: 3 gold go, the glow moves to B and B is awaited. A
    // price of 0 skips the charge.
    return [=] {
      if (price) gold(-price);
      glow(off, false);
      glow(on, true);
      gate(trigger);
    };
  };
  // Built once, while the steps are being queued. The closures capture the lists by value, as
  // these locals are gone by the time a step runs.
  const BattleInfo::UnitList firstOpponents = {At(UT::COBALTIMP, 2, 4)};
  const BattleInfo::UnitList secondOpponents = {At(UT::COBALTIMP, 2, 4), At(UT::FANGCHIEF, 3, 4)};
  const BattleInfo::UnitList thirdOpponents = {At(UT::COBALTIMP, 2, 4), At(UT::FANGCHIEF, 3, 4),
                                               At(UT::AVIZOR_SKYFIRE, 1, 4)};
  // The board's rows are 0-5: the back-row caster stands at (3, 5), on the opponent's half.
  const BattleInfo::UnitList lastOpponents = {At(UT::COBALTIMP, 2, 4), At(UT::FANGCHIEF, 3, 4),
                                              At(UT::AVIZOR_SKYFIRE, 3, 5), At(UT::MIRETHANE, 4, 5)};

  // 0-4: the narrator, the captain, its stats and the players.
  step([=, this] {
    InitModule(M::BUTTON_OPEN_SHOP);
    InitModule(M::TUTORIAL_SPEAK);
    InitModule(M::SHOP);
    InitModule(M::SYNERGY_CONTROLLER);
    InitModule(M::CONTEXT_BUTTONS);
    DataUpdatePlayerCurrency(self, 100, false);
    DataUpdatePlayerCurrency(PlayerID::AI, 100, false);
    // Placement starts closed. Steps 30 and 50 open it, and steps 32 and 51 close both the grid
    // and the interaction again once the bench is empty.
    ToggleUIModule(M::GRID_PLACEMENT, false);
    TogglePlacementInteractionBlocked(true);
    if (PageElement_TutorialSpeak* narrator = tutorialSpeak.Get())
      narrator->ShowIntro(T::battleSpeakWelcome() + "\n" + T::battleSpeakGuide());
    next();
  });
  step([=, this] {
    ToggleCaptains(self, true);
    glow(M::CAPTAIN_MODEL_GLOW, true);
    say(T::battleSpeakCaptain());
    next();
  });
  step([=, this] {
    glow(M::CAPTAIN_MODEL_GLOW, false);
    PlayAnimation(M::SHOWCASE_CAPTAIN_STATS, true);
    say(T::battleSpeakStats());
    next();
  });
  step([=, this] {
    PlayAnimation(M::SHOWCASE_CAPTAIN_STATS, false);
    InitModule(M::PARTICIPANTS);
    say(T::battleSpeakPlayers());
    next();
  });
  step([=, this] {
    glow(M::PARTICIPANT_GLOW, false);
    PlayAnimation(M::REMOVE_TWO_PARTICIPANTS, true);
    say(T::battleSpeakOpponent());
    next();
  });
  // 5-9: the starting unit and the first fight.
  step([=, this] {
    hideNarrator();
    DataAddUnitToBoard(UT::AEGANT, {2, 1});
    afterOneSecond();
  });
  step([=, this] {
    ToggleFocusEffectOnOwnUnit(true, EffectType::GLOW_RING);
    say(T::battleSpeakStartingUnit());
    next();
  });
  step([=, this] {
    captainAI(true);
    HideFocusEffect();
    hideNarrator();
    opponent(firstOpponents);
    afterOneSecond();
  });
  step([=, this] {
    // If the fight request fails, the gate below stays armed: the narrator reports the failure,
    // continue asks for the fight again, and the round's end still advances.
    DataPlayBattle();
    gate(G::BATTLE_ENGINE_ROUND_END);
  });
  step([=] {
    removeOpponent();
    say(T::battleSpeakUpgrade());
    next();
  });
  // 10-22: buy three, reroll, buy three, reroll, buy three: the Aegant upgrades twice.
  step([=] {
    hideNarrator();
    glow(M::BUTTON_OPEN_SHOP_GLOW, true);
    gate(G::UI_BUTTON_OPEN_SHOP_CLICKED);
  });
  step([=, this] {
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    // Two copies here, as slot C is NONE. With the unit placed in step 5 and three from each
    // reroll, that makes 1 + 2 + 3 + 3 = 9 copies.
    DataCreateShopData(UT::AEGANT, UT::AEGANT, UT::NONE);
    shop(true);
    glow(M::SHOP_UNIT_SLOT_A_GLOW, true);
    gate(G::UI_SHOP_SLOT_A_CLICKED);
  });
  step(paid(3, M::SHOP_UNIT_SLOT_A_GLOW, M::SHOP_UNIT_SLOT_B_GLOW, G::UI_SHOP_SLOT_B_CLICKED));
  step(paid(3, M::SHOP_UNIT_SLOT_B_GLOW, M::SHOP_REROLL_GLOW, G::UI_SHOP_REROLL_CLICKED));
  // Each pass adds four steps, 14-17 and 18-21: charge for the reroll just tapped and refill the
  // slots, then charge for A, B and C in turn.
  for (int round = 0; round < 2; ++round) {
    step([=, this] {
      gold(-1);
      glow(M::SHOP_REROLL_GLOW, false);
      DataCreateShopData(UT::AEGANT, UT::AEGANT, UT::AEGANT);
      glow(M::SHOP_UNIT_SLOT_A_GLOW, true);
      gate(G::UI_SHOP_SLOT_A_CLICKED);
    });
    step(paid(3, M::SHOP_UNIT_SLOT_A_GLOW, M::SHOP_UNIT_SLOT_B_GLOW, G::UI_SHOP_SLOT_B_CLICKED));
    step(paid(3, M::SHOP_UNIT_SLOT_B_GLOW, M::SHOP_UNIT_SLOT_C_GLOW, G::UI_SHOP_SLOT_C_CLICKED));
    // Both branches charge for slot C and differ in what comes next: the first pass leads to the
    // second reroll, the second to the shop button, whose tap closes the shop in step 22.
    if (round == 0)
      step(paid(3, M::SHOP_UNIT_SLOT_C_GLOW, M::SHOP_REROLL_GLOW, G::UI_SHOP_REROLL_CLICKED));
    else
      step(paid(3, M::SHOP_UNIT_SLOT_C_GLOW, M::BUTTON_OPEN_SHOP_GLOW, G::UI_BUTTON_OPEN_SHOP_CLICKED));
  }
  step([=] {
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    shop(false);
    say(T::battleSpeakUpgradeDone());
    next();
  });
  // 23-25: the second fight.
  step([=] {
    hideNarrator();
    opponent(secondOpponents);
    afterOneSecond();
  });
  step([=, this] {
    captainAI(true);
    DataPlayBattle();
    gate(G::BATTLE_ENGINE_ROUND_END);
  });
  step([=] {
    removeOpponent();
    say(T::battleSpeakBuyNewUnits());
    next();
  });
  // 26-31: two new units, placed from the bench.
  step([=] {
    hideNarrator();
    glow(M::BUTTON_OPEN_SHOP_GLOW, true);
    gate(G::UI_BUTTON_OPEN_SHOP_CLICKED);
  });
  step([=, this] {
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    DataCreateShopData(UT::PALLADINE, UT::VENTRIX, UT::NONE);
    shop(true);
    glow(M::SHOP_UNIT_SLOT_A_GLOW, true);
    gate(G::UI_SHOP_SLOT_A_CLICKED);
  });
  step(paid(2, M::SHOP_UNIT_SLOT_A_GLOW, M::SHOP_UNIT_SLOT_B_GLOW, G::UI_SHOP_SLOT_B_CLICKED));
  step(paid(6, M::SHOP_UNIT_SLOT_B_GLOW, M::BUTTON_OPEN_SHOP_GLOW, G::UI_BUTTON_OPEN_SHOP_CLICKED));
  step([=, this] {
    // Placement has to be unblocked here, or the bench could not empty and the gate would stay
    // shut. Two units wait there: placing the first fires the one-unit-left event, placing the
    // second, in step 31, the empty one.
    TogglePlacementInteractionBlocked(false);
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    shop(false);
    ToggleUIModule(M::GRID_PLACEMENT, true);
    PlayAnimation(M::PLACEMENT_ARROW, true);
    glow(M::BENCH_SLOT_A_GLOW, true);
    gate(G::BATTLE_ENGINE_BENCH_ONE_UNIT_LEFT);
  });
  step([=, this] {
    glow(M::BENCH_SLOT_A_GLOW, false);
    glow(M::BENCH_SLOT_B_GLOW, true);
    PlayAnimation(M::PLACEMENT_ARROW, true);
    gate(G::BATTLE_ENGINE_BENCH_EMPTY);
  });
  // 32-34: synergies.
  step([=, this] {
    glow(M::BENCH_SLOT_B_GLOW, false);
    PlayAnimation(M::PLACEMENT_ARROW, false);
    TogglePlacementInteractionBlocked(true);
    ToggleUIModule(M::GRID_PLACEMENT, false);
    glow(M::HALVAREN_SYNERGY_GLOW, true);
    ToggleSynergySymbol(true);
    afterOneSecond();
  });
  step([=, this] {
    say(T::battleSpeakSynergy());
    ToggleUIModule(M::SHOW_HALVAREN_HOVERBOX, true);
    // Keeps the hover box up while the narrator explains it; step 34 hides it. The gate is
    // continue, not the closing of the box.
    BlockHoverBoxHide();
    next();
  });
  step([=, this] {
    HideHoverBox();
    ToggleSynergySymbol(false);
    hideNarrator();
    glow(M::HALVAREN_SYNERGY_GLOW, false);
    afterOneSecond();
  });
  // 35-37: the third fight.
  step([=] {
    captainAI(true);
    opponent(thirdOpponents);
    afterOneSecond();
  });
  step([=, this] {
    DataPlayBattle();
    gate(G::BATTLE_ENGINE_ROUND_END);
  });
  step([=] {
    removeOpponent();
    say(T::battleSpeakRecruitMore());
    next();
  });
  // 38-49: three more units and three army-size raises.
  step([=] {
    hideNarrator();
    glow(M::BUTTON_OPEN_SHOP_GLOW, true);
    gate(G::UI_BUTTON_OPEN_SHOP_CLICKED);
  });
  step([=, this] {
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    DataCreateShopData(UT::CINDERAX_BERZERKER, UT::BRUXODON, UT::ROOTSPECTRE);
    shop(true);
    glow(M::SHOP_UNIT_SLOT_A_GLOW, true);
    gate(G::UI_SHOP_SLOT_A_CLICKED);
  });
  step(paid(2, M::SHOP_UNIT_SLOT_A_GLOW, M::SHOP_UNIT_SLOT_B_GLOW, G::UI_SHOP_SLOT_B_CLICKED));
  step(paid(4, M::SHOP_UNIT_SLOT_B_GLOW, M::SHOP_UNIT_SLOT_C_GLOW, G::UI_SHOP_SLOT_C_CLICKED));
  step(paid(2, M::SHOP_UNIT_SLOT_C_GLOW, M::BUTTON_OPEN_SHOP_GLOW, G::UI_BUTTON_OPEN_SHOP_CLICKED));
  step([=, this] {
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    shop(false);
    PlayAnimation(M::SHOWCASE_CAPTAIN_ARMY_COUNT, true);
    ToggleUIModule(M::UNIT_COUNT, true);
    say(T::battleSpeakNoRoom());
    next();
  });
  step([=] {
    say(T::battleSpeakIncreaseArmySize());
    next();
  });
  step([=] {
    hideNarrator();
    glow(M::BUTTON_OPEN_SHOP_GLOW, true);
    gate(G::UI_BUTTON_OPEN_SHOP_CLICKED);
  });
  step([=, this] {
    // Sets the first price before the shop opens; nothing is charged until the tap. The slots are
    // emptied below, which leaves army size as the thing to buy.
    DataUpdatePlayerArmySizeIncreaseCost(self, 5);
    glow(M::BUTTON_OPEN_SHOP_GLOW, false);
    DataCreateShopData(UT::NONE, UT::NONE, UT::NONE);
    shop(true);
    glow(M::SHOP_ARMY_SIZE_GLOW, true);
    gate(G::UI_SHOP_ARMY_SIZE_CLICKED);
  });
  // Each pair is the price paid now and the price of the raise after it: (5, 10) charges 5 and
  // sets the cost to 10, (10, 20) charges 10 and sets it to 20. Both steps then wait for another
  // tap on the same button.
  for (const std::pair<int, int>& raise : {std::pair{5, 10}, std::pair{10, 20}}) {
    const int price = raise.first, nextPrice = raise.second;
    step([=, this] {
      gold(-price);
      DataUpdatePlayerArmySizeIncreaseCost(self, nextPrice);
      gate(G::UI_SHOP_ARMY_SIZE_CLICKED);
      DataUpdatePlayerMaxBoardUnits(self, 1, true);
    });
  }
  // Charges for the third tap, so no further price is set. The three raises add three places on
  // the board, one for each unit bought in steps 39-42.
  step([=, this] {
    gold(-20);
    DataUpdatePlayerMaxBoardUnits(self, 1, true);
    glow(M::SHOP_ARMY_SIZE_GLOW, false);
    shop(false);
    PlayAnimation(M::SHOWCASE_CAPTAIN_ARMY_COUNT, true);
    say(T::battleSpeakBenchToBoard());
    next();
  });
  // 50-55: fill the board, the fighter synergy, the unit info box.
  step([=, this] {
    hideNarrator();
    TogglePlacementInteractionBlocked(false);
    ToggleUIModule(M::GRID_PLACEMENT, true);
    PlayAnimation(M::PLACEMENT_ARROW, true);
    gate(G::BATTLE_ENGINE_BENCH_EMPTY);
  });
  step([=, this] {
    PlayAnimation(M::PLACEMENT_ARROW, false);
    glow(M::FIGHTER_SYNERGY_GLOW, true);
    ToggleUIModule(M::GRID_PLACEMENT, false);
    TogglePlacementInteractionBlocked(true);
    say(T::battleSpeakFighterSynergy());
    next();
  });
  step([=] {
    glow(M::FIGHTER_SYNERGY_GLOW, false);
    say(T::battleSpeakFactionClass());
    next();
  });
  step([=, this] {
    hideNarrator();
    // Unlike the ring in step 6, which waits for the narrator's continue, this prompt has to be
    // tapped: its click is the trigger.
    ToggleFocusEffectOnOwnUnit(true, EffectType::INTERACTION_PROMPT);
    gate(G::WORLD_FOCUS_EFFECT_CLICKED);
  });
  step([=, this] {
    HideFocusEffect();
    SelectUnit(true);
    glow(M::UNIT_INFO_SYNERGY_GLOW, true);
    afterOneSecond();
  });
  step([=, this] {
    ToggleFocusEffectInEmptySpace(true, EffectType::INTERACTION_PROMPT);
    gate(G::WORLD_FOCUS_EFFECT_CLICKED);
  });
  // 56-59: the last fight and the placement screen.
  step([=, this] {
    HideFocusEffect();
    glow(M::UNIT_INFO_SYNERGY_GLOW, false);
    SelectUnit(false);
    ToggleUIModule(M::UNIT_COUNT, false);
    captainAI(true);
    TogglePlacementInteractionBlocked(true);
    opponent(lastOpponents);
    afterOneSecond();
  });
  step([=, this] {
    DataPlayBattle();
    gate(G::BATTLE_ENGINE_ROUND_END);
  });
  step([=, this] {
    // The team goes before the captain here, the reverse of removeOpponent, and the end screen
    // takes the place of a narrator's line.
    DataRemoveTeamFromBoard(PlayerID::AI);
    captainAI(false);
    ToggleUIModule(M::END_GAME_PLACEMENT, true);
    gate(G::UI_END_SCREEN_CONTROLLER_CLICKED);
  });
  // Arms no gate, as the script ends here. If the page is already gone, there is nothing to leave.
  step([this] {
    if (BattleUI_Page* page = battleUI.Get()) page->LeaveBattle();
  });
}

}  // namespace Skarnvald
