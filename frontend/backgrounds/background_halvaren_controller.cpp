/*
 * Runs an animated menu background. Play sets isActive and starts the shooting star, the
 * lightning, the window steps, the twinkling stars and the dust, while Update drifts the clouds as
 * long as the flag is set. The star and the lightning start their next round from their last
 * callback, whereas the window steps run once per Play. Ids given to Keep are cancelled by Stop,
 * which also runs on destruction. Callbacks hold the component weakly and test it before use.
 */
#include "frontend/backgrounds/background_halvaren_controller.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/scene3d/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

namespace {

// The art is laid out on the canvas: a node with a rectangle is placed by its anchored
// position, any other by its local position.
engine::Vector3 PlaceOf(const engine::Node* node) {
  // The z value comes from the local position in both cases, since an anchored position has only x
  // and y.
  if (const auto* rect = node->GetComponent<engine::RectTransform>())
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, node->localPosition().z};
  return node->localPosition();
}

void Place(engine::Node* node, engine::Vector3 at) {
  if (auto* rect = node->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = {at.x, at.y};
    return;
  }
  node->SetLocalPosition(at);
}

}  // namespace

void BackgroundHalvarenController::Play() {
  // A second Play would start another set of cycles beside the running one, so it is ignored until
  // Stop.
  if (isActive) return;
  isActive = true;
  ShootingStarCycle();
  LightningCycle();
  WindowSequence();
  TwinkleStars();
  if (engine::ParticleSystem* dust = dustParticles.Get()) dust->Play();
}

void BackgroundHalvarenController::Stop() {
  // The ids are the only hold on the pending tweens, so they are cancelled before the list is
  // cleared.
  for (engine::TweenId id : tweenList) engine::Tweens::Cancel(id);
  isActive = false;
  if (engine::ParticleSystem* dust = dustParticles.Get()) dust->Stop();
  tweenList.clear();
}

void BackgroundHalvarenController::OnDestroy() { Stop(); }

// The list may still hold finished ids until the next Keep, so running tweens are counted instead
// of taking its size.
int BackgroundHalvarenController::PendingTweenCount() const {
  return static_cast<int>(std::count_if(tweenList.begin(), tweenList.end(),
                                        [](engine::TweenId id) { return engine::Tweens::IsRunning(id); }));
}

void BackgroundHalvarenController::Keep(engine::TweenId id) {
  // The cycles run for as long as the page: finished ids are dropped so the list stays short.
  std::erase_if(tweenList, [](engine::TweenId t) { return !engine::Tweens::IsRunning(t); });
  tweenList.push_back(id);
}

void BackgroundHalvarenController::ShootingStarCycle() {
  if (!isActive) return;
  engine::Weak<BackgroundHalvarenController> self(this);
  const float wait = static_cast<float>(engine::Random::Shared().Range(7, 18));
  Keep(engine::Tweens::DelayedCall(this, wait, [self] {
         BackgroundHalvarenController* me = self.Get();
         if (!me || !me->isActive) return;
         engine::Node* star = me->shootingStar.Get();
         std::vector<engine::Node*> starts;
         // Start points that are unset or already destroyed are left out, so the random pick is
         // made among live nodes only.
         for (const auto& w : me->starfallStartPositions)
           if (engine::Node* n = w.Get()) starts.push_back(n);
         // Without a star or a start point nothing is scheduled, and the cycle ends here.
         if (!star || starts.empty()) return;
         engine::Vector3 at =
             starts[engine::Random::Shared().Range(0, static_cast<int>(starts.size()))]->localPosition();
         at.x += static_cast<float>(engine::Random::Shared().Range(5, 7));
         Place(star, at);
         // The star rests at its start for 0.2 s before it flies. This delay is kept too, so Stop
         // can cancel it between the two stages.
         me->Keep(engine::Tweens::DelayedCall(me, 0.2f, [self] {
                    BackgroundHalvarenController* bg = self.Get();
                    engine::Node* s = bg ? bg->shootingStar.Get() : nullptr;
                    if (!s || !bg->isActive) return;
                    // The flight is relative in x but absolute in y: from x = 300 it ends at -701,
                    // with y at -500, after one second. Its completion starts the next wait.
                    const float x = PlaceOf(s).x;
                    auto again = [self] {
                      if (BackgroundHalvarenController* b = self.Get()) b->ShootingStarCycle();
                    };
                    if (auto* rect = s->GetComponent<engine::RectTransform>())
                      bg->Keep(engine::Tweens::AnchorPos(rect, {x - 1001, -500}, 1.0f).OnComplete(again).id());
                    else
                      bg->Keep(engine::Tweens::MoveLocal(s, {x - 1001, -500, 0}, 1.0f).OnComplete(again).id());
                  }).id());
       }).id());
}

void BackgroundHalvarenController::LightningCycle() {
  engine::CanvasGroup* flash = whiteFlashCanvasGroup.Get();
  engine::CanvasGroup* lightning = lightningCanvasGroup.Get();
  // Both overlays are cleared before the isActive test, so they are reset even when no new round
  // follows.
  if (flash) flash->SetAlpha(0);
  if (lightning) lightning->SetAlpha(0);
  if (!isActive) return;
  engine::Weak<BackgroundHalvarenController> self(this);
  const float wait = static_cast<float>(engine::Random::Shared().Range(15, 25));
  Keep(engine::Tweens::DelayedCall(this, wait, [self] {
         BackgroundHalvarenController* me = self.Get();
         if (!me || !me->isActive) return;
         if (engine::CanvasGroup* l = me->lightningCanvasGroup.Get()) {
           l->SetAlpha(1);
           engine::Weak<engine::CanvasGroup> weakL(l);
           // The bolt appears at full strength and fades within 0.6 s. The second tween goes from
           // 0 to 0 and so only adds a 0.1 s pause before the next round.
           engine::Tweens::Alpha(l, 0, 0.6f).SetEase(engine::Ease::OutCubic).OnComplete([self, weakL] {
             engine::CanvasGroup* group = weakL.Get();
             if (!group) return;
             engine::Tweens::Alpha(group, 0, 0.1f).OnComplete([self] {
               BackgroundHalvarenController* bg = self.Get();
               // These fades are not given to Keep, so Stop does not cancel them; the flag is
               // tested before another round begins.
               if (bg && bg->isActive) bg->LightningCycle();
             });
           });
         }
         // The white flash runs beside the bolt, rising to a quarter strength in 0.2 s and gone
         // 0.1 s later. It has no part in restarting the cycle.
         if (engine::CanvasGroup* f = me->whiteFlashCanvasGroup.Get()) {
           engine::Weak<engine::CanvasGroup> weakF(f);
           engine::Tweens::Alpha(f, 0.25f, 0.2f).SetEase(engine::Ease::OutCubic).OnComplete([weakF] {
             if (engine::CanvasGroup* group = weakF.Get()) engine::Tweens::Alpha(group, 0, 0.1f);
           });
         }
       }).id());
}

void BackgroundHalvarenController::WindowSequence() {
  struct Step {
    float at, height;
  };
  // Times are seconds from Play, not from the step before, so the steps do not depend on each
  // other. The mask goes from 87 high at 5 s to 0 at 8.1 s in jumps, with its width fixed at 100.
  static constexpr Step kSteps[] = {{5.0f, 87}, {6.0f, 64.3f}, {6.6f, 50}, {7.0f, 21}, {8.1f, 0}};
  engine::Weak<BackgroundHalvarenController> self(this);
  for (const Step& step : kSteps) {
    const float height = step.height;
    Keep(engine::Tweens::DelayedCall(this, step.at, [self, height] {
           BackgroundHalvarenController* me = self.Get();
           if (engine::RectTransform* window = me ? me->maskholderWindow.Get() : nullptr)
             window->sizeDelta = {100, height};
         }).id());
  }
}

void BackgroundHalvarenController::TwinkleStars() {
  struct Star {
    engine::Node* node;
    float size, time;
  };
  const Star stars[] = {{starOne.Get(), STAR_ONE_SIZE, STAR_ONE_TIME},
                        {starTwo.Get(), STAR_TWO_SIZE, STAR_TWO_TIME},
                        {starThree.Get(), STAR_THREE_SIZE, STAR_THREE_TIME}};
  for (const Star& star : stars) {
    if (!star.node) continue;
    // The scale at the start is one end of the ping-pong, so each star swings between nothing and
    // its own size. Differing times keep the three out of step.
    star.node->SetLocalScale({0, 0, 0});
    Keep(engine::Tweens::Scale(star.node, {star.size, star.size, star.size}, star.time)
             .SetEase(engine::Ease::InOutSine)
             .SetLoops(-1, engine::LoopType::PingPong)
             .id());
  }
}

void BackgroundHalvarenController::Update() {
  if (!isActive) return;
  // Both clouds of a layer share one start and one end point. Close clouds wrap at the right, far
  // ones at the left.
  MoveCloud(cloudClose1.Get(), closeCloudMovementspeed, cloudCloseStartPoint.Get(), cloudCloseEndPoint.Get(), true);
  MoveCloud(cloudClose2.Get(), closeCloudMovementspeed, cloudCloseStartPoint.Get(), cloudCloseEndPoint.Get(), true);
  MoveCloud(cloudFar1.Get(), farCloudMovementspeed, cloudFarStartPoint.Get(), cloudFarEndPoint.Get(), false);
  MoveCloud(cloudFar2.Get(), farCloudMovementspeed, cloudFarStartPoint.Get(), cloudFarEndPoint.Get(), false);
}

void BackgroundHalvarenController::MoveCloud(engine::Node* cloud, float speed, engine::Node* start, engine::Node* end,
                                             bool rightwards) {
  if (!cloud) return;
  // Per frame, not per second: the drift is part of the art's rhythm.
  engine::Vector3 at = PlaceOf(cloud);
  // The speed is added as it is; rightwards only selects the comparison below. A far cloud
  // therefore needs a negative speed to reach its end point.
  at.x += speed;
  // Any overshoot is dropped: with the end at 900 and a speed of 2, a cloud at 899 reaches 901 and
  // is put exactly on the start, taking its height as well. If either point is unset, the cloud
  // drifts on without wrapping.
  if (end && start && (rightwards ? at.x >= PlaceOf(end).x : at.x <= PlaceOf(end).x)) at = PlaceOf(start);
  Place(cloud, at);
}

void BackgroundHalvarenController::RegisterComponentType() {
  using T = BackgroundHalvarenController;
  engine::ComponentRegistry::Instance()
      .Register<T>("BackgroundHalvarenController")
      .Field("cityClose", &T::cityClose)
      .Field("cityFar", &T::cityFar)
      .Field("closeCloudMovementspeed", &T::closeCloudMovementspeed)
      .Field("farCloudMovementspeed", &T::farCloudMovementspeed)
      .Field("cloudClose1", &T::cloudClose1)
      .Field("cloudClose2", &T::cloudClose2)
      .Field("cloudCloseStartPoint", &T::cloudCloseStartPoint)
      .Field("cloudCloseEndPoint", &T::cloudCloseEndPoint)
      .Field("cloudFar1", &T::cloudFar1)
      .Field("cloudFar2", &T::cloudFar2)
      .Field("cloudFarStartPoint", &T::cloudFarStartPoint)
      .Field("cloudFarEndPoint", &T::cloudFarEndPoint)
      .Field("shootingStar", &T::shootingStar)
      .Field("starfallStartPositions", &T::starfallStartPositions)
      .Field("lightningCanvasGroup", &T::lightningCanvasGroup)
      .Field("whiteFlashCanvasGroup", &T::whiteFlashCanvasGroup)
      .Field("lightningOriginPoints", &T::lightningOriginPoints)
      .Field("maskholderWindow", &T::maskholderWindow)
      .Field("starOne", &T::starOne)
      .Field("starTwo", &T::starTwo)
      .Field("starThree", &T::starThree)
      .Field("dustParticles", &T::dustParticles);
  // Names "Background" as the base type, whose own registration holds the captain preview's
  // fields.
  engine::ComponentRegistry::Instance().Extend<T>("BackgroundHalvarenController", "Background");
}

}  // namespace Skarnvald
