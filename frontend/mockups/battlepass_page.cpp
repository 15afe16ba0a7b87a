/*
 * Builds the whole mock-up before the page is shown. OnBeforeShow draws the pass level, then fills
 * the mission slots, then makes the level rows, and the progress line is sized once the rows are
 * done. The level drawn at the start ties these together: each row compares itself with it and the
 * line's height follows from it. Rows, missions and the marker's move are added to what is there,
 * so the steps expect to run once for each page instance.
 */
#include "frontend/mockups/battlepass_page.h"

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"
#include "frontend/mockups/battlepass_object.h"
#include "frontend/mockups/mission_object.h"
#include "frontend/mockups/mockup_random.h"

namespace Skarnvald {

engine::Routine Battlepass_Page::OnBeforeShow() {
  // Drawn before anything else, as both the rows and the line read it. It is independent of the
  // number of rows: level 40 with 30 rows makes all of them claimable and highlights none.
  currentBattlepassLevel = MockupRandom::Between(1, MAX_LEVEL);
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  SetTopScroll();
  SetBattlePasses();
  co_return;
}

void Battlepass_Page::SetTopScroll() {
  for (int i = 0; i < availableMissions; ++i) {
    // With 5 missions and 3 points, three slots are filled and the fourth pass warns and stops. An
    // empty point or a failed template only skips its own slot.
    if (i >= static_cast<int>(missionPoints.size())) {
      engine::Log::Warning("Battlepass_Page | " + std::to_string(availableMissions) + " missions but " +
                           std::to_string(missionPoints.size()) + " mission points: the rest are skipped");
      return;
    }
    engine::Node* point = missionPoints[static_cast<std::size_t>(i)].Get();
    engine::Node* made = point && missionObject ? missionObject.Instantiate(point) : nullptr;
    if (auto* mission = made ? made->GetComponent<MissionObject>() : nullptr)
      instantiatedMissionObjects.emplace_back(mission);
  }
}

std::string Battlepass_Page::DrawImage() const {
  // The picture list comes from the layout and may be empty, unlike the fixed names, so there must
  // be no index draw from it.
  if (possibleRewardImages.empty()) return "";
  return possibleRewardImages[MockupRandom::Index(possibleRewardImages.size())];
}

void Battlepass_Page::SetBattlePasses() {
  // Without rows the progress line and its marker also stay as laid out.
  if (totalAmountOfBattlepassLevels <= 0) return;
  if (possibleRewardImages.empty()) engine::Log::Warning("Battlepass_Page | no reward pictures: the rewards show none");
  for (int level = 1; level <= totalAmountOfBattlepassLevels; ++level) {
    engine::Node* holder = battlepassObjectHolder.Get();
    engine::Node* made = holder && battlepassObject ? battlepassObject.Instantiate(holder) : nullptr;
    auto* row = made ? made->GetComponent<BattlepassObject>() : nullptr;
    // The draws in their order: far name, close name, close image, far image.
    const std::string farName = possibleRewardNames[MockupRandom::Index(possibleRewardNames.size())];
    const std::string closeName = possibleRewardNames[MockupRandom::Index(possibleRewardNames.size())];
    const std::string closeImage = DrawImage();
    const std::string farImage = DrawImage();
    // Every row comes from the same template, so the first failure ends the loop. The clone is
    // destroyed so that no unfilled row stays in the column, and the progress line is not touched.
    if (!row) {
      engine::Log::Error("Battlepass_Page | the row template has no BattlepassObject: no rows");
      if (made) engine::Destroy(made);
      return;
    }
    row->SetupBattlepassObject(farName, closeName, closeImage, farImage, currentBattlepassLevel, level);
  }
  SetMainLineProgress();
}

void Battlepass_Page::SetMainLineProgress() {
  engine::RectTransform* line = lineProgressGraphics.Get();
  if (!line) return;
  const float height = LineHeight(currentBattlepassLevel);
  // Subtracting sizeDelta from the size leaves the part of the height that comes from the anchors;
  // taking that off the target makes the full size match it. At level 10 the target is 10 * 173 +
  // 22 = 1752; with 500 from the anchors, sizeDelta.y becomes 1252.
  line->sizeDelta.y = height - (line->size().y - line->sizeDelta.y);
  if (engine::Node* marker = progressIndicatorHolder.Get()) {
    engine::Vector3 at = marker->position();
    // Added to the marker's present position: at level 10 it moves by 17.52.
    at.x += height / 100;
    marker->SetPosition(at);
  }
}

void Battlepass_Page::RegisterComponentType() {
  RegisterPageType<Battlepass_Page>("Battlepass_Page");
  using P = Battlepass_Page;
  engine::ComponentRegistry::Instance()
      .Extend<P>("Battlepass_Page", "Battlepass_Page")
      .Field("backButton", &P::backButton)
      .Field("lineProgressGraphics", &P::lineProgressGraphics)
      .Field("progressIndicatorHolder", &P::progressIndicatorHolder)
      .Field("missionPoints", &P::missionPoints)
      .Field("missionObject", &P::missionObject)
      .Field("availableMissions", &P::availableMissions)
      .Field("battlepassObjectHolder", &P::battlepassObjectHolder)
      .Field("battlepassObject", &P::battlepassObject)
      .Field("totalAmountOfBattlepassLevels", &P::totalAmountOfBattlepassLevels)
      .Field("possibleRewardImages", &P::possibleRewardImages);
}

}  // namespace Skarnvald
