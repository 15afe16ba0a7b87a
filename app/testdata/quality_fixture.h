/*
 * Builds a quality manager that depends on nothing from the machine or from earlier tests. SetUp
 * resets the static device state and gives the preferences a new directory; Make then assembles
 * and initialises the manager, filling the pointers below. A derived test calls Make itself,
 * because the configuration differs per test, and the pointers stay null until then.
 */
#pragma once
// A world with a quality manager, its four sub-managers and a preferences file of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/device/quality_manager.h"
#include "app/device/render_scale_quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "app/media/audio_quality_manager.h"
#include "app/startup/display_metrics_android.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/media/renderer_settings.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald::testing {

class QualityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() / ("skv_quality_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Prefs::SetDefaultPath(dir_ / "prefs.json");
    engine::DeviceInfo::ResetForTests();
    DisplayMetricsAndroid::ResetForTests();
  }
  // Static device state is reset here as well as in SetUp, so values faked by this test do not
  // reach tests outside this fixture.
  void TearDown() override {
    DisplayMetricsAndroid::ResetForTests();
    engine::DeviceInfo::ResetForTests();
    std::filesystem::remove_all(dir_);
  }

  // Creates the manager with `config` for every platform and runs Init.
  QualityManager* Make(const QualityConfig& config,
                       engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer, int memoryMB = 0) {
    engine::Node* node = engine::Node::Create("Quality Manager");
    q = node->AddComponent<QualityManager>();
    // The same config on the three platforms means the platform argument does not change which
    // settings are used.
    q->defaultConfigPC = q->defaultConfigAndroid = q->defaultConfigIOS = config;
    // Replaces the memory query, so results do not vary with the machine running the test.
    q->systemMemorySizeMB = [memoryMB] { return memoryMB; };
    audio = engine::Node::Create("Audio", node)->AddComponent<AudioQualityManager>();
    lighting = engine::Node::Create("Lighting", node)->AddComponent<LightingQualityManager>();
    scale = engine::Node::Create("RenderScale", node)->AddComponent<RenderScaleQualityManager>();
    textures = engine::Node::Create("RenderTextures", node)->AddComponent<RenderTextureQualityManager>();
    // The list must be complete before Init runs, with the four components already created on
    // child nodes.
    q->subQualityManagerRefs = {audio, lighting, scale, textures};
    q->Init(platform);
    return q;
  }

  engine::RendererSettings& renderer() { return engine::RendererSettings::Of(h.world()); }

  // Steps until a check is due, then the frame that runs it.
  void RunCheck() {
    // A failed assertion here leaves this helper, not the calling test, which carries on.
    ASSERT_TRUE(h.StepUntil([&] { return q->qualityCheckIsReady; }, 10000));
    h.StepFrame();
  }

  std::filesystem::path dir_;
  engine::HeadlessHarness h;
  QualityManager* q = nullptr;
  AudioQualityManager* audio = nullptr;
  LightingQualityManager* lighting = nullptr;
  RenderScaleQualityManager* scale = nullptr;
  RenderTextureQualityManager* textures = nullptr;
};

}  // namespace Skarnvald::testing
