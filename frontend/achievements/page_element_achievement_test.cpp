// The shipped achievement tile in every display style.
#include "frontend/achievements/page_element_achievement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/frontend_page_types.h"
#include "game/types/achievement_config.h"

namespace Skarnvald {
namespace {

using Style = PageElement_Achievement::DisplayStyle;

// Loads the tile from the content store, so the tests check the template's own wiring along with
// the code. A failed ASSERT in SetUp ends the test before its body, which is why the bodies use
// tile unchecked.
class AchievementTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAppComponentTypes();
    RegisterFrontendPageTypes();
    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    std::string error;
    ASSERT_TRUE(store.OpenDefault(&error)) << error;
    auto t = store.LoadTemplateNow("UI/Achievements/Tile", error);
    ASSERT_TRUE(t) << error;
    engine::Node* node = t->Instantiate();
    ASSERT_NE(node, nullptr);
    tile = node->GetComponent<PageElement_Achievement>();
    ASSERT_NE(tile, nullptr);
    ach.AchievementTypeString = "veteran";
    ach.Type = AchievementType::VETERAN;
    // 30 of 120 fills the bar to a quarter, the 0.25 expected below.
    ach.CurrentValue = 30;
    ach.GoalValue = 120;
    ach.ReachedLevel = 1;
    ach.MaxLevel = 3;
    ach.TierLevel = 2;
  }
  // A part under a switched-off parent counts as hidden. Null gives false as well, so an expected
  // true also proves that the reference is set.
  static bool Shown(engine::Node* n) { return n && n->activeInHierarchy(); }
  template <typename C>
  static bool Shown(const engine::Weak<C>& c) {
    return c.Get() && c.Get()->node()->activeInHierarchy();
  }
  // Exact comparison works because the colours under test are expected to be plain copies of the
  // tile's own two colours, with nothing computed in between.
  static bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

  engine::HeadlessHarness harness;
  PageElement_Achievement* tile = nullptr;
  Achievement ach;
};

TEST_F(AchievementTileTest, EachStyleShowsItsPartsInItsColours) {
  // artGrey covers background, frame and icon; barGrey covers the bar and its fill. They are
  // separate because SHADED_WITH_BAR greys the art and leaves the bar in its normal colour.
  struct Case {
    Style style;
    float alpha;
    bool header, bar;
    bool artGrey, barGrey;
  };
  const Case cases[] = {
      {Style::FULL, 1, true, true, false, false},
      {Style::NO_TEXT, 1, false, true, false, false},
      {Style::NO_PROGRESS_BAR, 1, true, false, false, false},
      {Style::ONLY_ICON, 1, false, false, false, false},
      {Style::SHADED, 0.8f, true, true, true, true},
      {Style::SHADED_WITH_BAR, 0.8f, true, true, true, false},
  };
  // The same tile runs through the styles in turn, so Setup must also undo the one before:
  // ONLY_ICON hides the header and the bar, and SHADED right after it has to bring both back.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // Colours a style leaves alone stay as the template has them.
    for (auto* image : {tile->backgroundImage.Get(), tile->frameImage.Get(), tile->iconImage.Get(),
                        tile->barImage.Get(), tile->progressBarFill.Get()})
      image->SetColor(tile->normalColor);
    tile->Setup(ach, c.style, true);
    EXPECT_TRUE(tile->node()->activeSelf());
    EXPECT_FLOAT_EQ(tile->canvasGroup.Get()->alpha(), c.alpha);
    EXPECT_EQ(Shown(tile->achievementHeader), c.header);
    EXPECT_EQ(Shown(tile->progressBarHolder.Get()), c.bar);
    EXPECT_FALSE(Shown(tile->blankModeHolder.Get()));
    for (auto* art : {tile->backgroundImage.Get(), tile->frameImage.Get(), tile->iconImage.Get()})
      EXPECT_TRUE(Same(art->color(), c.artGrey ? tile->greyedOut : tile->normalColor)) << art->node()->name();
    for (auto* bar : {tile->barImage.Get(), tile->progressBarFill.Get()})
      EXPECT_TRUE(Same(bar->color(), c.barGrey ? tile->greyedOut : tile->normalColor)) << bar->node()->name();
    EXPECT_FLOAT_EQ(tile->progressBarFill.Get()->fillAmount(), 0.25f);
    EXPECT_EQ(tile->iconImage.Get()->sprite(), "achievements/icon_veteran");
    EXPECT_EQ(tile->frameImage.Get()->sprite(), "achievements/frame_copper");
    EXPECT_EQ(tile->backgroundImage.Get()->sprite(), "achievements/background_match");
  }
  // With two equal colours the checks above could not tell a grey tile from a normal one.
  EXPECT_FALSE(Same(tile->greyedOut, tile->normalColor)) << "the template greys shaded tiles visibly";
}

TEST_F(AchievementTileTest, HiddenKeepsWhatTheTileShowedAndAZeroGoalShowsAnEmptyBar) {
  // Nothing is reset between the two calls, so the alpha and the grey found afterwards come from
  // SHADED and show that HIDDEN leaves them alone.
  tile->Setup(ach, Style::SHADED, true);
  // Progress 30 of 0 has no ratio; the bar must come out empty.
  ach.GoalValue = 0;
  ach.Type = AchievementType::FILTHY_RICH;
  tile->Setup(ach, Style::HIDDEN, false);
  EXPECT_FLOAT_EQ(tile->canvasGroup.Get()->alpha(), PageElement_Achievement::SHADED_ALPHA);
  EXPECT_TRUE(Same(tile->iconImage.Get()->color(), tile->greyedOut));
  EXPECT_EQ(tile->backgroundImage.Get()->sprite(), "achievements/background_hidden");
  EXPECT_FLOAT_EQ(tile->progressBarFill.Get()->fillAmount(), 0.0f);
  EXPECT_FALSE(tile->button.Get()->isInteractable()) << "a tile that cannot be showcased takes no taps";
}

TEST_F(AchievementTileTest, BlankModeShowsOnlyTheBlankAndSetUpLeavesIt) {
  // Starting from an inactive node shows that ToggleBlankMode switches the tile itself on, not
  // just the blank part.
  tile->node()->SetActive(false);
  tile->ToggleBlankMode(true);
  EXPECT_TRUE(tile->node()->activeSelf());
  EXPECT_TRUE(Shown(tile->blankModeHolder.Get()));
  for (engine::Node* part :
       {tile->backgroundImage.Get()->node(), tile->frameImage.Get()->node(), tile->iconImage.Get()->node(),
        tile->achievementHeader.Get()->node(), tile->progressBarHolder.Get()})
    EXPECT_FALSE(Shown(part)) << part->name();
  // No ToggleBlankMode(false) comes first: Setup alone has to end blank mode and bring the parts
  // back.
  tile->Setup(ach, Style::FULL, true);
  EXPECT_FALSE(Shown(tile->blankModeHolder.Get()));
  EXPECT_TRUE(Shown(tile->iconImage));
  EXPECT_TRUE(tile->button.Get()->isInteractable());
}

TEST_F(AchievementTileTest, TheRewardsDialogsViewIsTheIconAloneOfferedForNoShowcase) {
  IAchievementTile* view = tile->node()->GetComponent<IAchievementTile>();
  ASSERT_NE(view, nullptr);
  // Starting from blank mode means the icon is hidden and has to come back, while the header and
  // the bar must stay hidden.
  tile->ToggleBlankMode(true);
  view->ShowAchievementIcon(ach);
  EXPECT_TRUE(Shown(tile->iconImage));
  EXPECT_FALSE(Shown(tile->achievementHeader));
  EXPECT_FALSE(Shown(tile->progressBarHolder.Get()));
  EXPECT_FALSE(Shown(tile->blankModeHolder.Get()));
  EXPECT_FALSE(tile->button.Get()->isInteractable());
  EXPECT_EQ(tile->CurrentAchievement->Type, AchievementType::VETERAN);
}

// The art configuration names sprites the placeholder generator must have written.
TEST(AchievementArt, EverySpriteTheConfigurationNamesIsInTheContent) {
  const std::filesystem::path sprites = engine::ContentStore::DefaultContentRoot() / "sprites";
  const AchievementConfig config;
  std::vector<std::string> names = {config.frameBorderGold, config.frameBorderSilver, config.frameBorderCopper,
                                    config.frameBarGold,    config.frameBarSilver,    config.frameBarCopper,
                                    config.backgroundMatch, config.backgroundArmy,    config.backgroundProfile,
                                    config.backgroundHidden};
  // Runs over the plain numbers, since an enum cannot be listed. A number without an icon gives an
  // empty string and is left out.
  for (int v = 0; v <= 108; ++v) {
    std::string icon = config.GetIconFromType(static_cast<AchievementType>(v));
    if (!icon.empty()) names.push_back(icon);
  }
  // Ten names are fixed, so more than 90 means at least 81 icons were found. Without this, a
  // lookup that gave nothing but empty strings would pass.
  EXPECT_GT(names.size(), 90u);
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(sprites / (name + ".png"))) << name;
}

}  // namespace
}  // namespace Skarnvald
