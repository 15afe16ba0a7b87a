#pragma once
// The small buttons of the collection and friends pages (friends, help, news, streaming,
// settings, shop): each shows its page with the back history kept. The pages name the
// buttons themselves; this wires them and registers their fields.
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/sprite_button.h"
#include "engine/content/component_registry.h"
#include "engine/core/object.h"
#include "game/helpers/page_state.h"

namespace Skarnvald {

struct InfoBar {
  // Wires the six buttons of `page` (any may be absent).
  template <typename Page>
  static void Setup(Page& page) {
    Wire(page.buttonSmallFriends, PageState::FRIENDS);
    Wire(page.buttonSmallHelp, PageState::HOW_TO);
    Wire(page.buttonSmallNews, PageState::NEWS);
    Wire(page.buttonSmallStreaming, PageState::STREAMING);
    Wire(page.buttonSmallSettings, PageState::SETTINGS);
    WireShop(page.buttonSmallShop);
  }
  template <typename Page, typename Type>
  static void RegisterFields(Type& type) {
    type.Field("buttonSmallFriends", &Page::buttonSmallFriends)
        .Field("buttonSmallHelp", &Page::buttonSmallHelp)
        .Field("buttonSmallNews", &Page::buttonSmallNews)
        .Field("buttonSmallStreaming", &Page::buttonSmallStreaming)
        .Field("buttonSmallSettings", &Page::buttonSmallSettings)
        .Field("buttonSmallShop", &Page::buttonSmallShop);
  }

  static void Wire(const engine::Weak<SpriteButton>& button, PageState target);
  static void WireShop(const engine::Weak<ButtonClickBehaviour>& button);
  static void Show(PageState target);
};

}  // namespace Skarnvald
