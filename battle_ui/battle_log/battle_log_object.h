#pragma once
// One row of the battle log: the damage one of the player's units dealt this round, its
// icon, flavour name, level stars, total, and a normal and a magic bar scaled by the log
// against the unit with the most damage. One row per battle id; the log owns the rows
// and destroys them when it is cleared. Main loop only.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/battle_log_data.h"

namespace engine {
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class UnitPictureConfig;

class BattleLogObject : public engine::Cloneable<BattleLogObject> {
 public:
  static constexpr float STAR_HOLDER_OFFSET = -17;

  engine::Weak<engine::Image> unitImg;
  engine::Weak<engine::Label> unitNameLabel;
  engine::Weak<engine::Label> damageAmountLabel;
  engine::Weak<engine::Image> normalDamage, magicalDamage;
  engine::Weak<engine::RectTransform> damageBarHolder;
  engine::Weak<engine::Node> starHolder;
  std::vector<engine::Weak<engine::Node>> starArray;  // one group per level

  std::string battleID;
  float totalDamageDealt = 0;
  float normalDamageDealt = 0;
  float magicDamageDealt = 0;
  float scaleAmountModifier = 0;

  // Icon (when pictures are given), name, battle id and stars from the unit, then the
  // record's damage.
  void SetLogData(const BattleLogData& data, const UnitPictureConfig* pictures = nullptr);
  // Adds one hit: types NONE to PIERCING to the normal bar, LIGHTNING to TOXIC to the
  // magic bar, any other (DRAIN) to neither; always to the total.
  void UpdateData(const BattleLogData& data);
  void ScaleIndicators();
  // Destroys the row.
  void ResetDamageNumbers();

  // The length of a full bar (the bar area's width); 0 without one.
  float BarAreaWidth() const;
  // Sets a bar's width with its present anchors.
  static void SetWidth(engine::RectTransform* rect, float width);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
