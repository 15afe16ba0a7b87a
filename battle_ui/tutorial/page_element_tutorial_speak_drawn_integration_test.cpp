// The narrator drawn over the battle page in both layouts: its portrait with the filmed
// model of Lord Bastivar, the speech bubble with its legible line and the continue
// button, all on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/configs/model_scale_config.h"
#include "app/device/quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/testdata/battle_page_drawn_fixture.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/unit_controller.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "online/army_manager.h"

namespace Skarnvald {
namespace {

using testing::Distance;
using testing::Rgb;
using testing::ToRgb;

// The catalogue's narrator, with the content's model of it.
constexpr const char* kNarratorCatalogue = R"({"data":{"units":[
  {"id":5,"name":"Lord Bastivar","faction":"halvaren_eternals","classes":["general"],"cost":5,
   "health":[900,1600,2900]}]}})";

class NarratorDrawnTest : public testing::BattlePageDrawnFixture {
 protected:
  void SetUp() override {
    BattlePageDrawnFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    BattlefieldComponents::RegisterComponentTypes();  // the model's unit controller
    // The render textures of model cameras, as the client's start-up makes them.
    engine::Node* quality = engine::Node::Create("Quality Manager");
    auto* manager = quality->AddComponent<QualityManager>();
    manager->subQualityManagerRefs = {
        engine::Node::Create("Render Textures", quality)->AddComponent<RenderTextureQualityManager>()};
    manager->Init(engine::RuntimePlatform::LinuxPlayer);
    army = std::make_unique<ArmyManager>();
    army->Sources.UnitAddress = [](Unit::UnitType type) {
      return type == Unit::UnitType::LORD_BASTIVAR ? std::string("Units/LordBastivar") : std::string();
    };
    army->Sources.UnitModelScales = [](Unit::UnitType type) {
      return ArmyManager::ModelScales{ModelScaleConfig::GetUnitModelScale(type),
                                      ModelScaleConfig::GetUnitModelUIScale(type),
                                      ModelScaleConfig::GetUnitVerticalOffsetUI(type)};
    };
    ASSERT_TRUE(army->ReadCatalogue(testing::ParseJson(kNarratorCatalogue)));
    army->AllUnitAddresses = {"Units/LordBastivar"};  // what the content's unit label lists
  }
  void TearDown() override {
    BattlePageDrawnFixture::TearDown();
    army.reset();
  }
  std::unique_ptr<ArmyManager> army;
};

TEST_P(NarratorDrawnTest, ThePortraitTheLineAndTheContinueButtonAreDrawnOverThePage) {
  EnterMatch({testing::OnCommand("connect", {})});
  PageElement_TutorialSpeak* narrator = Page()->tutorialSpeak.Get();
  ASSERT_NE(narrator, nullptr);
  narrator->ShowIntro("Welcome to the arena, [commander]! Buy units in the shop and place them on the board.");
  ASSERT_TRUE(StepUntil([&] { return narrator->continueHolder.Get()->activeInHierarchy(); }));
  StepSeconds(1.3f);  // the arrow's swing out and back
  Draw("narrator");

  // The portrait: the narrator's model, filmed by its own camera, over the portrait's backdrop.
  ASSERT_NE(narrator->instantiatedUnit.Get(), nullptr) << "the model loaded";
  engine::RawImage* film = narrator->rawImageRenderTexture.Get();
  ASSERT_NE(film, nullptr);
  EXPECT_TRUE(film->enabled());
  EXPECT_NE(film->texture(), nullptr);
  const engine::UiRect portrait = RectOf(*narrator->canvasGroupRawImage.Get()->node());
  EXPECT_TRUE(OnScreen(portrait));
  engine::Node* back = narrator->canvasGroupRawImage.Get()->node()->Find("Back");
  ASSERT_NE(back, nullptr);
  const engine::Color backColour = back->GetComponent<engine::Image>()->color();
  const Rgb backdrop = ToRgb(backColour.r, backColour.g, backColour.b);
  // Inside the backdrop's frame.
  const engine::UiRect inside{{portrait.min.x + 12, portrait.min.y + 12}, {portrait.max.x - 12, portrait.max.y - 12}};
  const float area = inside.size().x * inside.size().y;
  const int model = Count(inside, [&](Rgb p) { return Distance(p, backdrop) > 40; });
  EXPECT_GT(model, int(area * 0.08f)) << "the model stands in the portrait";
  EXPECT_LT(model, int(area * 0.9f)) << "the backdrop shows round it";

  // The bubble's dark panel, with the line's light text in it.
  engine::Node* bubble = narrator->speechBubbleCanvasGroup.Get()->node();
  const engine::UiRect box = RectOf(*bubble);
  EXPECT_TRUE(OnScreen(box));
  EXPECT_FALSE(box.min.x < portrait.max.x && portrait.min.x < box.max.x && box.min.y < portrait.max.y &&
               portrait.min.y < box.max.y)
      << "the bubble over the portrait";
  const engine::Image* panel = bubble->GetComponent<engine::Image>();
  const Rgb panelColour = ToRgb(panel->color().r, panel->color().g, panel->color().b);
  EXPECT_LE(Distance(At({box.min.x + 4, box.max.y - 4}), panelColour), 30);
  const engine::Label* line = narrator->labelDescription.Get();
  EXPECT_GT(Count(RectOf(*line->node()), [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 140; }), 300);

  // The continue button with its label, inside the bubble.
  const engine::UiRect button = RectOf(*narrator->continueHolder.Get());
  EXPECT_TRUE(button.min.x >= box.min.x - 1 && button.max.x <= box.max.x + 1);
  EXPECT_GT(Count(button, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 30);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NarratorDrawnTest,
                         ::testing::Values(testing::kDrawnLandscape, testing::kDrawnPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
