#pragma once
// The match-end overlay of the battle page: where the player finished (places 1 to 4),
// over a darkened backdrop with drifting clouds, then the player's status from the
// server and the exit button, plus the spectate button for 3rd and 4th place. The battle
// page sets the two click actions and calls Setup once the match is over for the player;
// the battle tutorial uses the shorter TutorialPlacement.
//
// The standings are read from the session when the sequence starts: stored by the
// server's finish, or by the status reply the page asked for when the player was knocked
// out. The sequence waits for them; after STANDINGS_WAIT seconds without them the screen
// shows the exit alone (no place art), and the place still follows if they come.
#include <functional>
#include <memory>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/scene3d/animator_controller.h"
#include "game/model/post_match_data.h"
#include "online/api_helper.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class MainButton;

class BattleUI_MatchPlacementEndScreen : public engine::Cloneable<BattleUI_MatchPlacementEndScreen> {
 public:
  static constexpr float SETUP_DELAY = 2.0f;
  static constexpr float STANDINGS_POLL = 0.1f;
  static constexpr float STANDINGS_WAIT = 10.0f;
  static constexpr float GRAPHICS_DELAY = 1.0f;
  static constexpr float PLACEMENT_TIME = 3.5f;
  static constexpr float PLACEMENT_TIME_SECOND = 2.67f;
  static constexpr const char* TRIGGER_INTRO = "IntroActivate";

  std::function<void()> OnButtonExitClick;
  std::function<void()> OnButtonSpectateClick;
  std::shared_ptr<const PostMatchData> postMatchData;
  engine::Weak<MainButton> nextScreenButton;
  engine::Weak<MainButton> spectateButton;
  bool showSpectateButton = false;
  engine::Weak<engine::Node> graphics;
  engine::Weak<engine::Animator> animationHolder;
  engine::Weak<engine::CanvasGroup> background;
  engine::Weak<engine::CanvasGroup> cloudHolder;
  engine::TemplateRef placement1Graphics, placement2Graphics, placement3Graphics, placement4Graphics;
  engine::AnimatorControllerPtr placement1Animator, placement2Animator, placement3Animator, placement4Animator;
  bool isCloudsActive = false;
  float cloudMovementspeed = 1;
  engine::Weak<engine::RectTransform> cloud1, cloud2, cloud3, cloud4;
  engine::Weak<engine::RectTransform> cloudTopEndPoint, cloudTopStartPoint, cloudBottomEndPoint, cloudBottomStartPoint;
  engine::TweenId tweenID = 0;
  bool isInitialized = false;
  engine::Weak<engine::Label> victorySign;
  engine::Weak<engine::CanvasGroup> victorySignCanvas;
  engine::Weak<engine::Image> underlining;

  // The place found in the standings (1 when the player is missing), once step 3 ran.
  int Place() const { return place_; }

  void Setup();
  void TutorialPlacement(bool toggle);
  void ShowPlacementGraphics(const engine::TemplateRef& art, const engine::AnimatorControllerPtr& controller,
                             float timeDelay);
  void CheckForRewards(const APIHelper::GetStatusData& data);
  void EnableButton();

  static void RegisterComponentType();

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Step 2 once the standings are there (or the wait is over).
  void StartWhenStandingsStored(float waited);
  void ShowNeutral();
  void StartSequence();
  void ShowArt(const engine::TemplateRef& art, const engine::AnimatorControllerPtr& controller);
  void FadeInBackdrop();
  void IntroAfter(float delay);

  int place_ = 0;
  bool neutralShown_ = false;
};

}  // namespace Skarnvald
