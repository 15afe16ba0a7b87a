/*
 * Turns a list of board units into pooled synergy entries and connects them to clicks, swipes and
 * the tutorial. Setup has to run before the first UpdateData: it activates the node, fills Config
 * and, in portrait, gives the swipe detector its handler. UpdateData then counts, returns the old
 * entries to the pool, draws the new ones through DrawSynergy and starts the grid's layout last.
 * The map allSynergyObjects is the state the methods share; the tutorial hooks find their entries
 * in it. Entries may die or go back to the pool, so they are held weakly and checked before use.
 */
#include "battle_ui/battle_ui_synergy_controller.h"

#include <algorithm>
#include <set>

#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/swipeable.h"
#include "battle_ui/layout_once.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {
// A null node is accepted and ignored, so callers pass weak references' targets unchecked.
void ShowNode(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
// Switches the node that carries the component, not just the component, so the whole object
// appears or disappears. An unset or dead reference is skipped.
template <typename T>
void ShowOf(const engine::Weak<T>& w, bool on) {
  if (T* c = w.Get()) c->node()->SetActive(on);
}
}  // namespace

bool BattleUI_SynergyController::Landscape() const {
  // The layout the panel's own page was made for.
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  // Used only when the panel does not sit below a GamePage.
  return GUIManager::ContentFormatIsLandscape();
}

// The panel stays hidden until Setup activates its node. The labels start hidden too, since
// nothing has been counted yet; UpdateData shows them in landscape.
void BattleUI_SynergyController::Awake() {
  BattleUIModule::Awake();
  ShowOf(labelFactions, false);
  ShowOf(labelClasses, false);
  node()->SetActive(false);
}

void BattleUI_SynergyController::Setup() {
  node()->SetActive(true);
  // DrawSynergy looks every synergy up in this configuration, so the army's catalogue has to be
  // loaded before Setup runs.
  Config = PageElement_Synergy::ArmySynergyConfig();
  if (!Landscape())
    if (Swipeable* swipe = swipeableComponent.Get()) {
      // The handler is stored in the swipe detector, so it holds the panel weakly and does nothing
      // once the panel is gone.
      engine::Weak<BattleUI_SynergyController> self(this);
      swipe->OnSwipe = [self](Swipeable::SwipeDirection d) {
        engine::IfAlive(self, [d](auto& c) { c.OnSwipe(int(d)); });
      };
    }
}

// Adds to the maps it is given without clearing them, so callers pass empty ones. Units with
// TypeID 5, 5 and 6 count as two; if two units share a TypeID, the synergies of the first are
// used.
void BattleUI_SynergyController::Count(const BattleInfo::UnitList& units, Counts& factions, Counts& classes) {
  std::set<int> seen;
  for (const auto& unit : units) {
    // The null test comes first because the TypeID is read right after it. insert reports false in
    // second for a TypeID already seen, which skips the duplicate.
    if (!unit || !seen.insert(unit->TypeID).second) continue;
    ++factions[unit->FactionSynergy];
    if (unit->ClassSynergies)
      for (Synergy::SynergyType c : *unit->ClassSynergies) ++classes[c];
  }
}

void BattleUI_SynergyController::UpdateData(const BattleInfo::UnitList& currentUnitsOnBoard) {
  Counts factions, classes;
  Count(currentUnitsOnBoard, factions, classes);
  // The old entries go back before new ones are drawn, so the pool can hand the same objects out
  // again.
  for (auto& [type, entry] : allSynergyObjects)
    if (PageElement_SynergyWithIndicators* e = entry.Get()) {
      e->Clear();
      // An empty swipe reference removes the pointer handlers. Without this a reused entry would
      // go on passing its presses to this panel's detector, as a landscape draw does not set them.
      ForwardSwipes(*e, {});
      e->ReturnToPool();
    }
  // Drops dead references as well, so a synergy that is not drawn this time leaves no old key
  // behind.
  allSynergyObjects.clear();
  for (const auto& [type, amount] : factions) DrawSynergy(type, amount);
  for (const auto& [type, amount] : classes) DrawSynergy(type, amount);

  if (Landscape()) {
    ShowOf(labelFactions, !factions.empty());
    ShowOf(labelClasses, !classes.empty());
    StartRoutine(LayOutOnce(factionLayoutGroup));
  } else {
    // Two rows, filled left to right: up to eight entries stay in the visible columns.
    if (engine::GridLayoutGroup* grid = portraitSynergyHolder.Get())
      grid->constraintCount = std::max(PORTRAIT_MIN_COLUMNS, int(allSynergyObjects.size() + 1) / 2);
    // Eight entries give max(4, 9 / 2) = 4 columns and the panel stays still; nine give 10 / 2 = 5
    // columns, one more than the minimum, and sliding is turned on.
    const bool slide = allSynergyObjects.size() >= std::size_t(PORTRAIT_SWIPE_THRESHOLD);
    ShowNode(swipeIndicatorHolder.Get(), slide);
    if (Swipeable* swipe = swipeableComponent.Get()) swipe->SetEnabled(slide);
    // Started after the entries and the column count are in place, because the layout runs once
    // per update.
    StartRoutine(LayOutOnce(portraitSynergyHolder));
  }
}

// The configuration, pool and grid are checked before an entry is taken, so an early return leaves
// nothing borrowed from the pool.
void BattleUI_SynergyController::DrawSynergy(Synergy::SynergyType type, int amount) {
  SynergyConfig::SynergyPtr synergy = Config.GetSynergy(type);
  if (!synergy) {
    // Drawing it would show whatever the pooled entry held last.
    engine::Log::Warning("BattleUI_SynergyController | no configuration for synergy " +
                         std::string(Synergy::GetName(type)) + ": not drawn");
    return;
  }
  GUIPoolManager* pool = GUIManager::Pool() ? GUIManager::Pool() : GUIPoolManager::Active();
  // In landscape this one grid takes both the factions and the classes; their order comes from the
  // order of the draw calls.
  engine::GridLayoutGroup* grid = Landscape() ? factionLayoutGroup.Get() : portraitSynergyHolder.Get();
  if (!pool || !grid) return;
  auto* entry = pool->GetAndParentObject<PageElement_SynergyWithIndicators>(
      UIPoolObjectsConfig::UIPoolObjectType::SYNERGY_WITH_INDICATORS, grid->node());
  if (!entry) return;
  allSynergyObjects[type] = entry;
  const bool landscape = Landscape();
  if (!landscape) {
    entry->node()->SetLocalScale({2, 2, 2});
    ForwardSwipes(*entry, swipeableComponent);
  }
  entry->Setup(Config, synergy, amount, landscape);
  engine::Weak<BattleUI_SynergyController> self(this);
  // OnSynergyClicked is read at the moment of the click, so it may be set or replaced after the
  // entries are drawn. While it is empty, clicks are ignored.
  entry->OnClicked = [self](const Synergy& s) {
    if (BattleUI_SynergyController* c = self.Get(); c && c->OnSynergyClicked) c->OnSynergyClicked(s);
  };
}

void BattleUI_SynergyController::ForwardSwipes(PageElement_SynergyWithIndicators& entry,
                                               engine::Weak<Swipeable> swipe) {
  ButtonClickBehaviour* button = entry.buttonComponent.Get();
  if (!button) return;
  if (!swipe) {
    button->OnOnPointerDown = button->OnOnPointerUp = button->OnOnDrag = nullptr;
    return;
  }
  // The entry takes the press, so a swipe that starts on it reaches the panel only so.
  auto forward = [swipe](void (Swipeable::*handler)(engine::PointerEventData&)) {
    // The detector is looked up again at each event. A disabled one gets nothing, which is how
    // UpdateData stops sliding below nine entries.
    return [swipe, handler](engine::PointerEventData& e) {
      if (Swipeable* s = swipe.Get(); s && s->enabled()) (s->*handler)(e);
    };
  };
  button->OnOnPointerDown = forward(&Swipeable::OnPointerDown);
  button->OnOnDrag = forward(&Swipeable::OnDrag);
  button->OnOnPointerUp = forward(&Swipeable::OnPointerUp);
}

// The flag says which side the panel was last sent to and lets a swipe through only toward the
// other side. It starts false, so a first swipe to the right does nothing and a first swipe to the
// left moves the panel to x = -325.
void BattleUI_SynergyController::OnSwipe(int direction) {
  engine::RectTransform* holder = swiperHolder.Get();
  const auto d = Swipeable::SwipeDirection(direction);
  if (!holder) return;
  if (d == Swipeable::SwipeDirection::RIGHT && synergyHolderIsToTheLeft) {
    engine::Tweens::AnchorPos(holder, {PORTRAIT_SLIDE_X, holder->anchoredPosition.y}, 0.25f);
    // Changed when the tween starts, not when it ends, so a second swipe the same way during the
    // movement is already ignored.
    synergyHolderIsToTheLeft = false;
    ShowOf(swipeIndicatorLeft, true);
    ShowOf(swipeindicatorRight, false);
  } else if (d == Swipeable::SwipeDirection::LEFT && !synergyHolderIsToTheLeft) {
    engine::Tweens::AnchorPos(holder, {-PORTRAIT_SLIDE_X, holder->anchoredPosition.y}, 0.25f);
    synergyHolderIsToTheLeft = true;
    ShowOf(swipeIndicatorLeft, false);
    ShowOf(swipeindicatorRight, true);
  }
}

void BattleUI_SynergyController::OnUIStateChanged(UIState state) {
  if (state != UIState::GAME_END) return;
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    // Transparency alone would leave the group catching clicks, so its raycasts are turned off
    // too. The node itself stays active.
    g->SetAlpha(0);
    g->SetBlocksRaycasts(false);
  }
}

// Selects by the faction in each entry's synergyInfo, not by the map key. Dead entries and those
// without synergyInfo are left out, so the pointers are non-null, but they are meant for immediate
// use: the next UpdateData returns the entries to the pool.
std::vector<PageElement_SynergyWithIndicators*> BattleUI_SynergyController::HalvarenEntries() const {
  std::vector<PageElement_SynergyWithIndicators*> out;
  for (const auto& [type, weak] : allSynergyObjects)
    if (PageElement_SynergyWithIndicators* e = weak.Get();
        e && e->synergyInfo && e->synergyInfo->FactionType == Faction::Type::HALVAREN_ETERNALS)
      out.push_back(e);
  return out;
}

void BattleUI_SynergyController::ShowcaseHalvaren(bool toggle) {
  engine::Weak<BattleUI_SynergyController> self(this);
  engine::Tweens::DelayedCall(this, SHOWCASE_DELAY, [self, toggle] {
    engine::IfAlive(self, [toggle](BattleUI_SynergyController& c) {
      // The entries are collected when the delay ends, not when the call is made, so entries
      // redrawn in between are the ones that change.
      for (PageElement_SynergyWithIndicators* e : c.HalvarenEntries()) e->toggleSynergyGlow(toggle);
    });
  });
}

void BattleUI_SynergyController::ShowcaseFighter(bool toggle) {
  engine::Weak<BattleUI_SynergyController> self(this);
  engine::Tweens::DelayedCall(this, SHOWCASE_DELAY, [self, toggle] {
    engine::IfAlive(self, [toggle](BattleUI_SynergyController& c) {
      for (const auto& [type, weak] : c.allSynergyObjects) {
        PageElement_SynergyWithIndicators* e = weak.Get();
        // Faction entries are passed over, which leaves a glow set by ShowcaseHalvaren as it is.
        if (!e || !e->synergyInfo || e->synergyInfo->IsFactionSynergy) continue;
        const auto& classes = e->synergyInfo->ClassTypes;
        // Only the first listed class decides. With toggle true, the other class entries have
        // their glow switched off, so Fighter is the one class left glowing.
        e->toggleSynergyGlow(toggle && classes && !classes->empty() && classes->front() == Class::Type::FIGHTER);
      }
    });
  });
}

void BattleUI_SynergyController::ShowHalvarenHoverbox(bool toggle) {
  for (PageElement_SynergyWithIndicators* e : HalvarenEntries()) e->TutorialShowHoverbox(toggle);
}

void BattleUI_SynergyController::TutorialToggleFocusEffectOnHalvaren(bool toggle) {
  if (!toggle) {
    // The effect is stopped before it returns to the pool, so that it does not go back still
    // running.
    if (PageElement_FocusEffect* focus = TutorialFocusEffect.Get()) {
      focus->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, false);
      focus->ReturnToPool();
    }
    TutorialFocusEffect = {};
    return;
  }
  const std::vector<PageElement_SynergyWithIndicators*> entries = HalvarenEntries();
  GUIPoolManager* pool = GUIManager::Pool() ? GUIManager::Pool() : GUIPoolManager::Active();
  // Without a drawn Halvaren entry there is nothing to attach the effect to, and the call leaves
  // the stored reference as it was.
  if (entries.empty() || !pool) return;
  auto* focus = pool->GetAndParentObject<PageElement_FocusEffect>(UIPoolObjectsConfig::UIPoolObjectType::FOCUS_EFFECT,
                                                                  entries.front()->node(), 1);
  if (!focus) return;
  TutorialFocusEffect = focus;
  focus->ActivateEffect(PageElement_FocusEffect::EffectType::INTERACTION_PROMPT, true);
}

// Registers the references to other components and nodes. The configuration, the drawn entries,
// the click callback, the side flag and the focus effect are set at run time and are not listed.
void BattleUI_SynergyController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_SynergyController>("BattleUI_SynergyController")
      .Field("factionLayoutGroup", &BattleUI_SynergyController::factionLayoutGroup)
      .Field("portraitSynergyHolder", &BattleUI_SynergyController::portraitSynergyHolder)
      .Field("labelFactions", &BattleUI_SynergyController::labelFactions)
      .Field("labelClasses", &BattleUI_SynergyController::labelClasses)
      .Field("canvasGroup", &BattleUI_SynergyController::canvasGroup)
      .Field("swipeableComponent", &BattleUI_SynergyController::swipeableComponent)
      .Field("swiperHolder", &BattleUI_SynergyController::swiperHolder)
      .Field("swipeIndicatorLeft", &BattleUI_SynergyController::swipeIndicatorLeft)
      .Field("swipeindicatorRight", &BattleUI_SynergyController::swipeindicatorRight)
      .Field("swipeIndicatorHolder", &BattleUI_SynergyController::swipeIndicatorHolder);
}

}  // namespace Skarnvald
