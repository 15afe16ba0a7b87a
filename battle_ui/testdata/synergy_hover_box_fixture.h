#pragma once
// The UI manager's hover-box manager given synergy box templates of both kinds (the
// shipped content names none yet): a 300 x 200 box with a frame, a content part and a
// header, title and effect labels, so a box shows what it was filled with.
#include <memory>

#include "app/pages/gui_manager.h"
#include "app/widgets/hover_box_config.h"
#include "app/widgets/hover_box_manager.h"
#include "battle_ui/synergy_hover_box.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald::testing {

inline engine::Node* SynergyBoxTemplate(const char* name, engine::Node* holder) {
  engine::Node* box = engine::Canvas::CreateRectNode(name, holder, {300, 200});
  auto* component = box->AddComponent<Synergy_HoverBox>();
  component->frameholder =
      engine::Canvas::CreateRectNode("Frame", box, {300, 200})->GetComponent<engine::RectTransform>();
  engine::Node* content = engine::Canvas::CreateRectNode("Content", box, {280, 180});
  component->contentHolder = content->GetComponent<engine::RectTransform>();
  component->headerMain = engine::Canvas::CreateRectNode("Header", content, {10, 30})->AddComponent<engine::Label>();
  component->descriptiveText =
      engine::Canvas::CreateRectNode("Description", content, {260, 60})->AddComponent<engine::Label>();
  component->synergyEffectText =
      engine::Canvas::CreateRectNode("Effect", content, {260, 60})->AddComponent<engine::Label>();
  return box;
}

// Gives the running hover-box manager the synergy templates; null without a UI manager.
inline HoverBoxManager* WithSynergyBoxes() {
  HoverBoxManager* boxes = GUIManager::HoverBox();
  if (!boxes) return nullptr;
  engine::Node* templates = engine::Node::Create("Synergy Box Templates");
  templates->SetActive(false);
  auto config = std::make_shared<HoverBoxConfig>();
  config->synergy = SynergyBoxTemplate("Synergy Box", templates);
  config->synergyPortrait = SynergyBoxTemplate("Synergy Box Portrait", templates);
  boxes->config = config;
  return boxes;
}

// The synergy box on show, or null when none shows.
inline Synergy_HoverBox* ShownSynergyBox(const HoverBoxManager& boxes) {
  auto* box = dynamic_cast<Synergy_HoverBox*>(boxes.CurrentHoverBox());
  return box && box->node()->activeInHierarchy() ? box : nullptr;
}

}  // namespace Skarnvald::testing
