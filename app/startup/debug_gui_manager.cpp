/*
 * Shows the first logged error or exception in a modal on a debug canvas, and on the same canvas a
 * line of render quality figures. A log subscription made in Awake leads to OnLogMessage, which
 * drops it and asks for the error modal; that is loaded by a routine and filled in once it is
 * there. The canvas serves both uses, so ToggleCanvas keeps it on while the statistics are wanted.
 * Update refreshes the statistics text.
 */
#include "app/startup/debug_gui_manager.h"

#include <cctype>
#include <sstream>

#include "app/device/quality_manager.h"
#include "app/device/render_scale_quality_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/i_error_message_modal.h"
#include "app/pages/modal_manager.h"
#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/media/renderer_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void DebugGUIManager::Awake() {
  ToggleCanvas(false);
  engine::Weak<DebugGUIManager> self(this);
  // The listener holds a weak reference, so a message arriving after this component is gone is
  // ignored.
  logHandle_ = engine::Log::OnMessage().Add([self](engine::LogLevel level, const std::string& text) {
    if (DebugGUIManager* d = self.Get()) d->OnLogMessage(level, text);
  });
}

// Runs after Awake has hidden the canvas, and turns it on again when the game manager asks for the
// quality figures.
void DebugGUIManager::Start() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->debugEnableDynamicQualityManagement) {
    showQualityManagementStats_ = true;
    ToggleCanvas(true);
  }
}

// Ends the subscription and gives back the loaded modal, neither of which should outlive the
// component.
void DebugGUIManager::OnDestroy() {
  StopListening();
  handleLoadModal.Release();
}

void DebugGUIManager::StopListening() { logHandle_.Reset(); }

void DebugGUIManager::OnLogMessage(engine::LogLevel level, const std::string& text) {
  if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return;
  // Only the first error or exception of the run is shown.
  StopListening();
  std::string kind = engine::LogLevelName(level);
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The sink has redacted the line already; redacting again keeps a token that became a
  // secret only now out of the dialog (and of the report it sends).
  const std::string stackTrace;
  ShowErrorModal("<color=red>" + kind + "<color=white>\n" + engine::Log::Redact(text) + "\n" + stackTrace);
}

void DebugGUIManager::ShowErrorModal(const std::string& text) {
  if (modalIsVisible_) return;
  engine::Weak<DebugGUIManager> self(this);
  // The work continues only once the modal has loaded. If loading fails the callback is not run,
  // so modalIsVisible_ stays false and the canvas is left as it was.
  Instantiate(ModalType::ERROR, [self, text](Modal* modal) {
    DebugGUIManager* d = self.Get();
    if (!d) return;
    // A modal without the error interface is still shown, only without the text.
    if (auto* error = dynamic_cast<IErrorMessageModal*>(modal)) error->Setup(text);
    d->modalIsVisible_ = true;
    d->ToggleCanvas(true);
  });
}

void DebugGUIManager::Instantiate(ModalType type, std::function<void(Modal*)> OnComplete) {
  // Without an active node the request is dropped without a message, and OnComplete is not called.
  if (!node() || !node()->activeInHierarchy()) return;
  StartRoutine(LoadModal(type, std::move(OnComplete)));
}

engine::Routine DebugGUIManager::LoadModal(ModalType type, std::function<void(Modal*)> OnComplete) {
  ModalManager* host = GUIManager::Modal();
  // The address comes from the modal manager's config; when either is missing it stays empty.
  const std::string address = host && host->modalConfig ? host->modalConfig->GetModalAddress(type) : std::string();
  // Releases the previous modal first, since the holder keeps one handle and the assignment below
  // would overwrite it.
  ClearModalHolder();
  handleLoadModal = engine::ContentStore::Of(*node()->world()).InstantiateAsync(address, modalHolder.Get());
  // The routine waits on its own copy, because the member can be released or replaced by another
  // request in the meantime.
  engine::InstanceHandle handle = handleLoadModal;
  co_await handle;
  Modal* modal = Modal::FromLoadedInstance(handle, type);
  if (!modal) {
    // A load that gave no modal of this type is released again, so no unused instance stays in the
    // holder.
    ClearModalHolder();
    co_return;
  }
  currentModal_ = modal;
  if (OnComplete) OnComplete(modal);
}

// Clearing modalIsVisible_ lets ShowErrorModal open a modal again. The canvas still stays on if
// the statistics are being shown.
void DebugGUIManager::Hide() {
  ClearModalHolder();
  modalIsVisible_ = false;
  ToggleCanvas(false);
}

// Turning on always works, but turning off is ignored while the statistics are wanted, so closing
// the modal does not take them away.
void DebugGUIManager::ToggleCanvas(bool toggle) {
  if (!canvas) return;
  if (toggle)
    canvas->SetEnabled(true);
  else if (!showQualityManagementStats_)
    canvas->SetEnabled(false);
}

void DebugGUIManager::ToggleQualityManagementStats(bool toggle) {
  // The flag has to change first, as ToggleCanvas(false) would otherwise still see the statistics
  // as wanted and leave the canvas on.
  showQualityManagementStats_ = toggle;
  ToggleCanvas(toggle);
}

void DebugGUIManager::ClearModalHolder() {
  if (handleLoadModal.IsValid()) handleLoadModal.Release();
  currentModal_.Reset();
}

namespace {

// Stream output drops trailing zeros, so 1.0 reads "1" and 0.75 reads "0.75", where std::to_string
// would give six decimals.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

std::optional<std::string> DebugGUIManager::QualityStats() {
  QualityManager* quality = QualityManager::Instance();
  // No value means there is nothing to report yet, and Update then leaves the label's present text
  // alone.
  if (!quality || !quality->IsInitialized) return std::nullopt;
  static constexpr const char* kTierNames[] = {"LOWEST", "LOW", "NORMAL", "HIGH", "ULTRA"};
  const int tier = static_cast<int>(quality->CurrentQualityTier);
  // The range check guards the name table: tier 2 gives "NORMAL", while -1 or 5 gives "NONE".
  const char* tierName = tier >= 0 && tier < 5 ? kTierNames[tier] : "NONE";
  engine::RendererSettings* renderer = engine::RendererSettings::Current();
  RenderScaleQualityManager* scale = QualityManager::RenderScale();
  // Without renderer settings or a render scale manager the scales read as 1, so the line keeps
  // its layout.
  return std::string(" Quality tier: ") + tierName +
         " | RenderScale: " + Number(renderer ? renderer->renderScale() : 1.0) +
         " | FPS: " + std::to_string(quality->AverageFPS) +
         "\n MinMaxScale: " + Number(scale ? scale->MinRenderScale : 1.0) + ", " +
         Number(scale ? scale->MaxRenderScale : 1.0);
}

void DebugGUIManager::Update() {
  if (!showQualityManagementStats_ || !qualityManagementText) return;
  // A QualityStatsText function, when set, takes the place of the built-in figures and may also
  // return nothing.
  auto text = QualityStatsText ? QualityStatsText() : QualityStats();
  if (text) qualityManagementText->SetText(*text);
}

void DebugGUIManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<DebugGUIManager>("DebugGUIManager")
      .Field("canvas", &DebugGUIManager::canvas)
      .Field("modalHolder", &DebugGUIManager::modalHolder)
      .Field("qualityManagementText", &DebugGUIManager::qualityManagementText);
}

}  // namespace Skarnvald
