#pragma once
// The 3D presence of one unit of the match: on a board during a fight, on the bench or
// in the shop. It loads the unit's model (whose UnitController drives the animator) under
// its rotation holder and, while standing on a board during playback, runs its unit's
// tick events against the battle engine's playback clock: moves, turns, animations,
// sounds, health/armour/mana on its status bar, the battle log and its effect hooks.
//
// Pooled by the battlefield, which owns it for the life of the battle scene; keyed by the
// unit's battle id and reused with fresh data. The Unit record belongs to the match state.
// Delayed calls and tweens are owned by this component and cancelled by id on death, at
// the round's end, on release and before the next attack. Main loop only.
#include <functional>
#include <memory>
#include <string>

#include "battle/i_board_unit.h"
#include "battle/tick_event.h"
#include "battlefield/i_unit_status_bar.h"
#include "battlefield/unit_controller.h"
#include "engine/content/content_handle.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene3d/box_collider.h"

namespace Skarnvald {

class BattleBoard;
class BattleInfo;
class SpellEffectInfo;

class BoardUnit : public engine::Cloneable<BoardUnit>, public IBoardUnit {
 public:
  enum class LayerType { BOARD = 0, UI = 1 };

  static constexpr float ROTATION_TIME = 0.15f;

  BoardUnit() = default;
  // A copy of the template's settings; a copy starts unbound, without handlers.
  BoardUnit(const BoardUnit& other);

  // Settings of the template.
  engine::Node* rotationHolder = nullptr;
  engine::BoxCollider* boxCollider = nullptr;

  // Assigned by the status-bar handler of OnRequestStatusBar; cleared by the handler of
  // OnReleaseStatusBar. Not owned.
  IUnitStatusBar* BattleStatusBar = nullptr;
  UnitController* Controller() const { return Controller_.Get(); }

  // Raised after each change, with the value the event carried.
  engine::Event<int> OnUnitHealthUpdated;
  engine::Event<int> OnUnitArmorUpdated;
  engine::Event<int> OnUnitManaUpdates;
  // Class-wide: the status-bar module lends and takes back bars; placement hears clicks.
  static inline engine::Event<BoardUnit*> OnRequestStatusBar;
  static inline engine::Event<BoardUnit*> OnReleaseStatusBar;
  static inline engine::Event<BoardUnit*> OnClick;

  // --- IBoardUnit
  std::shared_ptr<Unit> UnitData() const override { return UnitData_; }
  engine::Vector3 LocalPosition() const override;
  void ToggleStatusBar(bool toggle) override;

  BattleBoard* GetBattleBoard() const { return battleBoard_.Get(); }
  void SetBattleBoard(BattleBoard* board);
  bool IsOwnedByPlayer() const;

  void Setup(const std::shared_ptr<Unit>& unit);
  void UpdateUnitData(const std::shared_ptr<Unit>& unit);
  void Release();

  void SetStatusBarStyle(IUnitStatusBar::VisualStyle style);
  void SetHealth(int value);
  void SetArmor(int value);
  // The event carries the mana after it, so this sets rather than adds.
  void SetMana(int value);
  void SetLevel(int value);

  void ScaleUnit(float scale);
  void ScaleUnitBounce(float seconds);
  void SetLayer(LayerType type);
  void RotateUnit(engine::Vector3 target, bool rotateInstantly, std::function<void()> OnComplete = nullptr);
  void RotateUnit(float angle, bool rotateInstantly, std::function<void()> OnComplete = nullptr);
  void ResetRotations();
  void ResetContinousRotation();
  void ToggleUnitCollider(bool on);
  void PlayAnimation(UnitController::AnimationState state);
  void PlayStunAnimation() { PlayAnimation(UnitController::AnimationState::STUNNED); }
  engine::Vector3 GetProjectileTargetOffset() const { return {0, 0.5f, 0}; }
  void DebugResetUnitController();
  // The pointer went down on this unit's hit box.
  void OnPointerDown();

  // --- state for the battle interface and tests
  int currentTickEventIndex() const { return currentTickEventIndex_; }
  bool isSubscribedToPlaybackClock() const { return static_cast<bool>(clockHandle_); }
  bool isSubscribedToBattleEvents() const { return isSubscribedToBattleEvents_; }
  const std::shared_ptr<SpellEffectInfo>& spellEffectInfo() const { return spellEffectInfo_; }
  engine::Node* placeHolderCube() const { return placeHolderCube_.Get(); }
  bool updateRotationContinuously() const { return updateRotationContinuously_; }

  void ExecuteTickEvents(float timer);

  static void RegisterComponentType();

 protected:
  void LateUpdate() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  bool InFocus() const;
  void ResetInternalLogic();
  void CancelTweens();
  void Unsubscribe();
  void OnPlaybackStart();
  void OnModelLoaded(UnitController* controller, bool placedOnBoard);
  void UpgradeCheck(bool placedOnBoard);
  bool MoveCheck(std::size_t from) const;
  void HandleTickEvent(const TickEvent& evt);
  void HandleAttack(const TickEvent& evt);
  void HandleDeath();
  void HandleHit(const TickEvent& evt);
  void UltimateHook(TickEvent::EventType type, const std::shared_ptr<SpellEffectInfo>& eventSpell, int tickTime);
  void AnimationSetWalkSpeed(float value);
  void FireProjectile(const AttackEventInfo& attack, BoardUnit* target, int fireTime);

  std::shared_ptr<Unit> UnitData_;
  engine::Weak<UnitController> Controller_;
  engine::Weak<BattleBoard> battleBoard_;
  std::shared_ptr<BattleInfo> battleInfo_;
  int currentTickEventIndex_ = 0;
  std::shared_ptr<TickEvent> currentTickEvent_;
  std::shared_ptr<SpellEffectInfo> spellEffectInfo_;
  engine::ContentHandle<engine::Node*> unitControllerLoadOperationPreviousHandle_;
  // Counts set-ups and releases: a model that arrives for an older one is let go.
  int loadGeneration_ = 0;
  int tweenMoveID_ = 0;
  int tweenRotateID_ = 0;
  int tweenOnAttackFireTimer_ = 0;
  int tweenScaleID_ = 0;
  bool isTweenRotating_ = false;
  bool isSubscribedToBattleEvents_ = false;
  bool updateRotationContinuously_ = false;
  engine::Weak<BoardUnit> rotationBoardUnitTarget_;
  bool upgradeFired_ = false;
  engine::Weak<engine::Node> placeHolderCube_;
  engine::Subscription playbackHandle_;
  engine::Subscription clockHandle_;
};

}  // namespace Skarnvald
