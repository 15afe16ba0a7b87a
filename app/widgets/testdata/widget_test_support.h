#pragma once
// Small UI fixtures shared by the widget tests.
#include <string>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald::testing {

// A harness with a 1000 x 1000 canvas and a known screen density, put back afterwards.
struct UiFixture {
  explicit UiFixture(float dpi = 254) {
    engine::DeviceInfo::SetScreen(1000, 1000, dpi);
    canvas = engine::Canvas::CreateRoot("Canvas", {1000, 1000});
  }
  ~UiFixture() { engine::DeviceInfo::ResetForTests(); }
  engine::HeadlessHarness h;
  engine::Node* canvas = nullptr;
};

// A rect node with a picture that takes the pointer.
inline engine::Node* Panel(const std::string& name, engine::Node* parent, engine::Vector2 size,
                           engine::Vector2 pos = {0, 0}) {
  engine::Node* n = engine::Canvas::CreateRectNode(name, parent, size);
  n->GetComponent<engine::RectTransform>()->anchoredPosition = pos;
  n->AddComponent<engine::Image>();
  return n;
}

}  // namespace Skarnvald::testing
