#pragma once
// Chooses the quality tier at start-up (stored preference, else the memory rule on
// Android, else the platform default; clamped to the platform's range), sets the
// frame-rate target, and during battles adapts render scale and tier to the measured
// frame rate: every 5 s a slow average first lowers the render scale (three steps), then
// the tier; five checks at the target raise the render scale first, then the tier. The
// tier and the render-scale step are stored when the adaptation stops.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "app/device/quality_config.h"
#include "app/device/sub_quality_manager.h"
#include "app/media/audio_quality_manager.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/runtime_platform.h"
#include "engine/core/singleton.h"

namespace Skarnvald {

class RenderScaleQualityManager;
class RenderTextureQualityManager;

class QualityManager : public engine::Singleton<QualityManager> {
 public:
  using QualityTier = Skarnvald::QualityTier;
  using SubType = SubQualityManager::SubQualityManagerType;

  static constexpr int FPS_TARGET_TOLERANCE = 5;
  static constexpr int FPS_SAMPLES_CAPACITY = 300;
  static constexpr int CHECKS_AT_MAX_FPS_REQUIRED_FOR_QUALITY_INCREASE = 5;
  static constexpr float QUALITY_CHECK_COOLDOWN = 5.0f;
  static constexpr QualityTier MIN_QUALITY_TIER = QualityTier::LOWEST;
  static constexpr QualityTier MAX_QUALITY_TIER = QualityTier::ULTRA;
  static constexpr const char* PREFS_KEY = "CurrentQualityTier";

  // Raised after each tier change.
  static inline engine::Event<QualityTier> OnQualityTierChanged;

  // --- editor data
  QualityConfig defaultConfigPC, defaultConfigAndroid, defaultConfigIOS;
  std::vector<engine::Weak<SubQualityManager>> subQualityManagerRefs;
  // The device's memory in MB (DeviceInfo unless replaced: tests, other backends).
  std::function<int()> systemMemorySizeMB;
  // Whether the game has started (samples are taken only then); the start-up sequence
  // installs its own check, without one the game counts as started.
  std::function<bool()> appStarted;

  // --- state
  std::map<SubType, engine::Weak<SubQualityManager>> SubQualityManagers;
  QualityTier CurrentQualityTier = QualityTier::NORMAL;
  bool IsInitialized = false;
  bool isBeingDestroyed = false;
  engine::RuntimePlatform CurrentPlatform = engine::RuntimePlatform::LinuxPlayer;
  QualityConfig CurrentConfig;
  int AverageFPS = 0;
  int currentFrameTimeToFPS = 0;
  int indexSample = 0;
  int fpsSamplesCount = 0;
  std::vector<int> fpsSamples = std::vector<int>(FPS_SAMPLES_CAPACITY, 0);
  bool dynamicQualityManagementActive = false;
  bool qualityCheckIsReady = false;
  unsigned int averageAddedFps = 0;
  int checksAtMaxFps = 0;
  float qualityCheckTimer = 0;

  // Sub-managers of the live quality manager; null once it is being destroyed.
  static SubQualityManager* Lighting();
  static AudioQualityManager* Audio();
  static RenderTextureQualityManager* RenderTextures();
  static RenderScaleQualityManager* RenderScale();

  template <typename T>
  T* GetSubManager(SubType type) const {
    auto it = SubQualityManagers.find(type);
    return it == SubQualityManagers.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }

  // `cameraCheck` runs the camera manager's screen check at the end (when given).
  void Init(engine::RuntimePlatform platform, const std::function<void()>& cameraCheck = nullptr);
  QualityTier GetQualityTier(const QualityConfig& config) const;
  QualityTier GetDefaultQualityTier(const QualityConfig& config) const;
  static QualityTier DefaultQualityTierFor(engine::RuntimePlatform platform, int memoryMB, const QualityConfig& config);
  const QualityConfig& GetPlatformDefaultConfig(engine::RuntimePlatform platform) const;
  void InitQualitySettings(QualityTier tier);
  void ApplyQualityTier(QualityTier tier, bool applyExpensiveChanges);
  void InitPlatformSettings(const QualityConfig& config) { SetSettingTargetFrameRate(config.maxFramerate); }
  void SetSettingTargetFrameRate(int value);
  void ResetFrameSamples();
  void DecreaseQualityTier();
  void IncreaseQualityTier();
  void ChangeQualityTier(QualityTier tier);
  bool IsAtMinPlatformQualityTier(const QualityConfig& config) const {
    return CurrentQualityTier == config.minQualityTier;
  }
  bool IsAtMaxPlatformQualityTier(const QualityConfig& config) const {
    return CurrentQualityTier == config.maxQualityTier;
  }

  // Battle-engine handlers: scene ready / local battle begins, scene closing / local
  // battle ends.
  void SetDynamicQualityManagementActive();
  void SetDynamicQualityManagementActiveLocal() { SetDynamicQualityManagementActive(); }
  void SetDynamicQualityManagementInactive();

  // One frame of sampling and checking (Update calls it with the world's clocks).
  void Tick(float unscaledDeltaTime, float deltaTime);

 protected:
  void OnInstanceAwake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<SubQualityManager*> Subs() const;
  void RunCheck();
};

}  // namespace Skarnvald
