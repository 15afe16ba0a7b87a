/*
 * Plays the narrator panel and the pooled focus effect on battle pages: a test calls a method,
 * steps the harness by a number of frames and reads alphas, positions and active flags. Frames
 * last 1/60 s, so the frame counts follow from the animation times and have to change with them.
 * Where the end of a reveal, a load or a slide is awaited, the test waits for a condition with a
 * limit instead. The tests of the 3D model first give the army a narrator through the fixture's
 * helper.
 */
#include "battle_ui/tutorial/page_element_tutorial_speak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/device/quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "battle_ui/testdata/battle_ui_fixture.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/unit_controller.h"
#include "engine/core/tween.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/content_address_helper.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

// Covers a line without brackets, one pair, and two pairs side by side, where the search has to go
// on right after an inserted tag.
TEST(PageElement_TutorialSpeak, BracketsBecomeWhiteSpans) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"plain line", "plain line"},
                        {"buy [two] units", "buy <color=white>two</color=white> units"},
                        {"[a][b]", "<color=white>a</color=white><color=white>b</color=white>"}};
  for (const Case& c : cases) EXPECT_EQ(PageElement_TutorialSpeak::MarkUp(c.in), c.out) << c.in;
}

// Adds a catalogue entry and a model address for the narrator to the battle page fixture; only
// tests that look at the model call the helper.
class NarratorTest : public testing::BattleUITest {
 protected:
  // The catalogue's Lord Bastivar, with the content's model of it.
  void GiveTheArmyItsNarrator() {
    BattlefieldComponents::RegisterComponentTypes();  // the unit model's controller
    army->Sources.UnitAddress = [](Unit::UnitType t) { return ContentAddressHelper::GetUnitAddressFromID(t); };
    army->Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1.0f, 0.6f}; };
    ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(R"({"data":{"units":[{"id":5,"name":"Lord Bastivar",)"
                                                       R"("faction":"halvaren_eternals","classes":["general"],)"
                                                       R"("cost":5,"health":[900,1600,2900]}]}})")));
    army->AllUnitAddresses = engine::ContentStore::Of(harness.world()).AddressesOfLabel("Unit");
  }
};

TEST_F(NarratorTest, TheLineIsRevealedOverTimeThenTheContinueButtonShows) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(int(format));
    BattleUI_Page* page = MakePage(format);
    ASSERT_NE(page, nullptr);
    PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
    ASSERT_NE(narrator, nullptr);
    EXPECT_FALSE(narrator->node()->activeSelf());
    int continued = 0;
    narrator->OnContinueClicked = [&] { ++continued; };
    narrator->Show("Place [three] units on the board to fight for you.");
    engine::Label* label = narrator->labelDescription.Get();
    // The label holds the whole line from the start, though its characters are still being
    // revealed. PlainText drops the colour spans, so no bracket may be left in what is read.
    EXPECT_EQ(engine::TextLayout::PlainText(label->text()), "Place three units on the board to fight for you.");
    EXPECT_FALSE(narrator->continueHolder.Get()->activeSelf());
    // 0.05 s, too short to reveal a line of this length.
    harness.StepFrames(3);
    EXPECT_FALSE(narrator->continueHolder.Get()->activeSelf());  // still revealing
    ASSERT_TRUE(harness.StepUntil([&] { return narrator->continueHolder.Get()->activeSelf(); }, 120));
    // The slide takes 0.2 s, so it is over before the last character shows.
    EXPECT_FALSE(narrator->isTweening);
    EXPECT_NEAR(narrator->node()->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0, 0.01);
    // The tap goes through the router instead of calling the handler, so this also proves that a
    // tap can reach the button.
    const engine::ClickResult click = engine::PointerRouter::Click(*narrator->continueHolder.Get());
    EXPECT_TRUE(click.clicked) << click.reason;
    EXPECT_EQ(continued, 1);
    narrator->Hide();
    ASSERT_TRUE(harness.StepUntil([&] { return !narrator->node()->activeSelf(); }, 60));
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

TEST_F(NarratorTest, TheContinueArrowSwingsEveryTwoSecondsUntilTheButtonGoes) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(int(format));
    BattleUI_Page* page = MakePage(format);
    ASSERT_NE(page, nullptr);
    PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
    ASSERT_NE(narrator, nullptr);
    engine::RectTransform* arrow = narrator->arrowContinue.Get();
    ASSERT_NE(arrow, nullptr);
    narrator->Show("");  // an empty line: the button at once
    ASSERT_TRUE(narrator->continueHolder.Get()->activeSelf());
    EXPECT_TRUE(engine::Tweens::IsRunning(narrator->continueArrowAnimation));
    // Frames of 1/60 s: out by 1.2 s, back by 2.0 s, and the same swing again every 2 s.
    std::vector<int> outAt;
    // Both start outside the arrow's range of -87 to -77, so the first frame replaces them.
    float lowest = 0, highest = -1000;
    // 250 frames are 4.17 s: two full swings and the first ten frames of a third.
    for (int frame = 1; frame <= 250; ++frame) {
      harness.StepFrame();
      const float x = arrow->anchoredPosition.x;
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
      // The arrow can stay within the tolerance for several frames around its turn. The gap of 30
      // frames counts these as one arrival, while separate arrivals lie 120 frames apart.
      if (x > PageElement_TutorialSpeak::ARROW_OUT_X - 1e-4f && (outAt.empty() || frame - outAt.back() > 30))
        outAt.push_back(frame);
    }
    EXPECT_NEAR(lowest, PageElement_TutorialSpeak::ARROW_REST_X, 0.01);
    EXPECT_NEAR(highest, PageElement_TutorialSpeak::ARROW_OUT_X, 0.01);
    ASSERT_EQ(outAt.size(), 2u);
    // 1.2 s x 60 = 72 for the first arrival, and (2.0 + 1.2) s x 60 = 192 for the one a period
    // later.
    EXPECT_NEAR(outAt[0], 72, 2);
    EXPECT_NEAR(outAt[1], 192, 3);
    // Ten frames into the third swing, so the arrow is moving when the button goes. The 150 frames
    // that follow last 2.5 s, longer than a period, so a repetition left running would move it.
    const float halfway = arrow->anchoredPosition.x;
    narrator->ToggleContinueButton(false);
    EXPECT_FALSE(narrator->continueHolder.Get()->activeSelf());
    EXPECT_FALSE(engine::Tweens::IsRunning(narrator->continueArrowAnimation));
    harness.StepFrames(150);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition.x, halfway);  // no swing left
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

TEST_F(NarratorTest, TheFocusRingSitsOverItsTargetsProjectedPosition) {
  for (GameFormatType format : {GameFormatType::LANDSCAPE, GameFormatType::PORTRAIT}) {
    SCOPED_TRACE(int(format));
    BattleUI_Page* page = MakePage(format);
    ASSERT_NE(page, nullptr);
    engine::Node* cameraNode = engine::Node::Create("Battle Camera");
    // Above and behind the origin, looking down at it, so that both target positions are in view.
    cameraNode->SetPosition({0, 8, -8});
    cameraNode->LookAt(engine::Vector3{0, 0, 0});
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    engine::Node* target = engine::Node::Create("Unit");
    target->SetPosition({2, 0, 1});
    auto* ring = GUIManager::Pool()->GetAndParentObject<PageElement_FocusEffect>(
        UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT, page->node());
    ASSERT_NE(ring, nullptr);
    ring->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, true);
    ring->FollowTarget(target, camera);
    // The first point is where the target already stands; the second moves it, which shows that
    // the ring follows and is not just placed once.
    for (engine::Vector3 at : {engine::Vector3{2, 0, 1}, engine::Vector3{-1.5f, 0, 2.5f}}) {
      target->SetPosition(at);
      // The ring catches up with its target once a frame, so a moved target needs a frame before
      // the check.
      harness.StepFrame();
      const engine::Vector2 canvas = page->node()->GetComponentInParent<engine::Canvas>()->size;
      // The expected point comes from the class's own projection, so this checks where the ring is
      // put, not the projection's arithmetic. The bounds on x below rule out a point beyond the
      // canvas's sides.
      const engine::Vector2 want = PageElement_FocusEffect::CanvasPointOf(at, *camera, canvas);
      const engine::Vector2 centre = engine::PointerRouter::ScreenRect(*ring->node()).center();
      EXPECT_NEAR(centre.x, want.x, 0.5);
      EXPECT_NEAR(centre.y, want.y, 0.5);
      EXPECT_GT(want.x, 0);
      EXPECT_LT(want.x, canvas.x);
    }
    ring->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, false);
    EXPECT_FALSE(ring->node()->activeSelf());
    // Holds for an emptied list as well as for one that keeps its cancelled ids.
    for (engine::TweenId id : ring->tweenList) EXPECT_FALSE(engine::Tweens::IsRunning(id));
    engine::Destroy(cameraNode);
    engine::Destroy(target);
    engine::Destroy(page->node());
    harness.StepFrame();
  }
}

TEST_F(NarratorTest, TheFocusPromptPulsesAgainEveryOneAndAHalfSecondsUntilStopped) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  auto* ring = GUIManager::Pool()->GetAndParentObject<PageElement_FocusEffect>(
      UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT, page->node());
  ASSERT_NE(ring, nullptr);
  engine::Node* inner = ring->innerCircle.Get()->node();
  // Pulses start at 0, 1.5 and 3.0 s. The steps below add up to 87, 93 and 174 frames: just before
  // the second pulse, just after it, and just before the third.
  ring->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, true);
  harness.StepFrames(87);  // 1.45 s: the first pulse has shrunk the inner circle
  EXPECT_NEAR(inner->localScale().x, 0.8f, 0.01);
  harness.StepFrames(6);  // 1.55 s: the second pulse set it back and waits to shrink again
  EXPECT_NEAR(inner->localScale().x, 1.0f, 0.01);
  harness.StepFrames(81);  // 2.9 s: the second pulse has shrunk it
  EXPECT_NEAR(inner->localScale().x, 0.8f, 0.01);

  ring->TweenStop();  // the repetition ends with the rest
  // Compared again 200 frames (3.3 s) later, a span of more than two periods in which a live
  // repetition would have pulsed again.
  const float stopped = inner->localScale().x;
  harness.StepFrames(200);
  EXPECT_FLOAT_EQ(inner->localScale().x, stopped);
}

TEST_F(NarratorTest, TheFirstLineLoadsTheNarratorsModelTurnedToTheCameraAndSwitchesItsPictureOn) {
  // A failed ASSERT inside the helper only leaves the helper; this macro ends the test as well.
  ASSERT_NO_FATAL_FAILURE(GiveTheArmyItsNarrator());
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  // The model's stage: a spawn point in front of a camera that draws into the picture.
  engine::Node* stage = engine::Node::Create("Narrator Stage");
  stage->SetPosition({0, -100, 0});
  engine::Node* spawn = engine::Node::Create("Spawn", stage);
  engine::Node* cameraNode = engine::Node::Create("Model Camera", stage);
  cameraNode->SetLocalPosition({0, 1, -4});
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  // Camera and picture start switched off, so the checks at the end prove that the load switched
  // them on.
  camera->SetEnabled(false);
  auto* picture =
      engine::Canvas::CreateRectNode("Picture", narrator->node(), {200, 200})->AddComponent<engine::RawImage>();
  picture->SetEnabled(false);
  // These references and the texture manager below have to be in place before the first Show,
  // which asks for the texture and starts the load.
  narrator->modelSpawnPoint = spawn;
  narrator->cameraCharacterModel = camera;
  narrator->rawImageRenderTexture = picture;
  // The render textures of model cameras, as the client's start-up makes them.
  engine::Node* quality = engine::Node::Create("Quality Manager");
  auto* manager = quality->AddComponent<QualityManager>();
  manager->subQualityManagerRefs = {
      engine::Node::Create("Render Textures", quality)->AddComponent<RenderTextureQualityManager>()};
  manager->Init(engine::RuntimePlatform::LinuxPlayer);

  narrator->Show("Welcome.");
  EXPECT_TRUE(narrator->isInitialized);
  ASSERT_TRUE(harness.StepUntil([&] { return narrator->instantiatedUnit.Get() != nullptr; }, 120));
  UnitController* model = narrator->instantiatedUnit.Get();
  EXPECT_EQ(model->node()->parent(), spawn);
  // The half turn is on the spawn point, while scale and height are set on the model itself.
  EXPECT_NEAR(spawn->localEulerAngles().y, 180, 0.01);
  const std::shared_ptr<const Unit> lord = army->GetUnitFromTypeID(5);
  EXPECT_NEAR(model->node()->localScale().x, lord->ModelScaleUI3D().x, 1e-5);
  EXPECT_NEAR(model->node()->localPosition().y, lord->ModelHeightOffsetUI, 1e-5);
  EXPECT_TRUE(picture->enabled());
  EXPECT_TRUE(camera->enabled());
  EXPECT_NE(narrator->rtRequestInfo, nullptr);
  EXPECT_NE(picture->texture(), nullptr) << "the camera films into the picture, not over the screen";

  // A second line keeps the model: it loads once.
  narrator->Show("Again.");
  // isInitialized keeps the second Show from loading. The child count would give away a second
  // model even if the reference still named the first.
  harness.StepFrames(10);
  EXPECT_EQ(narrator->instantiatedUnit.Get(), model);
  EXPECT_EQ(spawn->childCount(), 1);
}

// Without a render texture (no quality manager) the model's camera would film over the
// whole screen: it stays off, with its picture, and the log says why.
TEST_F(NarratorTest, WithoutARenderTextureTheModelsCameraStaysOff) {
  ASSERT_NO_FATAL_FAILURE(GiveTheArmyItsNarrator());
  BattleUI_Page* page = MakePage(GameFormatType::PORTRAIT);
  ASSERT_NE(page, nullptr);
  PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  // Checked first, because the lines below use both without a null check.
  ASSERT_TRUE(narrator->cameraCharacterModel.Get() && narrator->rawImageRenderTexture.Get())
      << "the template gives the narrator its camera and picture";
  narrator->Show("Welcome.");
  // The model loads all the same; only the filming is left out.
  ASSERT_TRUE(harness.StepUntil([&] { return narrator->instantiatedUnit.Get() != nullptr; }, 120));
  EXPECT_FALSE(narrator->cameraCharacterModel.Get()->enabled());
  EXPECT_FALSE(narrator->rawImageRenderTexture.Get()->enabled());
  EXPECT_TRUE(harness.LogContains("no render texture for the narrator's camera"));
  // Its model stands on the layer only its own camera films.
  EXPECT_EQ(narrator->instantiatedUnit.Get()->node()->layer(), narrator->modelSpawnPoint.Get()->layer());
  // The mask has a single bit set: a spawn point on layer 5, for example, needs a mask of 32.
  EXPECT_EQ(narrator->cameraCharacterModel.Get()->cullingMask(), 1 << narrator->modelSpawnPoint.Get()->layer());
}

TEST_F(NarratorTest, TheFirstLineComesWithAFlashThenThePortraitAndShadingAndTheLine) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  engine::CanvasGroup* lightning = narrator->lightningCanvasGroup.Get();
  engine::CanvasGroup* portrait = narrator->canvasGroupRawImage.Get();
  engine::CanvasGroup* shading = narrator->backgroundShading.Get();
  ASSERT_TRUE(lightning && portrait && shading);
  engine::Label* label = narrator->labelDescription.Get();
  // Emptied, so that the check at 0.9 s can tell that the line has not started.
  label->SetText("");
  narrator->ShowIntro("Welcome to the [arena].");
  EXPECT_TRUE(narrator->isVisible);
  EXPECT_TRUE(narrator->node()->activeSelf());
  EXPECT_FLOAT_EQ(portrait->alpha(), 0);
  EXPECT_FLOAT_EQ(shading->alpha(), 0);
  EXPECT_FALSE(narrator->continueHolder.Get()->activeSelf());
  harness.StepFrames(54);  // 0.9 s: nothing yet
  EXPECT_FLOAT_EQ(lightning->alpha(), 0);
  EXPECT_EQ(label->text(), "");
  // Halfway through the 0.4 s rise. OutCubic is fast at the start, so the alpha is near 0.88 and
  // the bound of 0.3 leaves room. The portrait waits for the end of the rise at 1.4 s.
  harness.StepFrames(18);  // 1.2 s: the flash rises
  EXPECT_GT(lightning->alpha(), 0.3f);
  EXPECT_FLOAT_EQ(portrait->alpha(), 0);
  // The reveal starts at 1.4 s. Its longest parts, the shading and the burst's rise and fall, take
  // 0.3 s, so everything has settled by 1.7 s.
  harness.StepFrames(36);  // 1.8 s: flash gone, portrait and shading in, the line revealing
  EXPECT_NEAR(lightning->alpha(), 0, 0.01);
  EXPECT_NEAR(portrait->alpha(), 1, 0.01);
  EXPECT_NEAR(shading->alpha(), 1, 0.01);
  EXPECT_NEAR(narrator->explosionEffect.Get()->alpha(), 0, 0.01);  // the burst came and went
  EXPECT_EQ(engine::TextLayout::PlainText(label->text()), "Welcome to the arena.");
  ASSERT_TRUE(harness.StepUntil([&] { return narrator->continueHolder.Get()->activeSelf(); }, 120));
}

TEST_F(NarratorTest, ASecondLineDuringTheSlideStartsAgainFromTheClosedPosition) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  PageElement_TutorialSpeak* narrator = page->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  auto* rect = narrator->node()->GetComponent<engine::RectTransform>();
  narrator->Show("First.");
  // 0.1 s of the 0.2 s slide. With OutSine the panel has covered about 71% of the way and is near
  // x -234, well inside both bounds.
  harness.StepFrames(6);  // halfway in
  EXPECT_GT(rect->anchoredPosition.x, PageElement_TutorialSpeak::CLOSED_POSITION.x + 1);
  EXPECT_LT(rect->anchoredPosition.x, -1);
  narrator->Show("");  // an empty line: its button at once
  // Read before a frame is stepped: the jump back happens inside Show.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, PageElement_TutorialSpeak::CLOSED_POSITION.x);
  EXPECT_TRUE(narrator->continueHolder.Get()->activeSelf());
  // Two frames more than the 12 that a full slide from the closed position takes.
  harness.StepFrames(14);
  EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.01);
  EXPECT_FALSE(narrator->isTweening);
  // Hiding slides it out and only then hides it.
  narrator->Hide();
  harness.StepFrames(3);
  EXPECT_TRUE(narrator->node()->activeSelf());
  ASSERT_TRUE(harness.StepUntil([&] { return !narrator->node()->activeSelf(); }, 30));
  EXPECT_FALSE(narrator->isVisible);
  EXPECT_NEAR(rect->anchoredPosition.x, PageElement_TutorialSpeak::CLOSED_POSITION.x, 0.01);
}

TEST_F(NarratorTest, AFocusEffectTakesTapsOnlyWhileInteractable) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  auto* ring = GUIManager::Pool()->GetAndParentObject<PageElement_FocusEffect>(
      UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT, page->node());
  ASSERT_NE(ring, nullptr);
  int taps = 0;
  ring->OnClick = [&] { ++taps; };
  ring->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, true);
  harness.StepFrame();
  struct Case {
    bool interactable;
    int tapsAfter;
  };
  // The tap count is not reset between cases, so tapsAfter is a running total: 0, then 1, then
  // still 1. The last case shows that switching off also works after a tap has gone through.
  for (const Case& c : {Case{false, 0}, Case{true, 1}, Case{false, 1}}) {
    SCOPED_TRACE(c.interactable);
    ring->ToggleInteractable(c.interactable);
    harness.StepFrames(10);  // past the button's double-click guard
    // `clicked` tells whether the router found something to tap, `taps` whether OnClick was
    // raised; the two have to agree.
    const engine::ClickResult click = engine::PointerRouter::Click(*ring->node());
    EXPECT_EQ(click.clicked, c.interactable) << click.reason;
    EXPECT_EQ(taps, c.tapsAfter);
  }
}

TEST_F(NarratorTest, AFocusBurstPlaysOnceAndSwitchingItOffDoesNothing) {
  BattleUI_Page* page = MakePage(GameFormatType::LANDSCAPE);
  ASSERT_NE(page, nullptr);
  auto* ring = GUIManager::Pool()->GetAndParentObject<PageElement_FocusEffect>(
      UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT, page->node());
  ASSERT_NE(ring, nullptr);
  // Switching the burst off must start nothing, so the list stays empty.
  ring->ActivateEffect(PageElement_FocusEffect::EffectType::SPAWN_EXPLOSION, false);
  EXPECT_TRUE(ring->tweenList.empty());
  ring->ActivateEffect(PageElement_FocusEffect::EffectType::GLOW_RING, true);
  engine::Node* glow = ring->glowEffect.Get();
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->activeSelf());
  // 40 frames are 0.67 s, by which time the glow must have reached full size.
  harness.StepFrames(40);
  EXPECT_NEAR(glow->localScale().x, 1, 0.01);
  ring->ActivateEffect(PageElement_FocusEffect::EffectType::GLOW_RING, false);
  // The glow gets 20 frames, 0.33 s, to go inactive, so it need not vanish in the call itself.
  harness.StepFrames(20);
  EXPECT_FALSE(glow->activeSelf());
  for (engine::TweenId id : ring->tweenList) EXPECT_FALSE(engine::Tweens::IsRunning(id));
}

}  // namespace
}  // namespace Skarnvald
