#pragma once
// The battle page's synergy panel: counts the synergies of the player's board (one per
// distinct unit type) and draws one pooled entry per synergy, factions first, each group
// in ascending type order. Every board update redraws the panel from scratch; the grid is
// laid out once after each update. A counted synergy that the configuration does not
// know is not drawn. Portrait: the panel slides sideways on a swipe when it holds 9
// entries or more.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/configs/synergy_config.h"
#include "battle/battle_info.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class GridLayoutGroup;
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class PageElement_FocusEffect;
class PageElement_SynergyWithIndicators;
class Swipeable;

class BattleUI_SynergyController : public engine::Cloneable<BattleUI_SynergyController, BattleUIModule> {
 public:
  static constexpr int PORTRAIT_SWIPE_THRESHOLD = 9;
  static constexpr int PORTRAIT_MIN_COLUMNS = 4;
  static constexpr float PORTRAIT_SLIDE_X = 325;

  SynergyConfig Config;
  engine::Weak<engine::GridLayoutGroup> factionLayoutGroup;     // landscape
  engine::Weak<engine::GridLayoutGroup> portraitSynergyHolder;  // portrait
  engine::Weak<engine::Label> labelFactions, labelClasses;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  std::map<Synergy::SynergyType, engine::Weak<PageElement_SynergyWithIndicators>> allSynergyObjects;
  std::function<void(const Synergy&)> OnSynergyClicked;
  engine::Weak<Swipeable> swipeableComponent;
  bool synergyHolderIsToTheLeft = false;
  engine::Weak<engine::RectTransform> swiperHolder;
  engine::Weak<engine::Image> swipeIndicatorLeft, swipeindicatorRight;
  engine::Weak<engine::Node> swipeIndicatorHolder;
  engine::Weak<PageElement_FocusEffect> TutorialFocusEffect;  // taken from the UI pool
  // How long the showcases wait, so that a redraw of the same frame is glowing too.
  static constexpr float SHOWCASE_DELAY = 0.2f;

  // Shows the panel and takes the army's synergies as its configuration.
  void Setup();
  void UpdateData(const BattleInfo::UnitList& currentUnitsOnBoard);
  void OnUIStateChanged(UIState state) override;

  // Tutorial hooks; each acts on the entries drawn at that moment.
  void ShowcaseHalvaren(bool toggle);
  void ShowcaseFighter(bool toggle);
  void ShowHalvarenHoverbox(bool toggle);
  void TutorialToggleFocusEffectOnHalvaren(bool toggle);

  // Counts per synergy type of the distinct unit types: factions, then classes.
  using Counts = std::map<Synergy::SynergyType, int>;
  static void Count(const BattleInfo::UnitList& units, Counts& factions, Counts& classes);

  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  bool Landscape() const;
  void DrawSynergy(Synergy::SynergyType type, int amount);
  // Portrait: the entry passes its press, drag and release on to the panel's swipe
  // detector (none: it stops).
  static void ForwardSwipes(PageElement_SynergyWithIndicators& entry, engine::Weak<Swipeable> swipe);
  void OnSwipe(int direction);
  // The drawn entries of the Halvaren Eternals faction.
  std::vector<PageElement_SynergyWithIndicators*> HalvarenEntries() const;
};

}  // namespace Skarnvald
