// The capture rows filmed through the desktop window's 3D pass (Mesa llvmpipe on SDL's
// offscreen driver when there is no display): the shipped placeholder models at their
// interface scales stand on the holders, the camera draws into a window of the capture
// texture's shape, and each slot's share of that picture is checked as the slot shows it:
// the whole unit inside, roughly centred, and nothing but background along the edges
// (no cut top or feet, no neighbour's arm). Screenshots go to $TMPDIR/skv_capture_drawn/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/configs/model_scale_config.h"
#include "app/startup/app_components.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_components.h"
#include "battlefield/board_unit.h"
#include "engine/content/content_store.h"
#include "engine/content/content_template.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/testing/headless_harness.h"
#include "game/helpers/content_address_helper.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using CameraType = BattleRenderTextureCapturer::CameraType;
using Type = Unit::UnitType;

// A capture row as a layout has it: the texture's pixel size (the render target's), the
// slot picture's size and the layout's holder scale.
struct Row {
  const char* name;
  CameraType type;
  int textureWidth, textureHeight;
  float slotWidth, slotHeight;
  float holderScale;
  std::vector<Type> units;
};
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Tall, wide and sunk placeholders: the general's banner, the death warden's scythe, the
// wizard's staff, the guard's tower shield, the hooded assassin, the sunk shaman.
const std::vector<Type> kBench = {Type::FESTERKIN,    Type::AEGANT,    Type::GRUBBINS,
                                  Type::IXALOT_GUARD, Type::PALLADINE, Type::AVIZOR_SHAMAN};
const std::vector<Type> kShop = {Type::FESTERKIN, Type::IXALOT_GUARD, Type::AVIZOR_SHAMAN};

struct Rgb {
  int r = 0, g = 0, b = 0;
};
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
// No unit is this colour, lit or not.
constexpr Rgb kBackground{255, 0, 255};

class CaptureDrawnTest : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    RegisterAppComponentTypes();
    BattlefieldComponents::RegisterComponentTypes();
    const char* src = std::getenv("SKV_SOURCE_DIR");
    std::string error;
    ASSERT_TRUE(engine::ContentStore::Of(harness.world())
                    .AddCatalogue(std::filesystem::path(src ? src : ".") / "content/catalogue.json", &error))
        << error;
    pass =
        engine::testing::OpenOffscreenSceneWindow(window, harness.world(), GetParam().textureWidth,
                                                  GetParam().textureHeight, "skv_capture_drawn_cache", false, &error);
    if (!pass) GTEST_SKIP() << "no GL context: " << error;
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window, pass);
    engine::DeviceInfo::ResetForTests();
  }

  // The capturer with a row of the case's holders, its camera drawing into the window.
  void BuildRow() {
    const Row& row = GetParam();
    engine::Node* root = engine::Node::Create("Render Texture Capturer");
    root->SetActive(false);
    capturer = root->AddComponent<BattleRenderTextureCapturer>();
    engine::Node* capture = engine::Node::Create("Capture", root);
    std::vector<engine::Node*>& holders = row.type == CameraType::SHOP ? capturer->shopHolders : capturer->benchHolders;
    for (std::size_t i = 0; i < row.units.size(); ++i) holders.push_back(engine::Node::Create("Holder", capture));
    camera = engine::Node::Create("Camera", capture)->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->backgroundColor = {kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1};
    (row.type == CameraType::SHOP ? capturer->shopCamera : capturer->benchCamera) = camera;
    root->SetActive(true);
    const float k = row.holderScale;
    for (engine::Node* h : holders) h->SetLocalScale({k, k, k});
    capturer->Init(row.type, nullptr, row.slotWidth / row.slotHeight);
    // No texture here: the camera films the window, which has the texture's shape.
    camera->SetEnabled(true);
  }

  // The unit of `type` on the holder at `position`, with its shipped model and scales.
  void Place(Type type, int position) {
    engine::Node* node = engine::Node::Create("Board Unit");
    auto* unit = node->AddComponent<BoardUnit>();
    auto data = std::make_shared<Unit>();
    data->Type = type;
    data->ModelScaleUI = ModelScaleConfig::GetUnitModelUIScale(type);
    data->ModelHeightOffsetUI = ModelScaleConfig::GetUnitVerticalOffsetUI(type);
    unit->UpdateUnitData(data);
    capturer->PlaceUnit(unit, GetParam().type, position);
    placed.push_back(unit);
    std::string error;
    const std::string address = ContentAddressHelper::GetUnitAddressFromID(type);
    auto model = engine::ContentStore::Of(harness.world()).LoadTemplateNow(address, error);
    ASSERT_TRUE(model) << address << ": " << error;
    engine::Node* instance = model->Instantiate(node, &error);
    ASSERT_NE(instance, nullptr) << error;
    instance->SetActive(true);
    // As the board unit scales its model.
    const float s = data->ModelScaleUI;
    instance->SetLocalScale({s, s, s});
  }

  void Draw(const std::string& suffix = "") {
    harness.StepFrame();
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    const auto folder = std::filesystem::temp_directory_path() / "skv_capture_drawn";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window.WriteScreenshot(folder / (std::string(GetParam().name) + suffix + ".png")));
  }
  // A pixel from the bottom left, as texture coordinates count.
  Rgb At(int x, int y) const {
    const int w = window.drawableWidth(), h = window.drawableHeight();
    const std::size_t i = (std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  bool IsUnit(int x, int y) const { return Distance(At(x, y), kBackground) > 40; }

  // Every share of the row: its shape, background along its edges, its unit whole,
  // readable and centred.
  void CheckShares() {
    const Row& row = GetParam();
    const int w = window.drawableWidth(), h = window.drawableHeight();
    ASSERT_EQ(w, row.textureWidth);
    ASSERT_EQ(h, row.textureHeight);

    for (std::size_t i = 0; i < row.units.size(); ++i) {
      SCOPED_TRACE("slot " + std::to_string(i) + ", " + std::string(Unit::GetTypeName(row.units[i])));
      const engine::RawImage::UvRect uv = capturer->RegionOf(row.type, int(i));
      const int x0 = int(std::lround(uv.x * float(w))), x1 = int(std::lround((uv.x + uv.width) * float(w))) - 1;
      const int y0 = int(std::lround(uv.y * float(h))), y1 = int(std::lround((uv.y + uv.height) * float(h))) - 1;
      ASSERT_GE(x0, 0);
      ASSERT_LT(x1, w);
      ASSERT_GE(y0, 0);
      ASSERT_LT(y1, h);
      // The slot shows the share stretched to its picture: the share must have its shape.
      EXPECT_NEAR(float(x1 - x0 + 1) / float(y1 - y0 + 1), row.slotWidth / row.slotHeight, 0.05f);

      int edgeUnit = 0;
      for (int x = x0; x <= x1; ++x) edgeUnit += IsUnit(x, y0) + IsUnit(x, y0 + 1) + IsUnit(x, y1) + IsUnit(x, y1 - 1);
      for (int y = y0; y <= y1; ++y) edgeUnit += IsUnit(x0, y) + IsUnit(x0 + 1, y) + IsUnit(x1, y) + IsUnit(x1 - 1, y);
      EXPECT_EQ(edgeUnit, 0) << "the share's edges show only background";

      int minX = w, maxX = -1, minY = h, maxY = -1;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (IsUnit(x, y)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
          }
      ASSERT_GE(maxX, 0) << "the unit is in its share";
      const float shareW = float(x1 - x0 + 1), shareH = float(y1 - y0 + 1);
      // Big enough to read, standing whole with room above and below.
      EXPECT_GT(float(maxY - minY + 1) / shareH, 0.5f);
      EXPECT_GT(minY - y0, 1) << "the feet are inside";
      EXPECT_GT(y1 - maxY, 1) << "the top is inside";
      EXPECT_NEAR((float(minX + maxX) / 2 - float(x0)) / shareW, 0.5f, 0.15f) << "centred across";
      EXPECT_NEAR((float(minY + maxY) / 2 - float(y0)) / shareH, 0.5f, 0.2f) << "centred up and down";
    }
  }

  engine::HeadlessHarness harness;
  engine::DesktopWindow window;
  std::shared_ptr<engine::Scene3dRenderPass> pass;
  std::vector<std::uint8_t> pixels;
  BattleRenderTextureCapturer* capturer = nullptr;
  engine::Camera* camera = nullptr;
  std::vector<BoardUnit*> placed;
};

TEST_P(CaptureDrawnTest, EachSlotsShareHoldsItsWholeUnitCentredWithBackgroundAlongItsEdges) {
  const Row& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(BuildRow());
  for (std::size_t i = 0; i < row.units.size(); ++i) ASSERT_NO_FATAL_FAILURE(Place(row.units[i], int(i)));
  Draw();
  CheckShares();
}

// Units that fell in the last fight are hidden for the buy round and then stand on the
// bench (or are offered again): each is filmed standing, whole in its own share, not
// lying where its fall left it.
TEST_P(CaptureDrawnTest, AUnitThatFellInTheLastFightStandsWholeInItsShareWhenShownAgain) {
  const Row& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(BuildRow());
  for (std::size_t i = 0; i < row.units.size(); ++i) ASSERT_NO_FATAL_FAILURE(Place(row.units[i], int(i)));
  for (BoardUnit* unit : placed) {
    auto* animator = unit->node()->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("PlayDeath");
  }
  for (int i = 0; i < 120; ++i) harness.StepFrame();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    placed[i]->node()->SetActive(false);
    harness.StepFrame();
    capturer->PlaceUnit(placed[i], row.type, int(i));
  }
  Draw("_after_a_fall");
  CheckShares();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CaptureDrawnTest,
    ::testing::Values(Row{"bench_landscape", CameraType::BENCH, 1070, 174, 155, 132, 1.0f, kBench},
                      Row{"bench_portrait", CameraType::BENCH, 1050, 174, 152, 132,
                          BattleRenderTextureCapturer::PORTRAIT_HOLDER_SCALE_MULTIPLIER_BENCH, kBench},
                      Row{"shop_landscape", CameraType::SHOP, 980, 250, 289, 162, 1.0f, kShop},
                      Row{"shop_portrait", CameraType::SHOP, 1000, 270, 296, 182,
                          BattleRenderTextureCapturer::PORTRAIT_HOLDER_SCALE_MULTIPLIER_SHOP, kShop}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
