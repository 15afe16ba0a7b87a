#pragma once
// The shop (SHOP), news (NEWS) and streaming (STREAMING) pages: placeholders whose only
// control is the back button.
#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace Skarnvald {

class ButtonClickBehaviour;

class BackOnlyPage : public engine::Cloneable<BackOnlyPage, GamePage> {
 public:
  engine::Weak<ButtonClickBehaviour> backButton;
  engine::Routine OnBeforeShow() override;
};

class Shop_Page : public engine::Cloneable<Shop_Page, BackOnlyPage> {
 public:
  static void RegisterComponentType();
};
class News_Page : public engine::Cloneable<News_Page, BackOnlyPage> {
 public:
  static void RegisterComponentType();
};
class Streaming_Page : public engine::Cloneable<Streaming_Page, BackOnlyPage> {
 public:
  static void RegisterComponentType();
};

}  // namespace Skarnvald
