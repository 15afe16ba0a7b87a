// The bonus-round dialog drawn over the battle page in both layouts: four cards face up
// side by side on the screen, their art and frames in their colours, the header and the
// pick timer legible.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/configs/unit_picture_config.h"
#include "app/startup/asset_manager.h"
#include "app/startup/manager_wiring.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

using testing::Distance;
using testing::Rgb;
using testing::ToRgb;

constexpr const char* kIntermission =
    R"({"action":"catchup-intermission","playerOrder":["p2","u-42"],"activePlayer":"p2","options":[)"
    R"({"id":"o1","type":"gold","gold":5},{"id":"o2","type":"health","health":10},)"
    R"({"id":"o3","type":"armySize","armySizeUpgrade":1},{"id":"o4","type":"random"}]})";

Rgb ColourOf(const engine::Graphic& g) { return ToRgb(g.color().r, g.color().g, g.color().b); }

class IntermissionDrawnTest : public testing::BattlePageDrawnFixture {};

TEST_P(IntermissionDrawnTest, TheCardsTheHeaderAndTheTimerAreDrawn) {
  EnterMatch({testing::OnCommand("connect", {})});
  BattleManager::ConnectionSettings()->timerSettings.catchupPick = 5000;
  Push(kIntermission, [&] { return CurrentModal<Intermission_Modal>() != nullptr; });
  Intermission_Modal* modal = CurrentModal<Intermission_Modal>();
  ASSERT_NE(modal, nullptr);
  StepSeconds(4.5f);  // dealt, flipped, at rest
  Push(R"({"action":"catchup-next","activePlayer":"u-42"})",
       [&] { return modal->countdownLabel.Get()->text() == "5"; });
  StepSeconds(0.45f);  // the entries' turn tweens at rest, the timer still at 5
  Draw("intermission");

  std::vector<engine::UiRect> cards;
  for (const auto& c : modal->listOfCards) {
    BattleUI_IntermissionCardObject* card = c.Get();
    ASSERT_NE(card, nullptr);
    SCOPED_TRACE(card->node()->name());
    const engine::UiRect r = RectOf(*card->node());
    EXPECT_TRUE(OnScreen(r));
    for (const engine::UiRect& other : cards)
      EXPECT_FALSE(r.min.x < other.max.x && other.min.x < r.max.x && r.min.y < other.max.y && other.min.y < r.max.y)
          << "cards overlap";
    cards.push_back(r);
    // The front's frame, away from every label, and its picture over most of the art's place.
    const engine::Image* art = card->cardFrontArt.Get();
    const engine::Image* frame = card->cardFrameFront.Get();
    const engine::UiRect f = RectOf(*frame->node());
    EXPECT_LE(Distance(At({f.min.x + 6, f.center().y}), ColourOf(*frame)), 12);
    const Rgb paper = ColourOf(*frame);
    const engine::UiRect a = RectOf(*art->node());
    const int apart = Count(a, [&](Rgb p) { return Distance(p, paper) > 80; });
    const int all = Count(a, [](Rgb) { return true; });
    EXPECT_GT(apart, all / 2) << "the card's picture";
    // Title and reward text stand out from the frame.
    EXPECT_GT(Count(RectOf(*card->cardNameLabel.Get()->node()), [&](Rgb p) { return Distance(p, paper) > 80; }), 30);
    EXPECT_GT(Count(RectOf(*card->cardRewardLabel.Get()->node()), [&](Rgb p) { return Distance(p, paper) > 80; }), 30);
  }
  // Header and timer: light text over the dark panel.
  auto light = [](Rgb p) { return p.r > 150 && p.g > 150; };
  EXPECT_GT(Count(RectOf(*modal->mainHeader.Get()->node()), light), 200);
  EXPECT_GT(Count(RectOf(*modal->countdownLabel.Get()->node()), light), 40);
  // Between the header and the cards the panel darkens the page.
  const engine::UiRect header = RectOf(*modal->mainHeader.Get()->node());
  const Rgb panel = At({header.min.x - 20, header.center().y});
  EXPECT_LT(std::max({panel.r, panel.g, panel.b}), 60);
}

// A unit card shows the icons filmed from its two units' models, named by the shipped
// picture config, beside their names.
TEST_P(IntermissionDrawnTest, AUnitCardDrawsTheIconsOfItsUnits) {
  // The catalogue the card finds its units in, and the pictures beside the asset manager.
  ArmyManager army;
  army.Sources.UnitAddress = [](Unit::UnitType) { return std::string(); };
  army.Sources.CaptainAddress = [](Captain::CaptainType) { return std::string(); };
  army.Sources.UnitModelScales = [](Unit::UnitType) { return ArmyManager::ModelScales{1, 1, 0}; };
  army.Sources.CaptainModelScales = [](Captain::CaptainType) { return ArmyManager::ModelScales{}; };
  army.Sources.SetupSynergies = [](const std::vector<Synergy>&) {};
  army.Sources.HasCustomContentVersion = [] { return false; };
  ASSERT_TRUE(army.ReadCatalogue(testing::ParseJson(R"({"data":{"synergies":[],"units":[)"
                                                    R"({"id":9,"name":"Mirethane","alliance":"chaos","cost":3},)"
                                                    R"({"id":2,"name":"Palladine","alliance":"order","cost":1}],)"
                                                    R"("captains":[{"type":"ordrugg_one","name":"Ordrugg"}]}})")));
  ASSERT_EQ(ArmyManager::Instance(), &army);
  auto* assets = engine::Node::Create("Asset Manager")->AddComponent<AssetManager>();
  assets->StartRoutine(ManagerWiring::ReadPictures(*assets));
  ASSERT_TRUE(StepUntil([] {
    const UnitPictureConfig* p = ManagerWiring::UnitPictures();
    return p && !p->GetUnitIcon(Unit::UnitType::PALLADINE).empty();
  }));
  EnterMatch({testing::OnCommand("connect", {})});
  BattleManager::ConnectionSettings()->timerSettings.catchupPick = 5000;
  Push(R"({"action":"catchup-intermission","playerOrder":["p2","u-42"],"activePlayer":"p2","options":[)"
       R"({"id":"o1","type":"unit","units":[9,2]},{"id":"o2","type":"health","health":10}]})",
       [&] { return CurrentModal<Intermission_Modal>() != nullptr; });
  Intermission_Modal* modal = CurrentModal<Intermission_Modal>();
  ASSERT_NE(modal, nullptr);
  StepSeconds(4.5f);  // dealt, flipped, at rest
  Draw("intermission_unit_card");
  BattleUI_IntermissionCardObject* card = nullptr;
  for (const auto& c : modal->listOfCards)
    if (c.Get() && c.Get()->UnitHolder.Get() && c.Get()->UnitHolder.Get()->activeInHierarchy()) card = c.Get();
  ASSERT_NE(card, nullptr) << "no card shows units";
  const UnitPictureConfig& pictures = *ManagerWiring::UnitPictures();
  struct Expected {
    engine::Image* image;
    Unit::UnitType type;
  };
  for (const Expected& e : {Expected{card->rightImage.Get(), Unit::UnitType::MIRETHANE},
                            Expected{card->leftImage.Get(), Unit::UnitType::PALLADINE}}) {
    ASSERT_NE(e.image, nullptr);
    SCOPED_TRACE(pictures.GetUnitIcon(e.type));
    EXPECT_EQ(e.image->sprite(), pictures.GetUnitIcon(e.type));
    const engine::UiRect r = RectOf(*e.image->node());
    EXPECT_TRUE(OnScreen(r));
    const int all = Count(r, [](Rgb) { return true; });
    ASSERT_GT(all, 100) << "the icon has room on the screen";
    // The filmed badge: neither a blank white square nor one flat colour.
    EXPECT_LT(Count(r, [](Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }), all / 5);
    int darkest = 765, lightest = 0;
    Count(r, [&](Rgb p) {
      darkest = std::min(darkest, p.r + p.g + p.b);
      lightest = std::max(lightest, p.r + p.g + p.b);
      return true;
    });
    EXPECT_GT(lightest - darkest, 120);
  }
  engine::Destroy(assets->node());
}

INSTANTIATE_TEST_SUITE_P(Layouts, IntermissionDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
