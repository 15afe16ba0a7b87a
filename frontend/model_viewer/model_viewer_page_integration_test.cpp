// The model viewer page on the client's content (its layout, the shipped unit, captain and
// effect templates, the effect pool): wheel zoom and its focus, the board walk, the
// ultimate through the unit's effect controller, bad picks, and the picker dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/skarnvald_input.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/debug_gui_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "app/widgets/simple_rotate.h"
#include "battle/testdata/local_battle_fixture.h"
#include "battle_ui/battle_ui_types.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/testdata/effects_fixture.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/input/input_devices.h"
#include "engine/media/camera.h"
#include "engine/scene3d/render_environment.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/scene3d/volume.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "frontend/frontend_page_types.h"
#include "frontend/model_viewer/model_viewer_page.h"
#include "frontend/model_viewer/model_viewer_selector_modal.h"

namespace Skarnvald {
namespace {

using T = AddressConfig::EffectType;

// Two units with models (the beast's ultimate plays one effect on itself), a captain with
// a model and one without.
constexpr const char* kCatalogue = R"({"data":{"synergies":[],"units":[
 {"id":12,"name":"Beast of Vrasmoth","alliance":"chaos","faction":"vrasmoth","classes":["fighter"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackRange":1,"attackDamage":[60,120,240],
  "movementSpeed":2.5,"manaMax":100,"damageType":"physical"},
 {"id":1,"name":"Ventrix","alliance":"order","faction":"morvessa","classes":["wizard"],"cost":3,
  "health":[500,900,1620],"armor":[5,10,20],"attackSpeed":1.0,"attackRange":4,"attackDamage":[60,120,240],
  "movementSpeed":2.5,"manaMax":100,"damageType":"magic"}],
 "captains":[
  {"type":"ordrugg_one","name":"Ordrugg","health":120,"gold":2,"alliance":"chaos","faction":"draggoth"},
  {"type":"zhaoloch","name":"Zhaoloch","health":110,"gold":1,"alliance":"death","faction":"vrasmoth"}]}})";

// The catalogue above holds no addresses. The ultimate test checks that the beast's entry carries
// this one as its ContentAddress.
constexpr const char* kBeast = "Units/BeastOfVrasmoth";
constexpr const char* kVentrix = "Units/Ventrix";

// Each test starts on a freshly opened model viewer page in its own headless world, with the small
// catalogue loaded and the effects started. The helpers act on the page's fields directly or
// through routed clicks, and they step the harness so that the page can react.
class ModelViewerTest : public ::testing::Test {
 protected:
  // Component types are registered before any content is instantiated, because the GUI prefab is
  // built from them. A failed ASSERT in SetUp also keeps the test body from running, so the tests
  // can rely on an open page.
  void SetUp() override {
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    env = std::make_unique<testing::LocalBattleEnv>(harness, testing::LocalBattleEnv::Scene::CLIENT);
    ASSERT_TRUE(env->army.ReadCatalogue(engine::Json::Parse(kCatalogue)));
    ASSERT_TRUE(testing::StartEffects(harness, false));
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 100));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    GUIManager::Page()->Show(PageState::MODEL_VIEWER, false);
    // The page is shown over a number of frames. Page() stays null until the current page is a
    // model viewer, so it is tested before its node is read.
    ASSERT_TRUE(harness.StepUntil([&] { return Page() && Page()->node()->activeInHierarchy(); }, 600));
    harness.StepFrames(2);
  }
  // Drops the battle environment, which was built on the harness, while the harness is still
  // alive.
  void TearDown() override { env.reset(); }

  // Null whenever another page is current, for example after a test has left for LOADING. The
  // short helpers below dereference it unchecked, so they need the model viewer to be open.
  ModelViewer_Page* Page() const {
    return dynamic_cast<ModelViewer_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  }
  float CameraZ() const { return Page()->cam.Get()->node()->localPosition().z; }
  float Focus() const { return Page()->ppVolume.Get()->profile->depthOfField->focusDistance; }
  // Only sets the input value. The zoom follows when the harness steps a frame.
  void Wheel(float y) { Page()->inputAsset()->ScrollWheel().SetValue("<Mouse>/scroll", {0, y}); }
  void ClickNode(engine::Node* n) {
    // A logged error opens the debug build's error dialog over the page: closed first.
    if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
    // An ASSERT in a helper ends that helper and not the calling test. The failure is still
    // recorded, but the lines after the call go on running.
    ASSERT_NE(n, nullptr);
    const engine::ClickResult click = engine::PointerRouter::Click(*n);
    ASSERT_TRUE(click.clicked) << n->name() << ": " << click.reason;
    // The button ignores a second click that comes too soon, so twice the guard time passes before
    // the helper returns. Tests can then click again at once, but animations and timers have moved
    // on by that time too.
    harness.StepSeconds(ButtonClickBehaviour::ANTI_DOUBLE_CLICK_TIMER * 2);
  }
  void Click(const engine::Weak<MainButton>& button) {
    ASSERT_NE(button.Get(), nullptr);
    ClickNode(button.Get()->node());
  }
  // Picks `address` and waits until the pick has ended, shown or not.
  void Pick(const std::string& address) {
    Page()->InstantiateModel(address);
    // The flag has to fall after a failed pick as well, otherwise this wait runs out. Whether a
    // model is really shown is left for the caller to check.
    ASSERT_TRUE(harness.StepUntil([&] { return !Page()->isFetchingAsset; }, 600)) << address;
    harness.StepFrames(2);
  }
  float BoardZ(std::size_t i) const { return Page()->boards[i].Get()->localPosition().z; }
  bool SecondBoardShown() const { return Page()->boards[1].Get()->activeSelf(); }

  engine::HeadlessHarness harness;
  std::unique_ptr<testing::LocalBattleEnv> env;
};

// One wheel unit moves the camera one unit along z, held between -1000 and -100, and the focus
// distance is the camera distance divided by 100. A wheel of 100 from -650 gives -550 and a focus
// of 5.5.
TEST_F(ModelViewerTest, TheWheelZoomsWithinItsLimitsAndPullsTheFocusWithIt) {
  struct Case {
    const char* name;
    std::vector<float> wheel;
    float z, focus;
  };
  // The last case shows that the overshoot is not stored: 2000 from -650 stops at -100, and the
  // next -50 counts from there to give -150. The first case goes to -950, then stops at -1000 and
  // stays there.
  const Case cases[] = {
      {"far out stops at the far limit", {-300, -300, -300}, -1000, 10},
      {"far in stops at the near limit", {2000}, -100, 1},
      {"a step from the start", {100}, -550, 5.5f},
      {"a step out from the near limit", {2000, -50}, -150, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page()->BoardView();  // back to the start distance (650)
    ASSERT_FLOAT_EQ(CameraZ(), -650);
    for (float y : c.wheel) {
      Wheel(y);
      // One frame for each wheel value, so that every one is applied before the next overwrites
      // it.
      harness.StepFrame();
    }
    EXPECT_FLOAT_EQ(CameraZ(), c.z);
    EXPECT_FLOAT_EQ(Focus(), c.focus);
  }
}

TEST_F(ModelViewerTest, ShowingSetsTheSkyboxAndTheWheelAndLeavingTakesThemAway) {
  engine::RenderEnvironment& sky = engine::RenderEnvironment::Of(harness.world());
  ASSERT_NE(sky.skybox, nullptr);
  EXPECT_EQ(sky.skybox, Page()->skyboxMaterial);
  // The map's address is taken while the page is open, since Page() returns null once LOADING is
  // current. The same pointer is then looked up among the active maps before and after leaving.
  engine::InputActionMap* wheelMap = &Page()->inputAsset()->UI();
  const auto& maps = engine::InputDevices::Current()->maps();
  EXPECT_NE(std::find(maps.begin(), maps.end(), wheelMap), maps.end());
  EXPECT_EQ(engine::PointerInput::selected(), Page()->buttonAnimateIdle.Get()->node());
  // This pointer keeps the texture object reachable after the page has gone, so the last check can
  // tell that its GPU side was released and not merely forgotten.
  engine::RenderTexturePtr texture = Page()->renderTexture;
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(Page()->cam.Get()->targetTexture(), texture);

  GUIManager::Page()->Show(PageState::LOADING, false);
  ASSERT_TRUE(
      harness.StepUntil([] { return GUIManager::Page()->CurrentPageInfo().pageState == PageState::LOADING; }, 600));
  harness.StepFrames(2);
  EXPECT_EQ(sky.skybox, nullptr);
  const auto& after = engine::InputDevices::Current()->maps();
  EXPECT_EQ(std::find(after.begin(), after.end(), wheelMap), after.end());
  EXPECT_FALSE(texture->IsCreated());
}

// The drag angles are running totals that the board view does not reset. After 30 and -10 degrees
// the horizontal total is 20. The board view turns the holders to 180 and 60, yet the next 10
// degree drag lands on 30, not on 190.
TEST_F(ModelViewerTest, DragOrbitsTheCameraAndBoardViewLeavesTheNextDragToGoOnFromTheLastOne) {
  // Calls the handler directly with a delta in pixels, so no pointer has to be moved over the
  // page.
  auto drag = [&](float x, float y) {
    engine::PointerEventData e;
    e.delta = {x, y};
    Page()->OnDrag(e);
  };
  auto euler = [](const engine::Weak<engine::Node>& n) { return n.Get()->localEulerAngles(); };
  SimpleRotate* turntable = Page()->simpleRotate.Get();
  ASSERT_NE(turntable, nullptr);
  // Only the size of the speed is kept, because the drag decides its sign: positive after a drag
  // to the right, negative after one to the left.
  const float speed = std::fabs(turntable->rotationSpeed);
  // 96 dots per inch headless: 50 degrees per inch of drag.
  drag(96 * 0.6f, 96 * 0.2f);
  EXPECT_NEAR(Page()->currentRotationX, 30, 1e-3);
  EXPECT_NEAR(Page()->currentRotationY, 10, 1e-3);
  EXPECT_NEAR(euler(Page()->cameraHolderHorizontal).y, 30, 0.01);
  // The vertical angle is applied negated, and Euler angles are read back within 0 to 360, so a
  // total of 10 shows as 350.
  EXPECT_NEAR(euler(Page()->cameraHolderVertical).x, 350, 0.01);  // -10
  EXPECT_FLOAT_EQ(turntable->rotationSpeed, speed);
  // The turntable follows the last horizontal drag.
  drag(-96 * 0.2f, 0);
  EXPECT_NEAR(Page()->currentRotationX, 20, 1e-3);
  EXPECT_FLOAT_EQ(turntable->rotationSpeed, -speed);

  Click(Page()->buttonBoardView);
  EXPECT_NEAR(euler(Page()->cameraHolderHorizontal).y, 180, 0.01);
  EXPECT_NEAR(euler(Page()->cameraHolderVertical).x, 60, 0.01);
  EXPECT_FLOAT_EQ(CameraZ(), -650);
  // A purely horizontal drag still writes both holders, so the vertical one also leaves the board
  // view's 60 and returns to 350.
  drag(96 * 0.2f, 0);
  EXPECT_NEAR(euler(Page()->cameraHolderHorizontal).y, 30, 0.01);
  EXPECT_NEAR(euler(Page()->cameraHolderVertical).x, 350, 0.01);
}

// The two boards keep a distance of 325 while they scroll, and the second is shown only during the
// walk. Both ways of stopping must hide it and restore the positions 0 and -325.
TEST_F(ModelViewerTest, WalkScrollsTheTwoBoardsUntilAnAnimationOrANewPickPutsThemBack) {
  Pick(kVentrix);
  ASSERT_NE(Page()->currentUnit(), nullptr);
  EXPECT_FLOAT_EQ(BoardZ(0), 0);
  EXPECT_FLOAT_EQ(BoardZ(1), -325);
  EXPECT_FALSE(SecondBoardShown());

  struct Case {
    const char* name;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"an animation", [&] { Click(Page()->buttonAnimateAttack); }},
      {"a new pick", [&] { Pick(kBeast); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(Page()->buttonAnimateWalk);
    harness.StepSeconds(2);
    EXPECT_TRUE(SecondBoardShown());
    // The bounds are loose because the clicks also take time. They only ask that the first board
    // has clearly moved and is still within one board length.
    EXPECT_GT(BoardZ(0), 50);
    EXPECT_LT(BoardZ(0), 325);
    EXPECT_NEAR(BoardZ(1), BoardZ(0) - 325, 0.01f);
    // The camera buttons leave the walk running.
    Click(Page()->buttonBoardView);
    Click(Page()->buttonAutoRotate);
    // Measured after the camera buttons were clicked, so a change over the next second proves that
    // neither of them stopped the walk.
    const float before = BoardZ(0);
    harness.StepSeconds(1);
    EXPECT_NE(BoardZ(0), before);
    EXPECT_TRUE(Page()->buttonAnimateWalk.Get()->IsToggled);
    c.stop();
    EXPECT_FLOAT_EQ(BoardZ(0), 0);
    EXPECT_FLOAT_EQ(BoardZ(1), -325);
    EXPECT_FALSE(SecondBoardShown());
    // Another second shows that the scrolling has really ended and that the boards were not just
    // put back for one frame.
    harness.StepSeconds(1);
    EXPECT_FLOAT_EQ(BoardZ(0), 0);
    // This is the second click on the button in this round, so the rotation is switched back and
    // the next case starts from the same state.
    Click(Page()->buttonAutoRotate);
  }
}

// The first click may have to load the effect, hence the long wait. The second click repeats the
// ultimate on the same model, where components added on every click would show up as duplicates.
TEST_F(ModelViewerTest, UltimatePlaysTheUnitsUltimateEffectAndGivesTheModelOneBoardUnitAndBoard) {
  const T beastUltimate = static_cast<T>(50);
  Pick(kBeast);
  UnitController* unit = Page()->currentUnit();
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->ultimateEffectController, nullptr);
  ASSERT_TRUE(Page()->buttonAnimateUltimate.Get()->node()->activeSelf());
  Click(Page()->buttonAnimateUltimate);
  ASSERT_TRUE(harness.StepUntil(
      [&] {
        // An instance that is counted but not idle is out of the pool, so the wait ends once the
        // effect is in use and not merely loaded.
        const testing::PoolCounts counts = testing::CountsOf(beastUltimate);
        return counts.total > 0 && counts.idle < counts.total;
      },
      600));
  // The effect plays on the shown unit.
  bool onUnit = false;
  // The pool counts don't tell where the effect is, so this looks for an instance in use below the
  // unit's own node.
  for (VFX* vfx : unit->node()->GetComponentsInChildren<VFX>()) onUnit = onUnit || vfx->isOutOfPool();
  EXPECT_TRUE(onUnit);
  Click(Page()->buttonAnimateUltimate);
  harness.StepFrames(5);
  EXPECT_EQ(unit->node()->GetComponents<BoardUnit>().size(), 1u);
  EXPECT_EQ(unit->node()->GetComponents<BattleBoard>().size(), 1u);
  // The caster must carry the data of the picked unit, matched by its content address.
  BoardUnit* caster = unit->node()->GetComponent<BoardUnit>();
  ASSERT_NE(caster->UnitData(), nullptr);
  EXPECT_EQ(caster->UnitData()->ContentAddress, kBeast);
}

TEST_F(ModelViewerTest, ABadPickIsLoggedAndTheNextPickIsShown) {
  // Listed by the content's labels, but there is no such template.
  env->army.AllUnitAddresses.push_back("Units/Missing");
  struct Case {
    const char* name;
    std::string address;
    std::string logged;
  };
  const Case cases[] = {
      {"an address of no unit or captain", "Units/Nowhere", "'Units/Nowhere' is neither a unit nor a captain"},
      {"a model that fails to load", "Units/Missing", "the model 'Units/Missing' failed to load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a message logged in an earlier round cannot satisfy the checks of
    // this one.
    harness.ClearLog();
    Pick(c.address);
    EXPECT_TRUE(harness.LogContains(c.logged));
    // In the second round Ventrix is still on show from the first, so this also proves that a
    // failed pick takes the previous model away.
    EXPECT_EQ(Page()->currentUnit(), nullptr);
    Pick(kVentrix);
    ASSERT_NE(Page()->currentUnit(), nullptr);
    EXPECT_EQ(Page()->currentAddress, kVentrix);
    // And an effect after it.
    EffectManager* effects = EffectManager::Instance();
    ASSERT_FALSE(effects->EffectAddresses.empty());
    Page()->InstantiateEffect(effects->EffectAddresses.front());
    ASSERT_TRUE(harness.StepUntil([&] { return Page()->currentVFX() != nullptr; }, 600));
    // An unknown effect is refused within the call itself: the log and the flag are checked
    // without stepping a frame.
    Page()->InstantiateEffect("VFX/Nowhere");
    EXPECT_TRUE(harness.LogContains("no effect at 'VFX/Nowhere'"));
    EXPECT_FALSE(Page()->isFetchingAsset);
  }
}

// Adds access to the picker dialog. The dialog is looked up afresh through the modal manager each
// time, since it goes away after a pick.
class ModelViewerSelectorTest : public ModelViewerTest {
 protected:
  ModelViewerSelector_Modal* Open(const engine::Weak<MainButton>& button) {
    Click(button);
    // The result of the wait is not checked here. If the dialog never opens, the return value is
    // null and the caller's ASSERT reports it.
    harness.StepUntil([] { return Selector() && !GUIManager::Modal()->IsAnimating(); }, 600);
    return Selector();
  }
  static ModelViewerSelector_Modal* Selector() {
    ModalManager* modals = GUIManager::Modal();
    return modals && modals->ModalIsVisible() ? dynamic_cast<ModelViewerSelector_Modal*>(modals->CurrentModal())
                                              : nullptr;
  }
  // The entry labels under a holder, in order.
  static std::vector<std::string> Labels(engine::Node* holder) {
    std::vector<std::string> out;
    // Inactive children are included, because the entries of a closed faction must be readable
    // too.
    for (MainButton* b : holder->GetComponentsInChildren<MainButton>(true)) out.push_back(b->buttonLabel.Get()->text());
    return out;
  }
  static bool IsOpen(engine::Node* n) { return n && n->activeSelf(); }
};

TEST_F(ModelViewerSelectorTest, FactionsOpenAtTheirStartAndThePickedOnesOpenTheNextSelector) {
  using F = Faction::Type;
  ModelViewerSelector_Modal* selector = Open(Page()->buttonUnits);
  ASSERT_NE(selector, nullptr);
  // Captains first, then units, each in its faction's holder; the captain without a model is left out.
  ASSERT_EQ(Labels(selector->GetHolderFromFaction(F::DRAGGOTH)).size(), 1u);
  // Labels come back in capitals although the catalogue has mixed case. Zhaoloch belongs to this
  // faction as well, but has no model and so gets no entry.
  EXPECT_EQ(Labels(selector->GetHolderFromFaction(F::VRASMOTH)), std::vector<std::string>{"BEAST OF VRASMOTH"});
  EXPECT_EQ(Labels(selector->GetHolderFromFaction(F::MORVESSA)), std::vector<std::string>{"VENTRIX"});
  struct Entry {
    F faction;
    MainButtonColorPreset preset;
  };
  // Captains are golden whatever their side; units are red for chaos and blue for order.
  for (const Entry& e :
       {Entry{F::DRAGGOTH, MainButtonColorPreset::GOLDEN}, Entry{F::VRASMOTH, MainButtonColorPreset::RED},
        Entry{F::MORVESSA, MainButtonColorPreset::BLUE}}) {
    SCOPED_TRACE(static_cast<int>(e.faction));
    auto buttons = selector->GetHolderFromFaction(e.faction)->GetComponentsInChildren<MainButton>(true);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->buttonCurrentColor, e.preset);
  }
  // Captures the selector variable by reference, so after the dialog is reopened below it reads
  // the new one.
  auto shown = [&](F f) { return IsOpen(selector->GetHolderFromFaction(f)); };
  EXPECT_TRUE(shown(F::MORVESSA));
  EXPECT_TRUE(shown(F::GRAVHORN));
  EXPECT_FALSE(shown(F::DRAGGOTH));
  EXPECT_EQ(selector->orderSubHeader.Get()->text(), "Morvessa");
  EXPECT_EQ(selector->chaosSubHeader.Get()->text(), "Gravhorn");

  // A chaos faction: its holder alone of its side, the marker under its button, its sub-header.
  ClickNode(selector->draggothButton.Get()->node());
  EXPECT_TRUE(shown(F::DRAGGOTH));
  EXPECT_FALSE(shown(F::GRAVHORN));
  EXPECT_TRUE(shown(F::MORVESSA));
  EXPECT_EQ(selector->chaosSubHeader.Get()->text(), "Draggoth");
  // The dialog copies only x to the marker, so comparing the whole position also requires the
  // layout to place both at the same height.
  EXPECT_EQ(selector->chaosMarker.Get()->GetComponent<engine::RectTransform>()->anchoredPosition,
            selector->draggothButton.Get()->node()->GetComponent<engine::RectTransform>()->anchoredPosition);
  EXPECT_EQ(Page()->currentSelectedChaos, F::DRAGGOTH);

  // Picking the captain shows it and closes the dialog.
  ClickNode(selector->GetHolderFromFaction(F::DRAGGOTH)->GetComponentsInChildren<MainButton>(true).front()->node());
  ASSERT_TRUE(harness.StepUntil([&] { return Page()->currentCaptain() && !Page()->isFetchingAsset; }, 600));
  ASSERT_TRUE(harness.StepUntil([] { return !Selector(); }, 600));
  // The captain already shown loads nothing.
  CaptainController* captain = Page()->currentCaptain();
  // Repeats the address already on show. No frame is stepped, so a load started by the call would
  // still be visible in the flag.
  Page()->InstantiateModel(Page()->currentAddress);
  EXPECT_FALSE(Page()->isFetchingAsset);
  EXPECT_EQ(Page()->currentCaptain(), captain);

  // A new opening starts with the factions chosen last: Draggoth was clicked, while order was
  // never changed and stays on Morvessa.
  selector = Open(Page()->buttonUnits);
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(shown(F::DRAGGOTH));
  EXPECT_FALSE(shown(F::GRAVHORN));
  EXPECT_EQ(selector->chaosSubHeader.Get()->text(), "Draggoth");
  EXPECT_EQ(selector->orderSubHeader.Get()->text(), "Morvessa");
}

TEST_F(ModelViewerSelectorTest, TheEffectListIsLabelledAfterTheFirstSlashAndItsPickPlaysAndReplays) {
  struct Case {
    const char* address;
    const char* label;
  };
  // Only the first slash counts, so later ones stay in the label. With no slash the address is its
  // own label, and a slash at the very end leaves an empty label.
  for (const Case& c : {Case{"VFX/Fire/Big", "Fire/Big"}, Case{"Plain", "Plain"}, Case{"VFX/", ""}}) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ModelViewerSelector_Modal::EffectLabel(c.address), c.label);
  }
  EffectManager* effects = EffectManager::Instance();
  ASSERT_FALSE(effects->EffectAddresses.empty());
  ModelViewerSelector_Modal* selector = Open(Page()->buttonEffects);
  ASSERT_NE(selector, nullptr);
  EXPECT_FALSE(IsOpen(selector->headerHolder.Get()));
  EXPECT_FALSE(IsOpen(selector->buttonGridHolder.Get()));
  EXPECT_TRUE(IsOpen(selector->effectsHolder.Get()));
  ASSERT_EQ(selector->Entries().size(), effects->EffectAddresses.size());
  std::string upper = ModelViewerSelector_Modal::EffectLabel(effects->EffectAddresses.front());
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(selector->Entries().front().Get()->buttonLabel.Get()->text(), upper);
  ClickNode(selector->Entries().front().Get()->node());
  ASSERT_TRUE(harness.StepUntil([&] { return Page()->currentVFX() != nullptr; }, 600));
  EXPECT_EQ(Page()->lastPlayedEffect, effects->EffectAddresses.front());
  // Kept for comparison: a replay has to bring a different instance, not the one already on show.
  VFX* first = Page()->currentVFX();
  // The dialog must be gone before the replay button on the page below it is clicked.
  ASSERT_TRUE(harness.StepUntil([] { return !Selector(); }, 600));
  Click(Page()->buttonEffectReplay);
  ASSERT_TRUE(harness.StepUntil([&] { return Page()->currentVFX() && Page()->currentVFX() != first; }, 600));
}

}  // namespace
}  // namespace Skarnvald
