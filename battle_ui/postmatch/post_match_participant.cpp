/*
 * Fills one results row from a player's stats. Setup writes the texts and the badge at once,
 * builds the roster cells and synergy widgets, and asks for the captain's model; the layout refit,
 * the work on the loaded model and the taunt run later from callbacks. Those callbacks hold the
 * row only weakly, because it may be gone when they fire. The tween and synergy lists record what
 * OnDisable has to undo, while the render texture request is kept until OnDestroy.
 */
#include "battle_ui/postmatch/post_match_participant.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/device/quality_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/postmatch/post_match_page.h"
#include "battle_ui/postmatch/unit_object_postmatch.h"
#include "battlefield/captain_controller.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/media/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "game/helpers/util.h"
#include "online/army_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {

// Searches a plain list instead of using a map because the order in which types were first met
// must survive. A type not found is appended with a count of 1.
void Count(PostMatchParticipant::Tally& tally, Synergy::SynergyType type) {
  auto at = std::find_if(tally.begin(), tally.end(), [type](const auto& e) { return e.first == type; });
  if (at == tally.end())
    tally.emplace_back(type, 1);
  else
    ++at->second;
}

// An unset or expired label is skipped, so a row template may leave labels out.
void SetText(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

void ShowLabel(const engine::Weak<engine::Label>& label, bool show) {
  if (engine::Label* l = label.Get()) l->node()->SetActive(show);
}

}  // namespace

PostMatchParticipant::SynergyTallies PostMatchParticipant::CountSynergies(const UnitList& roster) {
  SynergyTallies tallies;
  std::set<int> seen;
  for (const auto& unit : roster) {
    // The insert reports false for a type already seen, and the whole unit is then skipped,
    // including any synergies the earlier copy did not have. With type ids 7, 2, 3, 2 the fourth
    // unit adds nothing.
    if (!unit || !seen.insert(unit->TypeID).second) continue;
    if (unit->FactionSynergy != Synergy::SynergyType::NONE) Count(tallies.factions, unit->FactionSynergy);
    // The class list may be null; the unit's faction has been counted by then.
    if (unit->ClassSynergies)
      for (Synergy::SynergyType c : *unit->ClassSynergies) Count(tallies.classes, c);
  }
  return tallies;
}

std::string PostMatchParticipant::WinLossText(int won, int lost) {
  return std::to_string(won) + "-" + std::to_string(lost);
}

// Expects a fresh row: cells and widgets are added to the lists and nothing from an earlier call
// is removed first.
void PostMatchParticipant::Setup(const BattlePlayer& playerData, PostMatch_Page* mainPage,
                                 const SynergyConfig* synergies, const UnitPictureConfig* pictures) {
  const PlayerStats& stats = playerData.Stats;
  SetText(playerNameLabel, stats.Name);
  placement = stats.Place;
  // Every badge is switched either on or off, so a badge left active in the template cannot stay
  // visible. Place 2 lights index 1; place 0 compares with -1 and lights none.
  for (std::size_t i = 0; i < placementImages.size(); ++i)
    if (engine::Image* badge = placementImages[i].Get()) badge->node()->SetActive(int(i) == placement - 1);
  // Only a place beyond the last badge is worth a warning. Place 0 means no badge and passes
  // silently.
  if (placement > int(placementImages.size()))
    engine::Log::Warning("PostMatchParticipant | no badge for place " + std::to_string(placement) + " of '" +
                         stats.Name + "': the row shows none");

  SetText(networthNumberLabel, std::to_string(stats.NetWorth));
  SetText(unitCountNumberLabel, std::to_string(stats.MaxBoardUnits));
  SetText(winLossNumberLabel, WinLossText(stats.RoundsWon, stats.RoundsLost));

  SetupRoster(stats.PostMatchUnits, mainPage, pictures);
  SetupSynergies(stats.PostMatchUnits, synergies);

  SetText(networthHeader, TranslatedTerm::Common::Networth());
  SetText(unitCountHeader, TranslatedTerm::Common::UnitCount());
  SetText(winLossHeader, TranslatedTerm::Common::WinLoss());
  SetText(rosterLabel, TranslatedTerm::Common::Roster());
  SetText(synergiesLabel, TranslatedTerm::Common::Synergies());

  SetupCaptain(stats.Captain);

  // The tween's id is kept so that a row disabled before the refit can cancel it.
  engine::Weak<PostMatchParticipant> self(this);
  tweenList.push_back(engine::Tweens::DelayedCall(this, REFIT_DELAY, [self] {
                        engine::IfAlive(self, [](PostMatchParticipant& row) { row.Refit(); });
                      }).id());
}

void PostMatchParticipant::SetupRoster(const UnitList& roster, PostMatch_Page* mainPage,
                                       const UnitPictureConfig* pictures) {
  engine::Node* holder = rosterLayoutGroup.Get();
  if (!holder) return;
  for (const auto& unit : roster) {
    if (!unit) continue;
    // An unset template and one without the cell component both end in the error branch below,
    // which skips this unit and goes on with the rest.
    engine::Node* made = unitObjectTemplate ? unitObjectTemplate.Instantiate(holder) : nullptr;
    auto* cell = made ? made->GetComponent<UnitObjectPostmatch>() : nullptr;
    if (!cell) {
      engine::Log::Error("PostMatchParticipant | the roster-cell template has no UnitObjectPostmatch: unit '" +
                         unit->Name + "' is not shown");
      // Otherwise the useless node would stay in the layout group as an empty cell.
      if (made) engine::Destroy(made);
      continue;
    }
    // The cell gets its pictures and its page before SetupUnit, so both are in place while the
    // unit is being set up.
    cell->pictures = pictures;
    cell->mainPostMatchPage = mainPage;
    cell->SetupUnit(unit, unit->Level());
    instantiatedUnits.emplace_back(cell);
  }
}

void PostMatchParticipant::SetupSynergies(const UnitList& roster, const SynergyConfig* synergies) {
  engine::Node* holder = synergiesLayoutGroup.Get();
  // Uses the pool known to GUIManager and falls back to the active one when there is none.
  GUIPoolManager* pool = GUIManager::Pool() ? GUIManager::Pool() : GUIPoolManager::Active();
  if (!holder || !pool || !synergies) return;
  const SynergyTallies tallies = CountSynergies(roster);
  // Faction widgets are placed before class widgets, each group in the order of its tally.
  for (const Tally* tally : {&tallies.factions, &tallies.classes})
    for (const auto& [type, count] : *tally) {
      SynergyConfig::SynergyPtr synergy = synergies->GetSynergy(type);
      if (!synergy) {
        engine::Log::Warning("PostMatchParticipant | no configuration for synergy " +
                             std::string(Synergy::GetName(type)) + ": not shown");
        continue;
      }
      auto* widget = pool->GetAndParentObject<PageElement_SynergyWithIndicators>(
          UIPoolObjectsConfig::UIPoolObjectType::SYNERGY_WITH_INDICATORS, holder);
      if (!widget) continue;
      widget->Setup(*synergies, synergy, count, false);
      // Whether the first tier is reached is known only after the widget's Setup, so a widget is
      // fetched for each configured synergy and judged afterwards.
      if (widget->isFirstTierComplete)
        instantiatedSynegies.emplace_back(widget);
      else
        widget->node()->SetActive(false);
    }
}

void PostMatchParticipant::SetupCaptain(const std::shared_ptr<Captain>& captain) {
  engine::Node* spawn = modelSpawnPoint.Get();
  ArmyManager* army = ArmyManager::Instance();
  if (!captain || !spawn || !army) return;
  engine::Weak<PostMatchParticipant> self(this);
  // The scale is copied out here so that the callback need not keep the captain alive or reach for
  // it later.
  const float scale = captain->ModelScaleUI;
  army->InstantiateCaptainController(
      captain->ContentAddress, spawn,
      [self, scale](CaptainController* loaded) {
        PostMatchParticipant* row = self.Get();
        // The row can be destroyed while its model is loading. The model is then destroyed as
        // well, since there is no row left to look after it.
        if (!row) {
          if (loaded) engine::Destroy(loaded->node());
          return;
        }
        if (loaded) row->OnCaptainLoaded(loaded, scale);
      },
      [](const std::string& address) {
        engine::Log::Error("PostMatchParticipant | no captain model at \"" + address + "\": the row shows none");
      });
}

void PostMatchParticipant::OnCaptainLoaded(CaptainController* loaded, float scale) {
  instantiatedCaptain = loaded;
  // Turns the spawn point by half a circle about the vertical axis. The model hangs below it and
  // turns along, while its own local rotation stays untouched.
  if (engine::Node* spawn = modelSpawnPoint.Get()) spawn->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  engine::Camera* camera = cameraCharacterModel.Get();
  engine::RawImage* image = rawImageRenderTexture.Get();
  if (camera && image) {
    // The captain's model is drawn only by the row's camera.
    Util::ChangeLayersRecursively(loaded->node(), camera->node()->layer());
    // The request is made once and kept, so a further model in the same row would reuse the
    // texture.
    if (!rtRequestInfo) {
      rtRequestInfo = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(camera, image);
      if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Assign(rtRequestInfo);
    }
    // Camera and image go on only now, when the model is in the right layer and the texture has
    // been requested.
    camera->SetEnabled(true);
    image->SetEnabled(true);
  }
  // A scale of zero or less keeps the model's own size; applying zero would shrink it to nothing.
  if (scale > 0) loaded->node()->SetLocalScale({scale, scale, scale});
  engine::Weak<PostMatchParticipant> self(this);
  const float wait = engine::Random::Shared().Range(TAUNT_DELAY_MIN, TAUNT_DELAY_MAX);
  // Looks up the row and the captain again when the timer fires, since either may have gone during
  // a wait of up to four seconds.
  tweenList.push_back(engine::Tweens::DelayedCall(this, wait, [self] {
                        PostMatchParticipant* row = self.Get();
                        CaptainController* captain = row ? row->instantiatedCaptain.Get() : nullptr;
                        if (captain && captain->animator)
                          captain->PlayAnimation(CaptainController::AnimationState::TAUNT);
                      }).id());
}

// Switching a fitter off and on makes it lay out its content anew. Both happen within one call, so
// no frame is drawn with it off.
void PostMatchParticipant::Refit() {
  for (const auto& fitter : {fitterUnit, fitterSynergy})
    if (engine::Node* n = fitter.Get()) {
      n->SetActive(false);
      n->SetActive(true);
    }
}

// Setup writes the header texts in every row but does not touch their visibility; a row shows them
// only after this call or if its template has them on.
void PostMatchParticipant::EnableLabels() {
  for (const auto* label : {&rosterLabel, &synergiesLabel, &networthHeader, &unitCountHeader, &winLossHeader})
    ShowLabel(*label, true);
}

// The widget is cleared before it goes back, so its next user does not inherit this row's content.
// Null is accepted because OnDisable passes weak references that may have expired.
void PostMatchParticipant::ReturnToPool(PageElement_SynergyWithIndicators* synergy) {
  if (!synergy) return;
  synergy->Clear();
  synergy->ReturnToPool();
}

// Tweens are cancelled first and their ids dropped afterwards; without the ids there would be no
// way left to stop them.
void PostMatchParticipant::OnDisable() {
  for (engine::TweenId id : tweenList) engine::Tweens::Cancel(id);
  tweenList.clear();
  for (const auto& widget : instantiatedSynegies) ReturnToPool(widget.Get());
  instantiatedSynegies.clear();
}

// A row that never got a captain has no request and nothing to release. The texture manager may
// already be gone, in which case only the row's own hold on the request is dropped.
void PostMatchParticipant::OnDestroy() {
  if (!rtRequestInfo) return;
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo);
  rtRequestInfo.reset();
}

void PostMatchParticipant::RegisterComponentType() {
  using P = PostMatchParticipant;
  // Binds the template's references by name. State that arises at run time, such as the placement,
  // the tweens and the created cells and widgets, is left out.
  engine::ComponentRegistry::Instance()
      .Register<P>("PostMatchParticipant")
      .Field("playerNameLabel", &P::playerNameLabel)
      .Field("networthNumberLabel", &P::networthNumberLabel)
      .Field("unitCountNumberLabel", &P::unitCountNumberLabel)
      .Field("winLossNumberLabel", &P::winLossNumberLabel)
      .Field("rosterLabel", &P::rosterLabel)
      .Field("synergiesLabel", &P::synergiesLabel)
      .Field("networthHeader", &P::networthHeader)
      .Field("unitCountHeader", &P::unitCountHeader)
      .Field("winLossHeader", &P::winLossHeader)
      .Field("placementImages", &P::placementImages)
      .Field("rosterLayoutGroup", &P::rosterLayoutGroup)
      .Field("synergiesLayoutGroup", &P::synergiesLayoutGroup)
      .Field("unitObjectTemplate", &P::unitObjectTemplate)
      .Field("fitterUnit", &P::fitterUnit)
      .Field("fitterSynergy", &P::fitterSynergy)
      .Field("rawImageRenderTexture", &P::rawImageRenderTexture)
      .Field("cameraCharacterModel", &P::cameraCharacterModel)
      .Field("modelSpawnPoint", &P::modelSpawnPoint);
}

}  // namespace Skarnvald
