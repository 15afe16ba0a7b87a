#pragma once
// The content address of every page in the landscape and the portrait layout.
#include <span>
#include <string>

#include "game/helpers/layout_address_table.h"
#include "game/helpers/page_state.h"

namespace Skarnvald {

class PageConfig : public LayoutAddressTable<PageConfig, PageState> {
 public:
  static std::span<const LayoutAddressRow<PageState>> Rows();
  // In the run's content format (GUIManager::GameFormat); "" for EMPTY and unknown values.
  std::string GetPageAddress(PageState state) const;
  static void RegisterComponentType() { RegisterTable("PageConfig"); }
};

}  // namespace Skarnvald
