#pragma once
// One level row of the battle pass: a close and a far reward. Rows up to the pass level
// are claimable, the row at the level is highlighted, rows above it show the locked
// markers. A reward's press opens the reward dialog.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class BattlepassObject : public engine::Cloneable<BattlepassObject> {
 public:
  static constexpr float HIGHLIGHT_SCALE = 1.8f;
  static constexpr float HIGHLIGHT_SHIFT = 10;

  struct Side {
    engine::Weak<engine::Node> holder;
    engine::Weak<engine::Image> frameImage, rewardImage;
    engine::Weak<engine::Node> lockedObject, claimedObject;
    engine::Weak<ButtonClickBehaviour> button;
    std::string name;
    bool isClaimable = false;
    bool hasBeenClaimed = false;
    std::string sprite;
  };
  Side close, far;
  engine::Weak<engine::Label> levelLabel;
  engine::Weak<engine::Node> mainLineObjectNotActive, mainLineObjectActivated;
  std::string ableToClaimFrame;

  void SetupBattlepassObject(const std::string& farName, const std::string& closeName,
                             const std::string& closeRewardImage, const std::string& farRewardImage,
                             int currentBattlepassLevel, int thisBattlePassLevel);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  void Highlight(Side& side, float shift);
  void Fill(Side& side, const std::string& name, const std::string& sprite);
};

}  // namespace Skarnvald
