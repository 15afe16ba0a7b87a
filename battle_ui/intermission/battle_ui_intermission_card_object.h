#pragma once
// One bonus card of the intermission dialog: dealt face down, flipped, showing the
// option's art and texts, marked with its picker when taken. The two faces, the sprites
// per option type and the unit slots are settings of the dialog's template.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/battle_player.h"
#include "game/model/intermission_data.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class Intermission_Modal;
class UnitPictureConfig;

class BattleUI_IntermissionCardObject : public engine::Cloneable<BattleUI_IntermissionCardObject> {
 public:
  static constexpr float SCALE_LANDSCAPE = 1.0f;
  static constexpr float SCALE_PORTRAIT = 1.3783f;

  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  std::string optionID;
  IntermissionData::OptionType option = IntermissionData::OptionType::NONE;
  engine::Weak<engine::Node> pickedImage;
  float scaleSize = SCALE_LANDSCAPE;
  engine::Weak<engine::Label> cardNameLabel, cardFluffLabel, cardRewardLabel;
  engine::Weak<engine::Image> backCardImage;
  // Sprite names.
  std::string gemImage, healthImage, unitImage, armySizeImage, randomImage;
  std::string backGemImage, backHealthImage, backUnitImage, backArmySizeImage, backRandomImage;
  engine::Weak<engine::Node> cardFront, cardBack;
  engine::Weak<engine::Image> cardFrontArt, cardFrameFront;
  engine::Weak<engine::Node> UnitHolder;
  engine::Weak<engine::Image> rightImage, leftImage;
  engine::Weak<engine::Label> rightName, leftName;
  bool rightUnitSat = false;
  engine::Weak<engine::Image> captainPic;
  engine::Weak<engine::Label> captainNameLabel;
  engine::Weak<engine::CanvasGroup> alphaGroupPlayerSelect;
  engine::Color greyColor{0, 1, 1, 1};
  engine::Weak<engine::Image> explosionFront;
  // The unit icons of a unit card; none: the slots show the names only.
  const UnitPictureConfig* unitPictures = nullptr;

  void Setup(const IntermissionData::Option& data, Intermission_Modal* controller);
  void DataSwitchProcess(const IntermissionData::Option& data);
  void IntroAnimation(float delay);
  void FlipCard(float delay);
  void SetPlayerChosen(const BattlePlayer& info, const IntermissionData::Option& data, bool hasRandom);
  void GreyOutAnimation();

  // The rotation the tweens drive, one axis at a time, in degrees.
  engine::Vector3 EulerAngles() const { return euler_; }
  void SetEulerAngles(engine::Vector3 degrees);

  static void RegisterComponentType();

 private:
  // Turns one axis (0 x, 1 y, 2 z) from where it stands to `to`.
  engine::TweenId RotateAxis(int axis, float to, float time, engine::Ease ease, float delay = 0,
                             std::function<void()> done = nullptr);
  void ScaleTo(float to, float time, engine::Ease ease, float delay = 0, std::function<void()> done = nullptr);
  void ShakeRandom(const IntermissionData::Option& data);

  engine::Vector3 euler_;
};

}  // namespace Skarnvald
