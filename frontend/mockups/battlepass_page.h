#pragma once
// The battle pass mock-up (page state BATTLEPASS): a level drawn anew on every show, a
// column of level rows with two drawn rewards each, a progress line up to the level and
// mission slots. Nothing is claimed, sent or stored.
#include <array>
#include <string>
#include <vector>

#include "app/pages/game_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class MissionObject;

class Battlepass_Page : public engine::Cloneable<Battlepass_Page, GamePage> {
 public:
  static constexpr int MAX_LEVEL = 50;
  static constexpr float LEVEL_HEIGHT = 173;
  static constexpr float LINE_BASE = 22;
  static constexpr std::array<const char*, 5> possibleRewardNames = {"Longsword", "Hammer of Doom", "ExtraCredit",
                                                                     "The PurpleChest", "ACoolItemTM"};

  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Weak<engine::RectTransform> lineProgressGraphics;
  engine::Weak<engine::Node> progressIndicatorHolder;
  std::vector<engine::Weak<engine::Node>> missionPoints;
  engine::TemplateRef missionObject;
  int availableMissions = 0;
  engine::Weak<engine::Node> battlepassObjectHolder;
  engine::TemplateRef battlepassObject;
  int totalAmountOfBattlepassLevels = 0;
  std::vector<std::string> possibleRewardImages;

  // Runtime state.
  int currentBattlepassLevel = 1;
  std::vector<engine::Weak<MissionObject>> instantiatedMissionObjects;

  // The progress line's height at a pass level.
  static float LineHeight(int level) { return static_cast<float>(level) * LEVEL_HEIGHT + LINE_BASE; }

  engine::Routine OnBeforeShow() override;
  void SetTopScroll();
  void SetBattlePasses();
  void SetMainLineProgress();

  static void RegisterComponentType();

 private:
  std::string DrawImage() const;
};

}  // namespace Skarnvald
