#pragma once
// The animated faction background: shooting stars, lightning with a white flash, a
// closing window, twinkling stars and drifting clouds. Every timer and loop it starts is
// listed so that Stop cancels them all; Play starts them again.
#include <vector>

#include "engine/core/tween.h"
#include "frontend/backgrounds/background.h"

namespace engine {
class Node;
class CanvasGroup;
class RectTransform;
class ParticleSystem;
}  // namespace engine

namespace Skarnvald {

class BackgroundHalvarenController : public engine::Cloneable<BackgroundHalvarenController, Background> {
 public:
  static constexpr float STAR_ONE_SIZE = 0.5f, STAR_ONE_TIME = 2.0f;
  static constexpr float STAR_TWO_SIZE = 0.4f, STAR_TWO_TIME = 1.8f;
  static constexpr float STAR_THREE_SIZE = 0.5f, STAR_THREE_TIME = 2.2f;

  engine::Weak<engine::Node> cityClose, cityFar;
  float closeCloudMovementspeed = 0.2f, farCloudMovementspeed = -0.1f;
  engine::Weak<engine::Node> cloudClose1, cloudClose2, cloudCloseStartPoint, cloudCloseEndPoint;
  engine::Weak<engine::Node> cloudFar1, cloudFar2, cloudFarStartPoint, cloudFarEndPoint;
  engine::Weak<engine::Node> shootingStar;
  std::vector<engine::Weak<engine::Node>> starfallStartPositions;
  engine::Weak<engine::CanvasGroup> lightningCanvasGroup, whiteFlashCanvasGroup;
  std::vector<engine::Weak<engine::Node>> lightningOriginPoints;
  engine::Weak<engine::RectTransform> maskholderWindow;
  engine::Weak<engine::Node> starOne, starTwo, starThree;
  engine::Weak<engine::ParticleSystem> dustParticles;

  std::vector<engine::TweenId> tweenList;
  bool isActive = false;

  void Play() override;
  void Stop() override;

  // The ids still pending among those listed.
  int PendingTweenCount() const;

  static void RegisterComponentType();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ShootingStarCycle();
  void LightningCycle();
  void WindowSequence();
  void TwinkleStars();
  void Keep(engine::TweenId id);
  void MoveCloud(engine::Node* cloud, float speed, engine::Node* start, engine::Node* end, bool rightwards);
};

}  // namespace Skarnvald
