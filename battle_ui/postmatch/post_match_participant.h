#pragma once
// One player's row of the post-match page: place badge, name, net worth, board slots,
// rounds won and lost, the final roster with its stars, the synergies the roster
// completes, and the player's captain drawn by the row's own camera into a raw image,
// taunting once after a random wait. The first row also shows the column headers.
//
// Rows are made by the page from its row template and live as long as the page. When
// disabled a row cancels its pending taunt and gives its synergy widgets back to the UI
// pool; when destroyed it releases its render texture. Main loop only.
#include <memory>
#include <utility>
#include <vector>

#include "app/configs/synergy_config.h"
#include "app/device/render_texture_quality_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "game/model/battle_player.h"
#include "game/model/synergy.h"
#include "game/model/unit.h"

namespace engine {
class Camera;
class Image;
class Label;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class CaptainController;
class PageElement_SynergyWithIndicators;
class PostMatch_Page;
class UnitObjectPostmatch;
class UnitPictureConfig;

class PostMatchParticipant : public engine::Cloneable<PostMatchParticipant> {
 public:
  // The taunt comes after a wait drawn from this range (seconds).
  static constexpr float TAUNT_DELAY_MIN = 0.5f;
  static constexpr float TAUNT_DELAY_MAX = 4.0f;
  // The layouts are rebuilt this long after Setup, once the content is in place.
  static constexpr float REFIT_DELAY = 0.01f;

  engine::Weak<engine::Label> playerNameLabel;
  engine::Weak<engine::Label> networthNumberLabel, unitCountNumberLabel, winLossNumberLabel;
  engine::Weak<engine::Label> rosterLabel, synergiesLabel, networthHeader, unitCountHeader, winLossHeader;
  std::vector<engine::Weak<engine::Image>> placementImages;  // element i: the badge of place i + 1
  int placement = 0;
  engine::Weak<engine::Node> rosterLayoutGroup, synergiesLayoutGroup;
  engine::TemplateRef unitObjectTemplate;  // the roster cell
  engine::Weak<engine::Node> fitterUnit, fitterSynergy;
  engine::Weak<engine::RawImage> rawImageRenderTexture;
  engine::Weak<engine::Camera> cameraCharacterModel;
  engine::Weak<engine::Node> modelSpawnPoint;
  RenderTextureQualityManager::RequestPtr rtRequestInfo;
  engine::Weak<CaptainController> instantiatedCaptain;
  std::vector<engine::TweenId> tweenList;
  std::vector<engine::Weak<PageElement_SynergyWithIndicators>> instantiatedSynegies;
  std::vector<engine::Weak<UnitObjectPostmatch>> instantiatedUnits;

  // Per-type counts in the order the first unit of each synergy was met.
  using Tally = std::vector<std::pair<Synergy::SynergyType, int>>;
  struct SynergyTallies {
    Tally factions, classes;
  };
  // Each unit type counts once, however many copies the roster holds.
  static SynergyTallies CountSynergies(const UnitList& roster);
  // "won-lost", e.g. "7-3".
  static std::string WinLossText(int won, int lost);

  // `synergies` and `pictures` outlive the row (the page holds them).
  void Setup(const BattlePlayer& playerData, PostMatch_Page* mainPage, const SynergyConfig* synergies = nullptr,
             const UnitPictureConfig* pictures = nullptr);
  void EnableLabels();
  void ReturnToPool(PageElement_SynergyWithIndicators* synergy);

  static void RegisterComponentType();

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetupRoster(const UnitList& roster, PostMatch_Page* mainPage, const UnitPictureConfig* pictures);
  void SetupSynergies(const UnitList& roster, const SynergyConfig* synergies);
  void SetupCaptain(const std::shared_ptr<Captain>& captain);
  void OnCaptainLoaded(CaptainController* loaded, float scale);
  void Refit();
};

}  // namespace Skarnvald
