#pragma once
// The hover box that explains one synergy: title, description, the tier values (on the
// battle page the value of the tier whose threshold equals the count is highlighted) and,
// on the battle page, every catalogue unit of the synergy with the player's own lit.
// When the box would leave the screen on the right its frame and content shift to the
// left side, and back when it would leave on the left (tested at once and 0.1 s after
// each showing, when the layout has settled).
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/hover_box.h"
#include "engine/core/object.h"
#include "game/model/synergy.h"

namespace engine {
class Image;
class Label;
class Node;
class RectTransform;
struct UiRect;
}  // namespace engine

namespace Skarnvald {

class Synergy_HoverBox : public engine::Cloneable<Synergy_HoverBox, HoverBox> {
 public:
  struct Synergy_HoverBoxData : HoverBoxData {
    std::shared_ptr<const Synergy> synergy;
    int currentVal = 0;  // 0 when the sender has no count
  };

  engine::Weak<engine::Label> headerMain, descriptiveText, synergyEffectText;
  engine::Weak<engine::Image> iconHolder;
  engine::Weak<engine::Node> unitListHolder;
  engine::Weak<engine::Image> unitImage;  // template of one unit picture
  engine::Weak<engine::RectTransform> frameholder, contentHolder;
  engine::Weak<engine::Node> rt;  // the rectangle tested against the screen; the box's own when unset

  int currentValLevel = 0;
  int combinedValue = 0;
  int highestReachedLevel = -2;  // -2: no tier highlighted
  std::vector<engine::Weak<engine::Image>> instatiatedUnitPics;
  bool isLeftFlipped = false;

  static constexpr float FLIPPED_X = -110.0f;
  static constexpr float UNFLIPPED_X = 130.0f;

  void OnShow(const HoverBoxData& data) override;
  void OnCloned(const engine::CloneMap& map) override;

  // The tier values separated by "/", the highlighted one wrapped in white bold.
  static std::string ValuesText(const Synergy& synergy, int highlighted);
  // The tier whose cumulative threshold equals `count` exactly; -2 for none.
  static int ReachedTier(const Synergy& synergy, int count);

  // The shift that brings the rectangle's corners onto the screen (0, 0, width, height),
  // per axis; where corners leave on both sides the last one tested wins.
  static engine::Vector2 EdgeCorrection(const engine::UiRect& rect, float width, float height);
  // Flips the box to the side where it stays on the screen.
  void TestScreenEdges();

  static void RegisterComponentType();

 private:
  void ShowUnits(const Synergy& synergy);
  void FitHeaderWidth();
};

}  // namespace Skarnvald
