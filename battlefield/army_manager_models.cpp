// ArmyManager's model instantiation: the catalogue (online/) loads the model by address,
// and the controller it hands back is a battlefield component, so these members are
// defined here, where the controllers are known.
#include <string>
#include <utility>

#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/util.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {

// Cancels a load the caller still waits for; a finished one keeps its object.
void ReleaseIfLoading(ArmyManager::InstanceHandle& handle) {
  // A default-constructed handle is not valid, so callers with nothing to cancel can pass one.
  if (handle.IsValid() && !handle.IsDone()) handle.Release();
}

// Starts the instantiation; `onLoaded` gets the new object, or null when the load failed.
void StartModelLoad(std::string_view address, engine::Node* parent, const ArmyManager::NewHandle& newHandle,
                    std::function<void(engine::Node*)> onLoaded) {
  engine::ContentStore* store = engine::ContentStore::Current();
  if (!store) {
    Util::LogError("No content store to instantiate '" + std::string(address) + "'.");
    // Reports at once, before this function returns, whereas a started load reports through the
    // handle's completion.
    onLoaded(nullptr);
    return;
  }
  ArmyManager::InstanceHandle handle = store->InstantiateAsync(address, parent, false);
  // The caller receives the handle before the completion is registered, so it can already have
  // stored it when onLoaded runs. It can pass that handle to a later call as the one to cancel.
  if (newHandle) newHandle(handle);
  handle.Completed([onLoaded = std::move(onLoaded)](const ArmyManager::InstanceHandle& done) {
    onLoaded(done.Succeeded() ? done.Result() : nullptr);
  });
}

}  // namespace

// Cancels the caller's earlier load, checks the address, then loads the model and hands over its
// controller. OnFail covers only an unknown address and runs before this returns; a load that
// fails later calls neither callback.
void ArmyManager::InstantiateUnitController(std::string_view address, engine::Node* parent,
                                            InstanceHandle handleToOverride, NewHandle newHandle,
                                            UnitCallback OnSuccess, FailCallback OnFail) {
  // Done before the address check, so the earlier load is dropped even when the new address turns
  // out to be unknown.
  ReleaseIfLoading(handleToOverride);
  if (!UnitAddressExists(address)) {
    if (OnFail) OnFail(std::string(address));
    return;
  }
  StartModelLoad(address, parent, newHandle, [OnSuccess = std::move(OnSuccess)](engine::Node* model) {
    if (!model) return;
    UnitController* controller = model->GetComponent<UnitController>();
    model->SetActive(true);
    // The controller is null when the model has no UnitController, so the callback must check it.
    if (OnSuccess) OnSuccess(controller);
  });
}

void ArmyManager::InstantiateUnitController(std::string_view address, engine::Node* parent, UnitCallback OnSuccess,
                                            FailCallback OnFail) {
  // The empty handle cancels nothing, and without a newHandle the caller gets no means to cancel
  // this load.
  InstantiateUnitController(address, parent, InstanceHandle(), nullptr, std::move(OnSuccess), std::move(OnFail));
}

void ArmyManager::InstantiateUnitController(Unit::UnitType type, engine::Node* parent, UnitCallback callback) {
  const std::string address = ContentAddressHelper::GetUnitAddressFromID(type);
  // The type is captured by value for the error text, which names both the unit and the address
  // that was not found.
  InstantiateUnitController(address, parent, std::move(callback), [type](const std::string& unknown) {
    Util::LogError("Unit " + std::string(Unit::GetTypeName(type)) + " address '" + unknown + "' not found.");
  });
}

// Works like the unit version, with one difference for callers: OnSuccess also runs with null when
// the load fails or the model has no CaptainController.
void ArmyManager::InstantiateCaptainController(std::string_view address, engine::Node* parent,
                                               InstanceHandle handleToOverride, NewHandle newHandle,
                                               CaptainCallback OnSuccess, FailCallback OnFail) {
  ReleaseIfLoading(handleToOverride);
  if (!CaptainAddressExists(address)) {
    if (OnFail) OnFail(std::string(address));
    return;
  }
  // The address is copied into key because the string_view may no longer be valid when the load
  // completes.
  StartModelLoad(address, parent, newHandle,
                 [this, key = std::string(address), OnSuccess = std::move(OnSuccess)](engine::Node* model) {
                   CaptainController* controller = model ? model->GetComponent<CaptainController>() : nullptr;
                   // The captain data is set before the model is activated, so anything that runs
                   // on activation already finds it.
                   if (controller) controller->Data = GetNewCaptainFromAddress(key);
                   if (model) model->SetActive(true);
                   if (OnSuccess) OnSuccess(controller);
                 });
}

void ArmyManager::InstantiateCaptainController(std::string_view address, engine::Node* parent,
                                               CaptainCallback OnSuccess, FailCallback OnFail) {
  InstantiateCaptainController(address, parent, InstanceHandle(), nullptr, std::move(OnSuccess), std::move(OnFail));
}

// The callback must accept null, which stands for a failed load; an unknown address is only logged
// and the callback is not called.
void ArmyManager::InstantiateCaptainController(Captain::CaptainType type, engine::Node* parent,
                                               CaptainCallback callback) {
  const std::string address = ContentAddressHelper::GetCaptainAddressFromID(type);
  InstantiateCaptainController(address, parent, std::move(callback), [type](const std::string& unknown) {
    Util::LogError("Captain " + std::string(Captain::GetTypeName(type)) + " address '" + unknown + "' not found.");
  });
}

}  // namespace Skarnvald
