/*
 * Both steps of showing are bare timed waits, so the framework has to hold the dialog in each
 * phase for a while.
 */
#include "frontend/developer/test_modal.h"

#include "engine/content/component_registry.h"

namespace Skarnvald {

engine::Routine Test_Modal::OnBeforeShow() { co_await engine::Seconds(WAIT_SECONDS); }

engine::Routine Test_Modal::OnShow() { co_await engine::Seconds(WAIT_SECONDS); }

void Test_Modal::RegisterComponentType() { RegisterModalType<Test_Modal>("Test_Modal"); }

}  // namespace Skarnvald
