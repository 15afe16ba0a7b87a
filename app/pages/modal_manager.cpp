/*
 * Runs a dialog from request to removal: Instantiate loads it, the opener sets it up and calls
 * Show, ShowModal and ShowModalSecondPart fade it in, and HideLogic or HideInstantly takes it
 * away. Each of these steps may wait for frames, so they carry the serial of their showing and
 * stop once serial_ has moved on. isAnimating covers the whole fade in or out, and during it
 * further Show and Hide calls are dropped.
 */
#include "app/pages/modal_manager.h"

#include "app/pages/back_logic.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace Skarnvald {

void ModalManager::Awake() {
  ToggleCanvas(false);
  if (modelCloseCollider) {
    // The button keeps this handler, so it holds the manager weakly and does nothing once the
    // manager is gone.
    engine::Weak<ModalManager> self(this);
    modelCloseCollider->onClick = [self] {
      if (ModalManager* mm = self.Get()) mm->OnBackgroundClick();
    };
  }
}

void ModalManager::OnDestroy() { handleLoadModal.Release(); }

void ModalManager::OnBackgroundClick() {
  Modal* modal = CurrentModal();
  if (modal && modal->closeOnBackgroundClick && !blockHide_) HideLogic();
}

void ModalManager::ToggleCanvas(bool toggle) {
  if (modalCanvas) modalCanvas->SetEnabled(toggle);
}

void ModalManager::Instantiate(ModalType type, std::function<void(Modal*)> OnComplete) {
  // On an inactive node the request is dropped without a log line, and OnComplete doesn't run.
  if (!node() || !node()->activeInHierarchy()) return;
  if (CurrentModal() || isAnimating || handleLoadModal.IsValid()) HideInstantly();
  // Only the latest request loads; an earlier load still running is dropped.
  if (loadRoutine_.IsRunning()) StopRoutine(loadRoutine_);
  const std::uint64_t serial = ++serial_;
  loadRoutine_ = StartRoutine(LoadModal(serial, type, std::move(OnComplete)));
}

engine::Routine ModalManager::LoadModal(std::uint64_t serial, ModalType type, std::function<void(Modal*)> OnComplete) {
  if (CurrentModal()) HideInstantly();
  ClearAndReset();
  // With serial 5, ClearAndReset moves serial_ to 6; without setting it back to 5 this load would
  // take itself for an outdated one after the wait.
  serial_ = serial;  // the reset above belongs to this load

  const std::string address = modalConfig ? modalConfig->GetModalAddress(type) : std::string();
  engine::ContentStore& store = engine::ContentStore::Of(*node()->world());
  handleLoadModal = store.InstantiateAsync(address, modalHolder.Get());
  // Waits on a copy, as a newer request may release and refill the member in the meantime.
  engine::InstanceHandle handle = handleLoadModal;
  co_await handle;
  // An outdated load ends before it can touch currentModal_ or call its opener.
  if (serial != serial_) co_return;

  Modal* modal = Modal::FromLoadedInstance(handle, type);
  if (!modal) {
    ClearModalHolder();
    co_return;
  }
  currentModal_ = modal;
  if (OnComplete) OnComplete(modal);
}

void ModalManager::SetModalAndShow(ModalType type) {
  Instantiate(type, [](Modal* modal) { modal->Show(); });
}

void ModalManager::Show() {
  if (!CurrentModal() || isAnimating) return;
  StartRoutine(ShowModal(serial_));
}

engine::Routine ModalManager::ShowModal(std::uint64_t serial) {
  Modal* modal = CurrentModal();
  // Of two routines started by two quick Show calls, the later one finds isAnimating set and ends,
  // so sound and events come once.
  if (!modal || isAnimating) co_return;
  isAnimating = true;
  modalIsVisible_ = true;
  // Made transparent before the canvas is switched on, or the dialog would flash up at its old
  // alpha.
  if (modalCanvasGroup) modalCanvasGroup->SetAlpha(0);
  ToggleCanvas(true);
  modal->OpenModalSound();
  OnBeforeShow.Invoke();
  // A handler may have replaced or removed the dialog, so serial and dialog are tested again after
  // each call out.
  if (serial != serial_ || !CurrentModal()) co_return;

  co_await CurrentModal()->RunOnBeforeShow();
  if (serial != serial_ || !CurrentModal()) co_return;

  engine::Weak<ModalManager> self(this);
  auto secondPart = [self, serial] {
    if (ModalManager* mm = self.Get(); mm && mm->serial_ == serial) mm->StartRoutine(mm->ShowModalSecondPart(serial));
  };
  if (modalCanvasGroup)
    tweenID = engine::Tweens::Alpha(modalCanvasGroup, 1, FADE_IN_TIME).OnComplete(secondPart).id();
  else
    secondPart();
  co_await engine::NextFrame();
}

engine::Routine ModalManager::ShowModalSecondPart(std::uint64_t serial) {
  tweenID = 0;
  OnShow.Invoke();
  if (serial != serial_ || !CurrentModal()) co_return;
  co_await CurrentModal()->RunOnShow();
  // When the serial has moved on, isAnimating belongs to a newer showing and must not be cleared
  // here.
  if (serial != serial_) co_return;
  isAnimating = false;
}

void ModalManager::Hide(bool ignoreBlock) {
  if (blockHide_ && !ignoreBlock) return;
  HideLogic();
}

void ModalManager::HideLogic() {
  Modal* modal = CurrentModal();
  if (!modal || isAnimating) return;
  isAnimating = true;
  modal->CloseModalSound();
  OnBeforeHide.Invoke();
  const std::uint64_t serial = serial_;
  engine::Weak<ModalManager> self(this);
  // The value goes to the OnHideFade listeners only. OutQuad drops fast at first: halfway through
  // the 0.05 seconds it is already at 1 - 0.75 = 0.25.
  tweenID = engine::Tweens::Value(this, 1, 0, FADE_OUT_TIME)
                .SetEase(engine::Ease::OutQuad)
                .OnUpdate([self](float v) {
                  if (ModalManager* mm = self.Get()) mm->OnHideFade.Invoke(v);
                })
                .OnComplete([self, serial] {
                  ModalManager* mm = self.Get();
                  if (!mm || mm->serial_ != serial) return;
                  mm->tweenID = 0;
                  mm->OnHide.Invoke();
                  if (Modal* m = mm->CurrentModal()) m->RunOnHide();
                  mm->ClearAndReset();
                  mm->isAnimating = false;
                })
                .id();
  // Runs as the fade starts, not when it ends; HideInstantly has no such call.
  BackLogic::ClearStack(BackLogic::InterceptType::MODAL);
}

void ModalManager::HideInstantly() {
  if (isAnimating) {
    engine::Tweens::Cancel(tweenID);
    tweenID = 0;
    isAnimating = false;
  }
  ++serial_;  // steps of the showing being removed stop here
  if (Modal* modal = CurrentModal()) {
    OnBeforeHide.Invoke();
    if (modalCanvasGroup) modalCanvasGroup->SetAlpha(0);
    OnHideFade.Invoke(0.0f);
    OnHide.Invoke();
    // The handlers above may have changed the current dialog, so the hook runs only if it is still
    // the same one.
    if (Modal* m = CurrentModal(); m == modal) m->RunOnHide();
    ClearAndReset();
  } else if (handleLoadModal.IsValid()) {
    // A dialog still loading was never shown, so no hide events are sent; only its load is
    // released.
    ClearAndReset();
  }
}

// Sends no events and leaves isAnimating and tweenID alone; callers that stop a running fade reset
// those themselves. The final step of serial_ ends whatever still waits for the old showing.
void ModalManager::ClearAndReset() {
  blockHide_ = false;
  modalIsVisible_ = false;
  OnBeforeShow.Clear();
  OnShow.Clear();
  OnBeforeHide.Clear();
  OnHide.Clear();
  OnHideFade.Clear();
  currentModal_.Reset();
  ToggleCanvas(false);
  ClearModalHolder();
  ++serial_;
}

void ModalManager::ClearModalHolder() {
  if (handleLoadModal.IsValid()) handleLoadModal.Release();
  currentModal_.Reset();
}

void ModalManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<ModalManager>("ModalManager")
      .Field("modalCanvas", &ModalManager::modalCanvas)
      .Field("modalHolder", &ModalManager::modalHolder)
      .Field("modalConfig", &ModalManager::modalConfig)
      .Field("modalCanvasGroup", &ModalManager::modalCanvasGroup)
      .Field("modelCloseCollider", &ModalManager::modelCloseCollider);
}

}  // namespace Skarnvald
