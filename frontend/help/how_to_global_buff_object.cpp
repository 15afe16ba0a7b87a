/*
 * Gives a buff tile random content and copies that content into the page's shared pop-up while the
 * pointer is over the tile. Start finds the owning page, draws the content and wires the hover
 * callbacks, which then call ShowPopUp and HidePopUp. The tiles of a page share one pop-up, so
 * each show overwrites the texts and position left by the tile before.
 */
#include "frontend/help/how_to_global_buff_object.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/help/how_to_global_buffs_page.h"
#include "frontend/help/pop_up_how_to_buffs.h"
#include "frontend/mockups/mockup_random.h"

namespace Skarnvald {

std::string HowToGlobalBuffObject::WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds test comes before the look at the next character, so a lone backslash at the end
    // of the text is copied unchanged. For example, the four characters a, backslash, n, b become
    // three: a, a line break, b.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void HowToGlobalBuffObject::Start() {
  // Climbs the parents and stops at the nearest page, or at the root with pageHolder still empty,
  // in which case hovering does nothing.
  for (engine::Node* n = node()->parent(); n && !pageHolder.Get(); n = n->parent())
    if (auto* page = n->GetComponent<HowToGlobalBuffs_Page>()) pageHolder = page;
  // The icon list comes from content and may be empty, so it is checked before an index is drawn;
  // the built-in lists have fixed entries and need no check.
  if (engine::Image* image = icon.Get(); image && !icons.empty())
    image->SetSprite(icons[MockupRandom::Index(icons.size())]);
  if (engine::Label* name = buffNameLabel.Get())
    name->SetText(possibleNames[MockupRandom::Index(possibleNames.size())]);
  buffDescription = possibleDescriptions[MockupRandom::Index(possibleDescriptions.size())];
  buffEffects = possibleEffects[MockupRandom::Index(possibleEffects.size())];
  if (ButtonClickBehaviour* button = buttonBehavoir.Get()) {
    // The callbacks hold a weak reference, so a hover event that arrives after the tile is gone is
    // ignored.
    engine::Weak<HowToGlobalBuffObject> self(this);
    button->OnMouseOverBegin = [self] {
      if (HowToGlobalBuffObject* me = self.Get()) me->ShowPopUp();
    };
    button->OnMouseOverStop = [self] {
      if (HowToGlobalBuffObject* me = self.Get()) me->HidePopUp();
    };
  }
}

void HowToGlobalBuffObject::ShowPopUp() {
  HowToGlobalBuffs_Page* page = pageHolder.Get();
  PopUpHowToBuffs* popUp = page ? page->popUpHolder.Get() : nullptr;
  if (!popUp) return;
  popUp->node()->SetPosition(node()->position());
  if (engine::Image* target = popUp->icon.Get())
    if (engine::Image* own = icon.Get()) target->SetSprite(own->sprite());
  // The drawn name is stored only in the tile's label, so it is read back from there; without that
  // label the pop-up's name is cleared instead of showing the previous tile's.
  if (engine::Label* name = popUp->buffNameLabel.Get())
    name->SetText(buffNameLabel.Get() ? buffNameLabel.Get()->text() : "");
  if (engine::Label* text = popUp->buffDescriptionLabel.Get()) text->SetText(buffDescription);
  if (engine::Label* effects = popUp->buffEffectsLabel.Get()) effects->SetText(WithLineBreaks(buffEffects));
  // Activated last, once position and texts belong to this tile.
  popUp->node()->SetActive(true);
}

void HowToGlobalBuffObject::HidePopUp() {
  HowToGlobalBuffs_Page* page = pageHolder.Get();
  if (PopUpHowToBuffs* popUp = page ? page->popUpHolder.Get() : nullptr) popUp->node()->SetActive(false);
}

void HowToGlobalBuffObject::OnCloned(const engine::CloneMap& map) {
  icon = map.Remap(icon);
  buffNameLabel = map.Remap(buffNameLabel);
  buttonBehavoir = map.Remap(buttonBehavoir);
  // Cleared so that Start searches again from the clone's own parents; its loop would keep a page
  // that is already set.
  pageHolder = {};
}

void HowToGlobalBuffObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<HowToGlobalBuffObject>("HowToGlobalBuffObject")
      .Field("icon", &HowToGlobalBuffObject::icon)
      .Field("buffNameLabel", &HowToGlobalBuffObject::buffNameLabel)
      .Field("buttonBehavoir", &HowToGlobalBuffObject::buttonBehavoir)
      .Field("icons", &HowToGlobalBuffObject::icons);
}

}  // namespace Skarnvald
