#pragma once
// One participant's frame on the battle loading screen: player name, captain name, the
// captain's model live through its own camera and render texture, and for human players
// the rank badge, up to three featured achievements (an empty slot shows its placeholder)
// and the achievement score. The achievement tiles and the score badge are the front end's
// own templates, made under their holders on first use: a run without them shows the empty
// slots and no score, with one logged error. OnComplete is raised once the model stands in its view; an
// unknown captain address is logged and the frame never completes. Hide gives model and
// texture back; a model that arrives after that is given back at once. Main loop only.
#include <functional>
#include <string>
#include <vector>

#include "battlefield/model_stage.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class CanvasGroup;
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class BattlePlayer;
class CaptainController;
class PageElement_RankIndicator;

class BattleLoading_PlayerFrame_Version3 : public engine::Cloneable<BattleLoading_PlayerFrame_Version3> {
 public:
  static constexpr float MODEL_YAW = 210;
  // The frame's view is small: a texture this side is sharp enough and keeps eight cheap.
  static constexpr int TEXTURE_SIZE = 512;

  // Set by the loading screen.
  std::function<void()> OnComplete;

  // Set in the template.
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Label> labelName, captainNameLabel;
  engine::Weak<engine::Node> modelSpawnPoint;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<PageElement_RankIndicator> rankIndicator;
  // Holders of the tiles (each gets one with an IAchievementTile) and their empty-slot
  // placeholders, slot by slot.
  std::vector<engine::Weak<engine::Node>> featuredAchievements, featuredAchievementSlots;
  // Holder of the score badge (an IAchievementScoreBadge).
  engine::Weak<engine::Node> achievementRankObject;
  std::string achievementTileTemplate = "UI/Achievements/Tile";
  std::string achievementRankTemplate = "UI/Achievements/Score Badge";

  // State.
  engine::Weak<CaptainController> instantiatedCaptain;

  void Setup(const BattlePlayer& player);
  void Hide();
  void ErrorLog(const std::string& error);

  bool IsReady() const { return ready_; }
  const ModelStage& Stage() const { return stage_; }

  static void RegisterComponentType();

 private:
  void ShowHumanExtras(const BattlePlayer& player);
  void HideHumanExtras();
  // Makes the tiles and the score badge under their holders once.
  void BuildAchievementViews();
  engine::Node* MakeView(const std::string& address, engine::Node* holder);

  ModelStage stage_;
  bool ready_ = false;
  bool viewsBuilt_ = false;
  std::vector<engine::Weak<engine::Node>> tiles_;
  engine::Weak<engine::Node> score_;
};

}  // namespace Skarnvald
