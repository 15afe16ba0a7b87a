#pragma once
// The developer test dialog (modal TEST): it waits 2 s before it shows and 2 s while it
// shows, to try the dialog framework.
#include "app/pages/modal.h"
#include "engine/core/object.h"

namespace Skarnvald {

class Test_Modal : public engine::Cloneable<Test_Modal, Modal> {
 public:
  static constexpr float WAIT_SECONDS = 2;

  engine::Routine OnBeforeShow() override;
  engine::Routine OnShow() override;
  void OnHide() override {}

  static void RegisterComponentType();
};

}  // namespace Skarnvald
