#pragma once
// The overlay above everything: the first error or exception the run logs opens an
// error dialog of its own (later ones do not), and, when the developer setting asks for
// it, a live line of quality statistics.
#include <functional>
#include <optional>
#include <string>

#include "app/pages/modal.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/log.h"

namespace engine {
class Canvas;
class Label;
}  // namespace engine

namespace Skarnvald {

class DebugGUIManager : public engine::Component {
 public:
  engine::Canvas* canvas = nullptr;
  engine::Weak<engine::Node> modalHolder;
  engine::Label* qualityManagementText = nullptr;

  bool ModalIsVisible() const { return modalIsVisible_; }
  Modal* CurrentModal() const { return currentModal_.Get(); }
  bool showQualityManagementStats() const { return showQualityManagementStats_; }
  bool IsListening() const { return logHandle_.active(); }

  void ShowErrorModal(const std::string& text);
  void Hide();
  void Instantiate(ModalType type, std::function<void(Modal*)> OnComplete);
  void ToggleCanvas(bool toggle);
  void ToggleQualityManagementStats(bool toggle);
  void ClearModalHolder();

  // The statistics line: tier, render scale, frame rate and the render-scale bounds;
  // none until the quality manager exists and is initialized.
  static std::optional<std::string> QualityStats();
  // Replaces QualityStats for this overlay (tests).
  std::function<std::optional<std::string>()> QualityStatsText;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLogMessage(engine::LogLevel level, const std::string& text);
  engine::Routine LoadModal(ModalType type, std::function<void(Modal*)> OnComplete);
  void StopListening();

  engine::InstanceHandle handleLoadModal;
  bool modalIsVisible_ = false;
  engine::Weak<Modal> currentModal_;
  bool showQualityManagementStats_ = false;
  engine::Subscription logHandle_;
};

}  // namespace Skarnvald
