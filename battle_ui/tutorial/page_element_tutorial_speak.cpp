/*
 * Runs a speaking panel on tweens and delayed calls. A line comes in through Show, which slides
 * the panel in and starts the text at once, or through ShowIntro, which plays a flash first and
 * starts the text from RevealModel. Both end in SetText, whose reveal callback switches the
 * continue button on. The first of these calls also runs Init, which starts a model load that the
 * text does not wait for. Callbacks that touch the panel hold it weakly, since they can outlive
 * it.
 */
#include "battle_ui/tutorial/page_element_tutorial_speak.h"

#include "app/device/quality_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/text_revealer.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "battlefield/unit_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/util.h"
#include "game/model/unit.h"
#include "online/army_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {
void SetAlpha(const engine::Weak<engine::CanvasGroup>& g, float a) {
  if (engine::CanvasGroup* group = g.Get()) group->SetAlpha(a);
}

// Each search resumes after the inserted text, so a replacement is not searched again. `from` must
// not be empty: an empty string is found at every position and the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

void PageElement_TutorialSpeak::Awake() { node()->SetActive(false); }

void PageElement_TutorialSpeak::OnDestroy() {
  if (rtRequestInfo && rtRequestInfo->AssignedRenderTexture)
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo);
  rtRequestInfo.reset();
}

// Neither inserted tag contains a bracket, so the second pass leaves the first one's output alone.
// Brackets are not matched in pairs: a single bracket gives a single tag.
std::string PageElement_TutorialSpeak::MarkUp(const std::string& text) {
  std::string out = text;
  ReplaceAll(out, "[", "<color=white>");
  ReplaceAll(out, "]", "</color=white>");
  return out;
}

void PageElement_TutorialSpeak::Init() {
  // Set before anything can fail, so a missing narrator is logged once and later lines do not try
  // again.
  isInitialized = true;
  ArmyManager* army = ArmyManager::Instance();
  std::shared_ptr<const Unit> narrator = army ? army->GetUnitFromTypeID(int(Unit::UnitType::LORD_BASTIVAR)) : nullptr;
  if (!narrator) {
    engine::Log::Warning(
        "PageElement_TutorialSpeak | the unit catalogue has no LORD_BASTIVAR: the narrator shows no model");
    return;
  }
  Set3D(*narrator);
}

void PageElement_TutorialSpeak::Set3D(const Unit& unit) {
  ArmyManager* army = ArmyManager::Instance();
  engine::Node* spawn = modelSpawnPoint.Get();
  if (!army || !spawn) return;
  // Only the shown model's asset is released here; its node stays up until the new model has
  // loaded.
  if (UnitController* shown = instantiatedUnit.Get()) shown->ReleaseAddresseableAsset();
  engine::Camera* camera = cameraCharacterModel.Get();
  engine::RawImage* image = rawImageRenderTexture.Get();
  // One request serves later models too, and a new one is made only while there is no texture. It
  // is assigned before the load starts, because the loaded callback checks for the texture to
  // decide whether to film.
  if ((!rtRequestInfo || !rtRequestInfo->AssignedRenderTexture) && camera && image) {
    rtRequestInfo = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(camera, image);
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Assign(rtRequestInfo);
  }
  engine::Weak<PageElement_TutorialSpeak> self(this);
  // Copied now, since `unit` is a reference and may be gone when the model arrives.
  const engine::Vector3 scale = unit.ModelScaleUI3D();
  const float lift = unit.ModelHeightOffsetUI;
  army->InstantiateUnitController(
      unit.ContentAddress, spawn, unitControllerLoadOperationPreviousHandle,
      [self](ArmyManager::InstanceHandle handle) {
        engine::IfAlive(self,
                        [&](PageElement_TutorialSpeak& s) { s.unitControllerLoadOperationPreviousHandle = handle; });
      },
      [self, scale, lift](UnitController* loaded) {
        PageElement_TutorialSpeak* s = self.Get();
        if (!s || !loaded) return;
        // The comparison keeps a controller that is handed back a second time from being destroyed
        // just before it is shown.
        if (UnitController* old = s->instantiatedUnit.Get(); old && old != loaded) engine::Destroy(old->node());
        s->instantiatedUnit = loaded;
        if (engine::Node* point = s->modelSpawnPoint.Get())
          point->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
        engine::Node* model = loaded->node();
        // Models come on the default layer; the narrator's camera films only its spawn point's.
        if (engine::Node* point = s->modelSpawnPoint.Get()) Util::ChangeLayersRecursively(model, point->layer());
        model->SetLocalScale(scale);
        // The lift is added to the height the model came with: a model at y 0.1 with a lift of 0.2
        // ends at 0.3.
        engine::Vector3 at = model->localPosition();
        at.y += lift;
        model->SetLocalPosition(at);
        // Without its texture the camera would film over the whole screen.
        const bool filmed = s->rtRequestInfo && s->rtRequestInfo->AssignedRenderTexture;
        if (!filmed)
          engine::Log::Warning(
              "PageElement_TutorialSpeak | no render texture for the narrator's camera: the model is "
              "not shown (is the quality manager running?)");
        if (engine::RawImage* raw = s->rawImageRenderTexture.Get()) raw->SetEnabled(filmed);
        if (engine::Camera* cam = s->cameraCharacterModel.Get()) cam->SetEnabled(filmed);
      },
      [](const std::string& address) {
        // A failed load only logs; the text and the button work without a model.
        engine::Log::Error("PageElement_TutorialSpeak | no unit model at \"" + address + "\": the narrator shows none");
      });
}

void PageElement_TutorialSpeak::Show(const std::string& description) {
  if (!isInitialized) Init();
  node()->SetActive(true);
  // Hidden before SetText, which can switch the button on within the same call when there is
  // nothing to reveal. In the other order that button would be hidden again.
  ToggleContinueButton(false);
  NormalEntryAnimation(true);
  isVisible = true;
  SetText(description);
}

void PageElement_TutorialSpeak::ShowIntro(const std::string& description) {
  if (!isInitialized) Init();
  // Portrait and shading are cleared before the node is activated, so neither shows ahead of the
  // lightning.
  SetAlpha(canvasGroupRawImage, 0);
  SetAlpha(backgroundShading, 0);
  node()->SetActive(true);
  ToggleContinueButton(false);
  ActivateFirstTimeEntryAnimation(description);
  isVisible = true;
}

// Waits 1.0 s, raises the lightning over 0.4 s, then calls RevealModel, so the line starts 1.4 s
// after the call. Without a lightning group it starts after the delay alone.
void PageElement_TutorialSpeak::ActivateFirstTimeEntryAnimation(const std::string& text) {
  using engine::Tweens;
  // A second intro drops the first one's delay and tweens; otherwise the first would still reveal
  // its own text over the new line.
  Tweens::Cancel(introCall_);
  for (engine::TweenId id : introTweens_) Tweens::Cancel(id);
  introTweens_.clear();
  SetAlpha(lightningCanvasGroup, 0);
  engine::Weak<PageElement_TutorialSpeak> self(this);
  introCall_ =
      Tweens::DelayedCall(this, INTRO_DELAY, [self, text] {
        PageElement_TutorialSpeak* s = self.Get();
        if (!s) return;
        engine::CanvasGroup* lightning = s->lightningCanvasGroup.Get();
        auto burst = [self, text] {
          engine::IfAlive(self, [&text](PageElement_TutorialSpeak& n) { n.RevealModel(text); });
        };
        if (!lightning) return burst();
        s->introTweens_.push_back(
            Tweens::Alpha(lightning, 1, LIGHTNING_TIME).SetEase(engine::Ease::OutCubic).OnComplete(burst).id());
      }).id();
}

void PageElement_TutorialSpeak::RevealModel(const std::string& text) {
  using engine::Tweens;
  auto fade = [this](const engine::Weak<engine::CanvasGroup>& g, float to, float time) {
    if (engine::CanvasGroup* group = g.Get()) introTweens_.push_back(Tweens::Alpha(group, to, time).id());
  };
  fade(lightningCanvasGroup, 0, 0.2f);
  fade(canvasGroupRawImage, 1, 0.1f);
  fade(backgroundShading, 1, 0.3f);
  // The burst rises in 0.1 s and falls in 0.2 s, so it is gone 0.3 s after the reveal, just as the
  // shading reaches full strength.
  if (engine::CanvasGroup* burst = explosionEffect.Get()) {
    engine::Weak<engine::CanvasGroup> weak(burst);
    introTweens_.push_back(Tweens::Alpha(burst, 1, 0.1f)
                               .OnComplete([weak] {
                                 if (engine::CanvasGroup* b = weak.Get()) engine::Tweens::Alpha(b, 0, 0.2f);
                               })
                               .id());
  }
  SetText(text);
}

void PageElement_TutorialSpeak::Hide() { NormalEntryAnimation(false); }

void PageElement_TutorialSpeak::NormalEntryAnimation(bool in) {
  // Without this, a line shown during a hide would be switched off by the hide's completion.
  // Position and alpha then start from fixed values, not from where they were: a Show halfway
  // through a slide jumps back to x -800.
  engine::Tweens::Cancel(moveTween_);
  engine::Tweens::Cancel(fadeTween_);
  auto* rect = node()->GetComponent<engine::RectTransform>();
  if (engine::CanvasGroup* group = mainCanvasGroup.Get()) {
    group->SetAlpha(in ? 0.0f : 1.0f);
    fadeTween_ = engine::Tweens::Alpha(group, in ? 1.0f : 0.0f, TWEEN_TIME).id();
  }
  PlayBattleUISound(in ? UIBattle_SoundBank::SoundTypeBattle::SHOP_OPEN
                       : UIBattle_SoundBank::SoundTypeBattle::SHOP_CLOSE);
  if (!rect) return;
  rect->anchoredPosition = in ? CLOSED_POSITION : OPEN_POSITION;
  isTweening = true;
  engine::Weak<PageElement_TutorialSpeak> self(this);
  moveTween_ = engine::Tweens::AnchorPos(rect, in ? OPEN_POSITION : CLOSED_POSITION, TWEEN_TIME)
                   .SetEase(engine::Ease::OutSine)
                   .OnComplete([self, in] {
                     engine::IfAlive(self, [in](PageElement_TutorialSpeak& s) {
                       s.isTweening = false;
                       // After a slide in only isTweening changes, as Show has set isVisible
                       // itself.
                       if (in) return;
                       s.isVisible = false;
                       s.node()->SetActive(false);
                     });
                   })
                   .id();
}

void PageElement_TutorialSpeak::SetText(const std::string& text) {
  if (engine::CanvasGroup* bubble = speechBubbleCanvasGroup.Get()) bubble->SetAlpha(1);
  engine::Label* label = labelDescription.Get();
  if (!label) return;
  label->SetText(MarkUp(text));
  engine::Weak<PageElement_TutorialSpeak> self(this);
  // The revealer gets this as its completion callback; without a revealer the whole line shows at
  // once, and so does the button.
  auto enable = [self] { engine::IfAlive(self, [](PageElement_TutorialSpeak& s) { s.EnableContinueButton(); }); };
  if (TextRevealer* revealer = textRevealer.Get())
    revealer->Setup(label, enable);
  else
    enable();
}

void PageElement_TutorialSpeak::SwingArrow() {
  engine::RectTransform* arrow = arrowContinue.Get();
  if (!arrow) return;
  engine::Tweens::Cancel(arrowTween_);
  // Each swing starts from rest, so one that was cut short does not shift the next.
  arrow->anchoredPosition.x = ARROW_REST_X;
  engine::Weak<PageElement_TutorialSpeak> self(this);
  engine::Weak<engine::RectTransform> target(arrow);
  // 1.2 s out and 0.8 s back fill the 2.0 s of ARROW_SWING_PERIOD, so one swing ends as the next
  // begins. Change these times together.
  arrowTween_ = engine::Tweens::AnchorPos(arrow, {ARROW_OUT_X, arrow->anchoredPosition.y}, 1.2f)
                    .SetEase(engine::Ease::OutCubic)
                    .OnComplete([self, target] {
                      PageElement_TutorialSpeak* s = self.Get();
                      engine::RectTransform* a = target.Get();
                      if (!s || !a) return;
                      // The way back takes over arrowTween_, so that StopArrow can cancel either
                      // half.
                      s->arrowTween_ = engine::Tweens::AnchorPos(a, {ARROW_REST_X, a->anchoredPosition.y}, 0.8f)
                                           .SetEase(engine::Ease::InCubic)
                                           .id();
                    })
                    .id();
}

// Stops the repetition and the swing under way. The arrow stays where it is until the next
// SwingArrow.
void PageElement_TutorialSpeak::StopArrow() {
  engine::Tweens::Cancel(continueArrowAnimation);
  engine::Tweens::Cancel(arrowTween_);
  continueArrowAnimation = 0;
  arrowTween_ = 0;
}

void PageElement_TutorialSpeak::ToggleContinueButton(bool toggle) {
  // Needed when switching on as well: a second call would otherwise overwrite the id of a
  // repetition that is still running, and nothing could cancel it.
  StopArrow();
  if (engine::Node* holder = continueHolder.Get()) holder->SetActive(toggle);
  if (!toggle) return;
  // The repeating call first fires after a full period, so the first swing is started here.
  SwingArrow();
  engine::Weak<PageElement_TutorialSpeak> swinger(this);
  continueArrowAnimation =
      engine::Tweens::DelayedCall(
          this, ARROW_SWING_PERIOD,
          [swinger] { engine::IfAlive(swinger, [](PageElement_TutorialSpeak& s) { s.SwingArrow(); }); })
          .SetLoops(-1)
          .id();
  if (engine::Label* l = continueLabel.Get()) l->SetText(TranslatedTerm::Common::Continue());
  if (ButtonClickBehaviour* button = continueButton.Get()) {
    engine::Weak<PageElement_TutorialSpeak> self(this);
    // Assigned, not added, so showing the button again leaves one handler. OnContinueClicked is
    // looked up at the tap, so it may be set or changed after the button appears.
    button->OnButtonClick = [self] {
      if (PageElement_TutorialSpeak* s = self.Get(); s && s->OnContinueClicked) s->OnContinueClicked();
    };
  }
}

void PageElement_TutorialSpeak::RegisterComponentType() {
  // Registers the widgets, camera and spawn point by name. Runtime state such as flags, tween ids
  // and the loaded model is left out.
  engine::ComponentRegistry::Instance()
      .Register<PageElement_TutorialSpeak>("PageElement_TutorialSpeak")
      .Field("labelDescription", &PageElement_TutorialSpeak::labelDescription)
      .Field("speechBubbleCanvasGroup", &PageElement_TutorialSpeak::speechBubbleCanvasGroup)
      .Field("mainCanvasGroup", &PageElement_TutorialSpeak::mainCanvasGroup)
      .Field("textRevealer", &PageElement_TutorialSpeak::textRevealer)
      .Field("continueButton", &PageElement_TutorialSpeak::continueButton)
      .Field("continueHolder", &PageElement_TutorialSpeak::continueHolder)
      .Field("continueLabel", &PageElement_TutorialSpeak::continueLabel)
      .Field("arrowContinue", &PageElement_TutorialSpeak::arrowContinue)
      .Field("canvasGroupRawImage", &PageElement_TutorialSpeak::canvasGroupRawImage)
      .Field("rawImageRenderTexture", &PageElement_TutorialSpeak::rawImageRenderTexture)
      .Field("cameraCharacterModel", &PageElement_TutorialSpeak::cameraCharacterModel)
      .Field("modelSpawnPoint", &PageElement_TutorialSpeak::modelSpawnPoint)
      .Field("lightningCanvasGroup", &PageElement_TutorialSpeak::lightningCanvasGroup)
      .Field("explosionEffect", &PageElement_TutorialSpeak::explosionEffect)
      .Field("backgroundShading", &PageElement_TutorialSpeak::backgroundShading);
}

}  // namespace Skarnvald
