/*
 * Runs the entry page of the help section, whose four tiles lead to the sub-pages. Before each
 * show it wires the tiles and the back button, starts the shine effect and, in landscape, requests
 * a statue model. The model arrives through a callback, which turns it, puts it on the right layer
 * and connects the camera to the on-page image through a shared render texture. Callbacks that may
 * run late hold weak references and check them again before use.
 */
#include "frontend/help/how_to_page.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "battlefield/unit_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/raw_image.h"
#include "frontend/shine_sweep.h"
#include "game/helpers/util.h"
#include "online/army_manager.h"

namespace Skarnvald {

engine::Routine HowTo_Page::OnBeforeShow() {
  WireTile(rulesButton, rulesTile, PageState::HOW_TO_RULES);
  WireTile(unitsButton, unitsTile, PageState::HOW_TO_UNITS);
  WireTile(synergiesButton, synergiesTile, PageState::HOW_TO_SYNERGIES);
  WireTile(terminologyButton, terminologyTile, PageState::HOW_TO_TERMINOLOGY);
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  if (ContentFormatIsLandscape()) LoadStatue();
  // The sweep component is added on the first show and reused afterwards, so repeated shows do not
  // pile up several of them on the node.
  if (!shine_.Get()) shine_ = node()->AddComponent<ShineSweep>();
  shine_.Get()->Begin(statueShine, ShineStartX(), ShineEndX());
  co_return;
}

void HowTo_Page::WireTile(const engine::Weak<ButtonClickBehaviour>& button, const engine::Weak<engine::Node>& tile,
                          PageState target) {
  ButtonClickBehaviour* b = button.Get();
  if (!b) return;
  // The tile is captured as a weak reference and resolved at the click, since it may be gone by
  // then.
  b->OnButtonClick = [tile, target] {
    engine::Node* t = tile.Get();
    auto show = [target] {
      if (PageManager* pages = GUIManager::Page()) pages->Show(target, true);
    };
    // A missing tile costs only the animation; the page still opens.
    if (!t) return show();
    const float s = TILE_PRESS_SCALE;
    // The tile scales to TILE_PRESS_SCALE in 0.1 seconds, and only then is the page requested. The
    // 0.05 second return to full size starts at the same moment as that request and does not delay
    // it.
    engine::Tweens::Scale(t, {s, s, s}, 0.1f).SetEase(engine::Ease::OutCubic).OnComplete([tile, show] {
      if (engine::Node* n = tile.Get()) engine::Tweens::Scale(n, {1, 1, 1}, 0.05f);
      show();
    });
  };
}

void HowTo_Page::LoadStatue() {
  engine::Node* holder = holder3D.Get();
  engine::Node* spawn = modelSpawnPoint.Get();
  ArmyManager* army = ArmyManager::Instance();
  // The holder is switched on even when the spawn point or the army manager is missing and no
  // model will follow.
  if (holder) holder->SetActive(true);
  if (!spawn || !army) return;
  engine::Weak<HowTo_Page> self(this);
  army->InstantiateUnitController(STATUE_ADDRESS, spawn, [self](UnitController* unit) {
    HowTo_Page* page = self.Get();
    // The page may have been destroyed while the model was loading, and the unit may be null; in
    // both cases the remaining setup is skipped.
    if (!page || !unit) return;
    if (engine::Node* point = page->modelSpawnPoint.Get()) {
      // The orientation is read when the model arrives and sets the turn about the vertical axis:
      // 185 degrees in landscape, 180 otherwise.
      point->SetLocalEulerAngles({0, page->ContentFormatIsLandscape() ? 185.0f : 180.0f, 0});
      // Models come on the default layer; the statue's camera films only its spawn point's.
      Util::ChangeLayersRecursively(unit->node(), point->layer());
    }
    engine::RawImage* raw = page->rawImageRenderTexture.Get();
    engine::Camera* camera = page->cameraCharacterModel.Get();
    // The camera draws into this texture and the image displays it, so both must receive the same
    // object. The page holds a reference too, in characterRenderTexture.
    page->characterRenderTexture =
        std::make_shared<engine::RenderTexture>(STATUE_TEXTURE_SIZE, STATUE_TEXTURE_SIZE, 16);
    if (raw) {
      raw->SetEnabled(true);
      raw->SetTexture(page->characterRenderTexture);
    }
    if (camera) {
      camera->SetEnabled(true);
      camera->SetTargetTexture(page->characterRenderTexture);
    }
    page->currentUnit = unit;
  });
}

engine::TweenId HowTo_Page::tweenId() const {
  const ShineSweep* sweep = shine_.Get();
  // Returns 0 while no sweep has been created, that is, before the first show.
  return sweep ? sweep->PendingCall() : 0;
}

void HowTo_Page::RegisterComponentType() {
  RegisterPageType<HowTo_Page>("HowTo_Page");
  // Extends the entry just registered under the same name, so the page registration has to come
  // first.
  engine::ComponentRegistry::Instance()
      .Extend<HowTo_Page>("HowTo_Page", "HowTo_Page")
      .Field("rulesButton", &HowTo_Page::rulesButton)
      .Field("unitsButton", &HowTo_Page::unitsButton)
      .Field("synergiesButton", &HowTo_Page::synergiesButton)
      .Field("terminologyButton", &HowTo_Page::terminologyButton)
      .Field("rulesTile", &HowTo_Page::rulesTile)
      .Field("unitsTile", &HowTo_Page::unitsTile)
      .Field("synergiesTile", &HowTo_Page::synergiesTile)
      .Field("terminologyTile", &HowTo_Page::terminologyTile)
      .Field("backButton", &HowTo_Page::backButton)
      .Field("statueShine", &HowTo_Page::statueShine)
      .Field("holder3D", &HowTo_Page::holder3D)
      .Field("rawImageRenderTexture", &HowTo_Page::rawImageRenderTexture)
      .Field("cameraCharacterModel", &HowTo_Page::cameraCharacterModel)
      .Field("modelSpawnPoint", &HowTo_Page::modelSpawnPoint);
}

}  // namespace Skarnvald
