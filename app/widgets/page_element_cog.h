#pragma once
// A rotating cog that takes its picture (and shadow) from a set by index.
#include <memory>

#include "app/widgets/page_element_cog_config.h"
#include "app/widgets/ui_rotate.h"

namespace Skarnvald {

class PageElementCog : public engine::Cloneable<PageElementCog, UIRotate> {
 public:
  std::shared_ptr<const PageElementCogConfig> config;
  int currentIndex = 0;

  void ChangeType(int index);
};

}  // namespace Skarnvald
