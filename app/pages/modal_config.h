#pragma once
// The content address of every dialog in the landscape and the portrait layout.
#include <span>
#include <string>

#include "game/helpers/layout_address_table.h"
#include "game/helpers/modal_type.h"

namespace Skarnvald {

class ModalConfig : public LayoutAddressTable<ModalConfig, ModalType> {
 public:
  static std::span<const LayoutAddressRow<ModalType>> Rows();
  // In the run's content format (GUIManager::GameFormat); "" for EMPTY and unknown values.
  std::string GetModalAddress(ModalType type) const;
  static void RegisterComponentType() { RegisterTable("ModalConfig"); }
};

}  // namespace Skarnvald
