#pragma once
// The bench strip of the battle page: six slots (index = bench position) following the
// server's bench data, each with its platform highlight, and the operations the
// placement input uses to move units between bench and board. Shown by Init and from
// then on; from the match's end for the player it is invisible and takes no input.
// Positions outside 0-5 are ignored everywhere. Main loop only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/device/render_texture_quality_manager.h"
#include "battle_ui/battle_ui_module.h"
#include "battle_ui/placement/i_placement_bench.h"
#include "battle_ui/shop/slot_entries.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "engine/core/object.h"
#include "engine/media/render_texture.h"
#include "engine/ui/raw_image.h"
#include "game/model/bench_data.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace Skarnvald {

class BattleUI_BenchUnitHolder;
class BattleUI_Page;
class BoardUnit;

class BattleUI_Bench : public engine::Cloneable<BattleUI_Bench, BattleUIModule>, public IPlacementBench {
 public:
  using BenchData = Skarnvald::BenchData;
  static constexpr int BENCH_SIZE = 6;

  // Settings of the template.
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::RawImage> renderTarget;
  std::vector<engine::Weak<BattleUI_BenchUnitHolder>> unitHolders;  // index = bench position
  std::vector<engine::Weak<engine::CanvasGroup>> platformHolder;    // one per slot

  BattleUI_Page* ParentPage() const;

  void Init(BattleUI_Page* parentPage);
  void UpdateBench(const BenchData& data);
  BoardUnit* GetBoardUnitOnPosition(int pos) const;
  BattleUI_BenchUnitHolder* Slot(int pos) const;
  void MoveBenchPosition(BoardUnit* unit, int toPos);

  // --- what the placement input asks of the bench
  BoardUnit* GetBoardUnitOnPosition(int pos) override { return std::as_const(*this).GetBoardUnitOnPosition(pos); }
  int SlotAt(engine::Vector2 screenPoint) const override;
  void RemoveBoardUnitFromBenchPosition(int pos) override;
  void ClearRenderTexture(int pos) override { RemoveBoardUnitFromBenchPosition(pos); }
  void PlaceBoardUnitOnBenchPosition(BoardUnit* boardUnit, int pos) override;
  void SwapBenchUnits(BoardUnit* unitA, BoardUnit* unitB) override;
  void CancelUnitPlacement(BoardUnit* unit) override;
  void SetupUnitHolder(BoardUnit* unit) override;
  // Lights the platform of the selected bench unit, or of the slot under a drag.
  void VisualsController(BattlePlacementController* controller, BoardPlacerHighlighter::VisualStyle style) override;
  BattleUI_BenchUnitHolder* GetUnitHolder(const std::string& boardUnitID) const;
  // The platform highlight of slot `pos`: lit (fading in over `seconds`) or dark at once.
  void SetPlatformLit(int pos, bool lit, float seconds);
  // Sells the unit of slot `pos` through the battle engine.
  void SellUnit(int pos);

  // Where the bench capture camera's picture of slot `slot` goes (null: the placeholder).
  void SetSlotCapture(int slot, engine::RenderTexturePtr texture, engine::RawImage::UvRect region = {});
  // The battlefield's capture cameras, bound by Init (null without a battlefield).
  BattleRenderTextureCapturer* Capturer() const { return rtCapturer_.Get(); }

  void OnUIStateChanged(UIState state) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlaceOnBenchPosition(const SlotEntry& entry, int pos);
  // Films the bench holders into one texture and gives every slot its share of it.
  void SetupRenderTexture();
  void ReleaseRenderTexture();
  engine::Weak<BattleUI_Page> parentPage_;
  engine::Weak<BattleRenderTextureCapturer> rtCapturer_;
  RenderTextureQualityManager::RequestPtr rtRequestInfo_;
};

}  // namespace Skarnvald
