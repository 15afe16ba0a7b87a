/*
 * Fills one participant's frame and reports when its model can be shown. Setup writes the texts at
 * once, switches the human-only parts on or off, and then hands the model to the stage, whose
 * callback finishes the work. That callback places the model, sets the ready flag and raises
 * OnComplete, in that order. Achievement views are built once and kept by weak reference, so later
 * calls only refill them. Hide releases the model and clears the ready flag but leaves those views
 * for the next use.
 */
#include "battle_ui/loading/battle_loading_player_frame_version3.h"

#include <memory>

#include "app/widgets/i_achievement_score_badge.h"
#include "app/widgets/i_achievement_tile.h"
#include "battle_ui/rank/page_element_rank_indicator.h"
#include "battlefield/captain_controller.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/content/content_template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

namespace {

// A weak reference that is unset or whose node is gone is passed over, so optional parts of a
// template need no check by the callers.
void SetShown(const engine::Weak<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

void BattleLoading_PlayerFrame_Version3::Setup(const BattlePlayer& player) {
  // Cleared before anything else, so a frame filled again does not count as ready on the strength
  // of its previous model.
  ready_ = false;
  const std::shared_ptr<Captain>& captain = player.Stats.Captain;
  if (engine::Label* name = labelName.Get()) name->SetText(player.Stats.Name);
  // The text is written even when there is no captain or no name for its type: an empty string
  // then replaces whatever the label showed before.
  if (engine::Label* label = captainNameLabel.Get())
    label->SetText(captain ? LocalizeHelper::GetCaptainNameFromID(captain->Type).value_or("") : "");

  if (player.Stats.IsBot)
    HideHumanExtras();
  else
    ShowHumanExtras(player);

  // Returning here means OnComplete is never raised for this player. The loading screen has
  // already counted the frame, so its intro waits the full time limit.
  if (!captain) {
    ErrorLog("BattleLoading_PlayerFrame | player '" + player.Stats.Name + "' has no captain: no model to show");
    return;
  }
  // The callbacks hold a weak reference because the frame may be destroyed before the load ends.
  engine::Weak<BattleLoading_PlayerFrame_Version3> self(this);
  // The callback carries its own copy of the captain, so it needs neither the player nor the
  // shared captain to stay alive or unchanged until the model arrives.
  Captain data = *captain;
  ModelStage::Parts parts{modelSpawnPoint.Get(), rawImageRenderTexture.Get(), cameraCharacterModel.Get(), MODEL_YAW,
                          TEXTURE_SIZE};
  stage_.Load(
      ModelStage::Kind::CAPTAIN, captain->ContentAddress, parts,
      [self, data](engine::Node* model) {
        BattleLoading_PlayerFrame_Version3* frame = self.Get();
        if (!frame) return;
        if (auto* controller = model->GetComponent<CaptainController>()) {
          controller->Data = std::make_shared<Captain>(data);
          frame->instantiatedCaptain = controller;
        }
        model->SetLocalScale(data.ModelScaleUI3D());
        // The height offset is added to the position the model already has; assigning it alone
        // would lose that placement.
        model->SetLocalPosition(model->localPosition() + data.ModelHeightOffset3D());
        // Set before OnComplete, so a listener that asks IsReady gets true.
        frame->ready_ = true;
        if (frame->OnComplete) frame->OnComplete();
      },
      [self](const std::string& address) {
        if (BattleLoading_PlayerFrame_Version3* frame = self.Get())
          frame->ErrorLog("BattleLoading_PlayerFrame | unknown captain address '" + address + "'");
      });
}

void BattleLoading_PlayerFrame_Version3::ShowHumanExtras(const BattlePlayer& player) {
  BuildAchievementViews();
  if (PageElement_RankIndicator* badge = rankIndicator.Get()) {
    badge->node()->SetActive(player.HasRank);
    if (player.HasRank) badge->Setup(player.Rank, false);
  }
  // Tile holders, built tiles and placeholders are matched by index. With three holders and a
  // player list of {A, empty}, slot 0 shows A, slot 1 fails has_value, and slot 2 lies past the
  // list and gets a null pointer; slots 1 and 2 show their placeholders. A tile that could not be
  // built counts as empty too.
  for (std::size_t i = 0; i < featuredAchievements.size(); ++i) {
    const std::optional<Achievement>* achievement =
        i < player.FeaturedAchievements.size() ? &player.FeaturedAchievements[i] : nullptr;
    engine::Node* tile = i < tiles_.size() ? tiles_[i].Get() : nullptr;
    IAchievementTile* view = tile ? tile->GetComponent<IAchievementTile>() : nullptr;
    const bool shown = achievement && achievement->has_value() && view;
    SetShown(featuredAchievements[i], shown);
    if (shown) view->ShowAchievementIcon(**achievement);
    if (i < featuredAchievementSlots.size()) SetShown(featuredAchievementSlots[i], !shown);
  }
  engine::Node* score = score_.Get();
  IAchievementScoreBadge* badge = score ? score->GetComponent<IAchievementScoreBadge>() : nullptr;
  SetShown(achievementRankObject, badge != nullptr);
  if (badge) badge->Setup(player.achievementRank);
}

void BattleLoading_PlayerFrame_Version3::BuildAchievementViews() {
  if (viewsBuilt_) return;
  // Set before the building starts, so a template that fails to load is not tried again at the
  // next Setup.
  viewsBuilt_ = true;
  // One entry is added per holder, null results included, which keeps tiles_ in step with
  // featuredAchievements.
  for (const auto& holder : featuredAchievements) tiles_.emplace_back(MakeView(achievementTileTemplate, holder.Get()));
  score_ = MakeView(achievementRankTemplate, achievementRankObject.Get());
}

engine::Node* BattleLoading_PlayerFrame_Version3::MakeView(const std::string& address, engine::Node* holder) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // A missing holder or content store gives null without a log entry; only a template that fails
  // to load or instantiate is logged.
  if (!holder || !store) return nullptr;
  std::string error;
  auto layout = store->LoadTemplateNow(address, error);
  engine::Node* view = layout ? layout->Instantiate(holder, &error) : nullptr;
  if (!view) {
    ErrorLog("BattleLoading_PlayerFrame | no '" + address + "': " + error);
    return nullptr;
  }
  // Scaled to fill its holder, whatever size the template has.
  auto* from = view->GetComponent<engine::RectTransform>();
  auto* to = holder->GetComponent<engine::RectTransform>();
  // The width alone sets the scale for both axes: a 180 wide template in a 90 wide holder gets
  // 0.5. The check on the width keeps the division from a zero or negative size.
  if (from && to && from->sizeDelta.x > 0) {
    const float scale = to->sizeDelta.x / from->sizeDelta.x;
    from->anchoredPosition = {0, 0};
    view->SetLocalScale({scale, scale, 1});
  }
  return view;
}

// Placeholders go dark here as well, whereas a human's unfilled slots show them. Each part is
// switched off explicitly because the frame may have shown a human before.
void BattleLoading_PlayerFrame_Version3::HideHumanExtras() {
  if (PageElement_RankIndicator* badge = rankIndicator.Get()) badge->node()->SetActive(false);
  for (const auto& tile : featuredAchievements) SetShown(tile, false);
  for (const auto& slot : featuredAchievementSlots) SetShown(slot, false);
  SetShown(achievementRankObject, false);
}

void BattleLoading_PlayerFrame_Version3::Hide() {
  stage_.Release();
  instantiatedCaptain = {};
  ready_ = false;
  if (engine::Camera* camera = cameraCharacterModel.Get()) camera->SetEnabled(false);
  if (engine::RawImage* raw = rawImageRenderTexture.Get()) raw->SetEnabled(false);
}

void BattleLoading_PlayerFrame_Version3::ErrorLog(const std::string& error) { engine::Log::Error(error); }

void BattleLoading_PlayerFrame_Version3::RegisterComponentType() {
  using F = BattleLoading_PlayerFrame_Version3;
  // Only the references and template addresses are registered; OnComplete and instantiatedCaptain
  // are filled at run time.
  engine::ComponentRegistry::Instance()
      .Register<F>("BattleLoading_PlayerFrame_Version3")
      .Field("canvasGroup", &F::canvasGroup)
      .Field("labelName", &F::labelName)
      .Field("captainNameLabel", &F::captainNameLabel)
      .Field("modelSpawnPoint", &F::modelSpawnPoint)
      .Field("cameraCharacterModel", &F::cameraCharacterModel)
      .Field("rawImageRenderTexture", &F::rawImageRenderTexture)
      .Field("rankIndicator", &F::rankIndicator)
      .Field("featuredAchievements", &F::featuredAchievements)
      .Field("featuredAchievementSlots", &F::featuredAchievementSlots)
      .Field("achievementRankObject", &F::achievementRankObject)
      .Field("achievementTileTemplate", &F::achievementTileTemplate)
      .Field("achievementRankTemplate", &F::achievementRankTemplate);
}

}  // namespace Skarnvald
