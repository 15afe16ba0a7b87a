/*
 * Fills a hover box with one synergy's title, description, icon and tier values, and moves it to
 * the other side when it would leave the canvas. OnShow drives everything: it finds the reached
 * tier, writes the texts, and on the battle page lists the units that share the synergy. The edges
 * are tested by delayed calls, since the box's size depends on what was just written. The side
 * last chosen is remembered in isLeftFlipped and carries over to the next show.
 */
#include "battle_ui/synergy_hover_box.h"

#include "app/configs/synergy_config.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"
#include "game/helpers/page_state.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {
// Without a page manager the answer is no, and the box shows its plain form.
bool OnBattlePage() {
  PageManager* pages = GUIManager::Page();
  return pages && pages->CurrentPageInfo().pageState == PageState::BATTLE_UI;
}
}  // namespace

// Each tier's requirement is what it adds to the one before, so the running total is compared with
// the count, and only an exact match counts. Requirements 2, 2, 2 give totals 2, 4, 6: a count of
// 4 returns index 1. With no match or no tiers the result is -2.
int Synergy_HoverBox::ReachedTier(const Synergy& synergy, int count) {
  int reached = -2, combined = 0;
  if (!synergy.Tiers) return reached;
  for (std::size_t i = 0; i < synergy.Tiers->size(); ++i) {
    combined += int((*synergy.Tiers)[i].TierRequirements);
    if (combined == count) reached = int(i);
  }
  return reached;
}

// Joins the tiers' values with slashes: 10, 20, 30 become 10/20/30, with the one at the
// highlighted index in bold white. An index such as -2 matches no tier and marks nothing.
std::string Synergy_HoverBox::ValuesText(const Synergy& synergy, int highlighted) {
  std::string out;
  if (!synergy.Tiers) return out;
  for (std::size_t j = 0; j < synergy.Tiers->size(); ++j) {
    const std::string value = std::to_string((*synergy.Tiers)[j].Value);
    if (j > 0) out += "/";
    out += int(j) == highlighted ? "<color=white><b>" + value + "</color></b>" : value;
  }
  return out;
}

void Synergy_HoverBox::OnShow(const HoverBoxData& data) {
  const auto* d = dynamic_cast<const Synergy_HoverBoxData*>(&data);
  // Data of another kind, or without a synergy, leaves the box as it was.
  if (!d || !d->synergy) return;
  const Synergy& synergy = *d->synergy;
  const bool battlePage = OnBattlePage();
  // The delayed calls may come due after the box is destroyed, so they hold it weakly.
  engine::Weak<Synergy_HoverBox> self(this);
  engine::Tweens::DelayedCall(this, 0.0f, [self] { engine::IfAlive(self, [](auto& b) { b.TestScreenEdges(); }); });
  currentValLevel = d->currentVal;
  highestReachedLevel = ReachedTier(synergy, currentValLevel);
  // Ends up as the count needed for the last tier: requirements 2, 2, 2 give 6.
  combinedValue = 0;
  if (synergy.Tiers)
    for (const auto& tier : *synergy.Tiers) combinedValue += int(tier.TierRequirements);
  if (engine::Label* l = headerMain.Get()) l->SetText(SynergyConfig::GetSynergyTitle(synergy.Type));
  if (engine::Label* l = descriptiveText.Get()) l->SetText(SynergyConfig::GetSynergyDescription(synergy.Type));
  if (engine::Image* i = iconHolder.Get()) i->SetSprite(synergy.SpriteIcon);
  if (engine::Label* l = synergyEffectText.Get()) {
    const std::string values = ValuesText(synergy, battlePage ? highestReachedLevel : -2);
    l->SetText(LocalizeHelper::GetSynergyEffectDescription(synergy.Type, values));
  }
  // Has to follow the header's new text, as the preferred width is measured from it.
  FitHeaderWidth();
  if (battlePage) {
    ShowUnits(synergy);
  } else if (engine::Node* holder = unitListHolder.Get()) {
    holder->SetActive(false);
  }
  // Tests again a little later, when the new texts and unit pictures have had time to change the
  // box's size.
  engine::Tweens::DelayedCall(this, 0.1f, [self] { engine::IfAlive(self, [](auto& b) { b.TestScreenEdges(); }); });
}

// The copied references still point into the original, so each is exchanged for its counterpart in
// the copy. A new reference field needs a line here as well as in RegisterComponentType.
void Synergy_HoverBox::OnCloned(const engine::CloneMap& map) {
  headerMain = map.Remap(headerMain);
  descriptiveText = map.Remap(descriptiveText);
  synergyEffectText = map.Remap(synergyEffectText);
  iconHolder = map.Remap(iconHolder);
  unitListHolder = map.Remap(unitListHolder);
  unitImage = map.Remap(unitImage);
  frameholder = map.Remap(frameholder);
  contentHolder = map.Remap(contentHolder);
  rt = map.Remap(rt);
}

void Synergy_HoverBox::FitHeaderWidth() {
  engine::Label* header = headerMain.Get();
  if (!header) return;
  if (auto* rect = header->node()->GetComponent<engine::RectTransform>()) rect->sizeDelta.x = header->preferredWidth();
}

// Gives the shift that brings the box back inside: on a width of 1000, a box from 900 to 1080
// gives x = -80. When it sticks out on both sides, the corner checked last decides, which is the
// right edge for x and the bottom edge for y.
engine::Vector2 Synergy_HoverBox::EdgeCorrection(const engine::UiRect& rect, float width, float height) {
  // The corners in the order bottom-left, top-left, top-right, bottom-right.
  const engine::Vector2 corners[] = {
      {rect.min.x, rect.min.y}, {rect.min.x, rect.max.y}, {rect.max.x, rect.max.y}, {rect.max.x, rect.min.y}};
  engine::Vector2 correction{0, 0};
  for (const engine::Vector2& c : corners) {
    if (c.x < 0) correction.x = 0 - c.x;
    if (c.x > width) correction.x = width - c.x;
    if (c.y < 0) correction.y = 0 - c.y;
    if (c.y > height) correction.y = height - c.y;
  }
  return correction;
}

void Synergy_HoverBox::TestScreenEdges() {
  const engine::Node* box = rt.Get() ? rt.Get() : node();
  // The box's rectangle is in its canvas's units: the edges are the canvas's, not the
  // window's pixels.
  const engine::Node* root = box;
  // Does not stop at the first canvas, so the outermost one sets the edges. With no canvas above
  // it, the box is measured against itself.
  for (const engine::Node* n = box; n; n = n->parent())
    if (n->GetComponent<engine::Canvas>()) root = n;
  const engine::UiRect canvas = engine::PointerRouter::ScreenRect(*root);
  const engine::Vector2 correction =
      EdgeCorrection(engine::PointerRouter::ScreenRect(*box), canvas.size().x, canvas.size().y);
  // Frame and content move together, or the text would leave its background.
  auto moveTo = [this](float x) {
    for (auto* part : {frameholder.Get(), contentHolder.Get()})
      if (part) part->anchoredPosition.x = x;
  };
  // Only the sign of x matters, and the box changes sides only on an overhang. One that fits stays
  // where it is, so repeated tests do not make it jump.
  if (correction.x < 0 && !isLeftFlipped) {
    moveTo(FLIPPED_X);
    isLeftFlipped = true;
  } else if (correction.x > 0 && isLeftFlipped) {
    moveTo(UNFLIPPED_X);
    isLeftFlipped = false;
  }
}

void Synergy_HoverBox::ShowUnits(const Synergy& synergy) {
  // The last show's pictures go before the early return below, so none of them outlive a show that
  // cannot build new ones.
  for (auto& pic : instatiatedUnitPics)
    if (engine::Image* i = pic.Get()) engine::Destroy(i->node());
  instatiatedUnitPics.clear();
  engine::Node* holder = unitListHolder.Get();
  engine::Image* templ = unitImage.Get();
  ArmyManager* army = ArmyManager::Instance();
  if (!holder || !templ || !army) return;
  holder->SetActive(true);
  // Stays empty without a running battle, and then each picture keeps the template's colour.
  BattleInfo::UnitList own;
  if (BattleEngine* engine = BattleManager::Engine())
    if (engine->CurrentBattleInfo()) own = engine->CurrentBattleInfo()->GetUnitsOfPlayerSelf();
  for (const auto& unit : army->GetUnitsWithSameSynergy(synergy.Type)) {
    engine::Node* copy = engine::Node::Instantiate(*templ->node(), holder);
    copy->SetActive(true);
    auto* image = copy->GetComponent<engine::Image>();
    bool owned = false;
    // Compared by type, so a unit the player owns several times still lights up a single picture.
    for (const auto& u : own) owned = owned || (u && unit && u->TypeID == unit->TypeID);
    if (owned) image->SetColor({1, 1, 1, 1});
    instatiatedUnitPics.emplace_back(image);
  }
}

// Ties the field names used in content to the members; renaming one here cuts off content that
// uses the old name.
void Synergy_HoverBox::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Synergy_HoverBox>("Synergy_HoverBox")
      .Field("headerMain", &Synergy_HoverBox::headerMain)
      .Field("descriptiveText", &Synergy_HoverBox::descriptiveText)
      .Field("synergyEffectText", &Synergy_HoverBox::synergyEffectText)
      .Field("iconHolder", &Synergy_HoverBox::iconHolder)
      .Field("unitListHolder", &Synergy_HoverBox::unitListHolder)
      .Field("unitImage", &Synergy_HoverBox::unitImage)
      .Field("frameholder", &Synergy_HoverBox::frameholder)
      .Field("contentHolder", &Synergy_HoverBox::contentHolder)
      .Field("rt", &Synergy_HoverBox::rt);
}

}  // namespace Skarnvald
