/*
 * Fills a synergy entry from its configuration and a unit count, and links its button to the
 * synergy hover box. Setup takes one pooled indicator per drawable tier, spends the count on their
 * bars from the first tier on, and starts a routine that arranges them once. The bars filled are
 * kept in currentVal, which ShowHoverBox later passes to the box together with the synergy. Setup
 * may run again on the same element, so Clear hands the old indicators back before new ones are
 * taken; OnDestroy does the same and hides the box.
 */
#include "battle_ui/page_element_synergy_with_indicators.h"

#include <string>

#include "app/configs/synergy_config.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "battle/battle_manager.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {

namespace {
using Pool = UIPoolObjectsConfig::UIPoolObjectType;
using ST = Synergy::SynergyType;

// Without bar pictures in the configuration a bar shows filled in its synergy's glow
// colour, empty in dark grey; a named picture is drawn untinted.
const engine::Color kEmptyBar{0.16f, 0.17f, 0.2f, 1};
const engine::Color kUntinted{1, 1, 1, 1};
}  // namespace

// The page that holds the element decides; the global format is used only for an element outside
// any GamePage.
bool PageElement_SynergyWithIndicators::Landscape() const {
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

// Types 0 to 13 have red 0 and a green from the first table; types 14 to 28 have red 178 and take
// green and alpha from the second. Type 16, for example, reads row 16 - 14 = 2 and gives {178,
// 157, 0, 164}. For a type outside 0 to 28 `out` is left unwritten.
bool PageElement_SynergyWithIndicators::GlowColor(ST type, engine::Color32& out) {
  const int t = int(type);
  if (t < 0 || t > 28) return false;
  static constexpr std::uint8_t kGreen[] = {105, 105, 255, 87, 107, 51, 157, 80, 103, 74, 129, 126, 0, 0};
  if (t <= 13) {
    out = {0, kGreen[t], 0, std::uint8_t(t == 2 ? 148 : 164)};
    return true;
  }
  struct Row {
    std::uint8_t g, a;
  };
  static constexpr Row kClass[] = {{240, 166}, {240, 166}, {157, 164}, {78, 251}, {138, 251},
                                   {65, 251},  {103, 251}, {94, 251},  {94, 251}, {250, 160},
                                   {170, 164}, {98, 251},  {31, 235},  {31, 130}, {170, 164}};
  // The second table starts at type 14 and has 15 rows, so the range check above keeps this index
  // within 0 to 14. A new type needs a row and a wider check together.
  const Row r = kClass[t - 14];
  out = {178, r.g, 0, r.a};
  return true;
}

void PageElement_SynergyWithIndicators::Setup(const SynergyConfig& config, std::shared_ptr<const Synergy> synergy,
                                              int indicatorValue, bool showLabel) {
  Config = &config;
  synergyInfo = std::move(synergy);
  // A null synergy ends the set-up before anything is cleared or wired. With synergyInfo null,
  // ShowHoverBox, the tap handler and the glow do nothing.
  if (!synergyInfo) return;
  if (engine::Image* icon = imageIcon.Get()) icon->SetSprite(synergyInfo->SpriteIcon);
  if (engine::Label* label = labelName.Get())
    label->SetText(showLabel ? SynergyConfig::GetSynergyTitle(synergyInfo->Type) : "");
  Clear();

  indicatorColors = SynergyConfig::GetColorFromSynergyType(synergyInfo->Type);
  currentVal = 0;
  engine::Color32 glow;
  // The glow's alpha is replaced by 255, so filled bars are opaque. A type without a glow colour
  // gets white bars.
  const engine::Color filled = GlowColor(synergyInfo->Type, glow)
                                   ? engine::Color(engine::Color32{glow.r, glow.g, glow.b, 255})
                                   : engine::Color{1, 1, 1, 1};
  GUIPoolManager* pool = GUIManager::Pool() ? GUIManager::Pool() : GUIPoolManager::Active();
  engine::Node* holder = indicatorLayoutGroup.Get() ? indicatorLayoutGroup.Get()->node() : node();
  if (synergyInfo->Tiers && pool) {
    for (const auto& tier : *synergyInfo->Tiers) {
      const int bars = int(tier.TierRequirements);
      // The pool types used here run from SYNERGY_INDICATOR_1 for one bar up to four bars, so a
      // requirement outside 1 to 4 has no indicator. Such a tier is skipped and uses up none of
      // the count.
      if (bars < 1 || bars > 4) continue;
      auto* indicator =
          pool->GetAndParentObject<SynergyIndicator>(Pool(int(Pool::SYNERGY_INDICATOR_1) + bars - 1), holder);
      if (!indicator) continue;
      instantiatedIndicators.emplace_back(indicator);
      std::vector<std::string> sprites;
      for (int i = 0; i < bars; ++i) {
        // The count runs on across tiers. With requirements 2 and 3 and a value of 3, the first
        // tier fills both bars, the second fills one and leaves two empty, and currentVal ends at
        // 3. It can't exceed the number of bars drawn.
        const bool fill = currentVal < indicatorValue;
        sprites.push_back(config.GetIndicatorSprite(fill ? indicatorColors : Synergy::SynergyIndicatorColor::EMPTY,
                                                    tier.TierRequirements));
        // The indicator may have fewer images than the tier has bars; the sprite list still gets
        // an entry for each bar.
        if (std::size_t(i) < indicator->images.size())
          if (engine::Image* bar = indicator->images[std::size_t(i)].Get())
            bar->SetColor(!sprites.back().empty() ? kUntinted : fill ? filled : kEmptyBar);
        if (fill) ++currentVal;
      }
      indicator->Setup(sprites);
    }
  }
  isFirstTierComplete = synergyInfo->Tiers && !synergyInfo->Tiers->empty() &&
                        indicatorValue >= int(synergyInfo->Tiers->front().TierRequirements);
  // Runs after the indicators are parented, since the routine arranges what the layout group holds
  // by then.
  StartRoutine(LayoutIndicatorsOnce());

  ButtonClickBehaviour* button = buttonComponent.Get();
  if (!button) return;
  // The callbacks live on the button and may run after this element is gone, so they hold a weak
  // reference and check it on each call.
  engine::Weak<PageElement_SynergyWithIndicators> self(this);
  if (Landscape()) {
    // A pooled element may have been set up in portrait before; without this its tap handler would
    // stay active.
    button->OnButtonClick = nullptr;
    if (!isMouseOverDisable) {
      PageElement_Synergy::WireHoverBox(
          *button, [self] { engine::IfAlive(self, [](auto& e) { e.ShowHoverBox(); }); },
          [self] { engine::IfAlive(self, [](auto& e) { e.HideHoverBox(); }); });
    }
  } else {
    button->OnButtonClick = [self] {
      PageElement_SynergyWithIndicators* e = self.Get();
      // These conditions are read at the tap, not at set-up, so a change to isClickOnDisabled
      // works without another Setup.
      if (!e || e->isClickOnDisabled || BattleManager::IsTutorialBattle() || !e->synergyInfo) return;
      e->ShowHoverBox();
      if (e->OnClicked) e->OnClicked(*e->synergyInfo);
    };
  }
}

engine::Routine PageElement_SynergyWithIndicators::LayoutIndicatorsOnce() {
  // The weak handle is copied into the routine, so nothing after the wait reads a member of this
  // element.
  engine::Weak<engine::HorizontalLayoutGroup> group = indicatorLayoutGroup;
  if (engine::HorizontalLayoutGroup* g = group.Get()) g->SetEnabled(true);
  co_await engine::NextFrame();
  if (engine::HorizontalLayoutGroup* g = group.Get()) {
    // Enabled during a frame's updates, the group had no late update yet: arrange here.
    g->Arrange();
    // With the group off again, the positions from this one pass stay until the next Setup enables
    // it.
    g->SetEnabled(false);
  }
}

void PageElement_SynergyWithIndicators::Clear() {
  for (auto& indicator : instantiatedIndicators)
    if (SynergyIndicator* i = indicator.Get()) i->ReturnToPool();
  instantiatedIndicators.clear();
}

void PageElement_SynergyWithIndicators::toggleSynergyGlow(bool toggle) {
  engine::Image* image = highLightImage.Get();
  engine::Color32 c;
  // An element without a highlight image, a synergy or a glow colour returns here with its
  // highlight's active state unchanged.
  if (!image || !synergyInfo || !GlowColor(synergyInfo->Type, c)) return;
  image->SetColor(c);
  image->node()->SetActive(toggle);
}

void PageElement_SynergyWithIndicators::ShowHoverBox() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes || !synergyInfo) return;
  Synergy_HoverBox::Synergy_HoverBoxData data;
  // A landscape entry is a wide row: its box opens beside the row rather than over it.
  const engine::UiRect rect = engine::PointerRouter::ScreenRect(*node());
  // In landscape the anchor is the middle of the row's right edge: a row from x 100 to 300 and y
  // 40 to 80 gives (300, 60). In portrait it is the centre, (200, 60).
  const engine::Vector2 at = Landscape() ? engine::Vector2{rect.max.x, rect.center().y} : rect.center();
  data.AnchorPoint = {at.x, at.y, 0};
  data.synergy = synergyInfo;
  data.currentVal = currentVal;
  boxes->Show(Landscape() ? HoverBoxConfig::Type::SYNERGY : HoverBoxConfig::Type::SYNERGY_PORTRAIT, data);
}

void PageElement_SynergyWithIndicators::HideHoverBox() {
  if (HoverBoxManager* boxes = GUIManager::HoverBox()) boxes->Hide(false);
}

void PageElement_SynergyWithIndicators::TutorialShowHoverbox(bool toggle) {
  if (toggle)
    ShowHoverBox();
  else
    HideHoverBox();
}

void PageElement_SynergyWithIndicators::OnDestroy() {
  HideHoverBox();
  Clear();
}

void PageElement_SynergyWithIndicators::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PageElement_SynergyWithIndicators>("PageElement_SynergyWithIndicators")
      .Field("indicatorLayoutGroup", &PageElement_SynergyWithIndicators::indicatorLayoutGroup)
      .Field("imageIcon", &PageElement_SynergyWithIndicators::imageIcon)
      .Field("labelName", &PageElement_SynergyWithIndicators::labelName)
      .Field("buttonComponent", &PageElement_SynergyWithIndicators::buttonComponent)
      .Field("highLightImage", &PageElement_SynergyWithIndicators::highLightImage)
      .Field("isMouseOverDisable", &PageElement_SynergyWithIndicators::isMouseOverDisable)
      .Field("isClickOnDisabled", &PageElement_SynergyWithIndicators::isClickOnDisabled);
  engine::ComponentRegistry::Instance().Extend<PageElement_SynergyWithIndicators>("PageElement_SynergyWithIndicators",
                                                                                  "PoolableUIObject");
}

}  // namespace Skarnvald
