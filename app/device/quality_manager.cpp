/*
 * Picks a quality tier from the stored preference, the device memory or the platform default, then
 * moves it by the measured frame rate. Init has to run first: it maps the sub-managers by type,
 * copies the platform's config and pushes the tier to the renderer and the sub-managers. While
 * adaptation is on, Tick averages the frame rate and RunCheck turns the average into a change of
 * render scale or tier. A tier change reaches the renderer first, then the sub-managers, then the
 * event's listeners. Switching adaptation off stores the tier.
 */
#include "app/device/quality_manager.h"

#include <algorithm>
#include <cmath>

#include "app/device/render_scale_quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "engine/core/device_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs.h"
#include "engine/media/renderer_settings.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {
// Can be null, so callers test it before use.
engine::RendererSettings* Renderer() { return engine::RendererSettings::Current(); }
}  // namespace

void QualityManager::OnInstanceAwake() { Util::LogWithColor(Util::DebugColor::GREEN, "QualityManager.Instance ready"); }

void QualityManager::OnDestroy() { isBeingDestroyed = true; }

// Gives null when there is no manager, when it is going away, or when no live sub-manager of that
// type and class is registered, so callers must test the result.
template <typename T>
static T* LiveSub(SubQualityManager::SubQualityManagerType type) {
  QualityManager* q = QualityManager::Instance();
  if (!q || q->isBeingDestroyed || q->IsDestroying()) return nullptr;
  return q->GetSubManager<T>(type);
}

SubQualityManager* QualityManager::Lighting() { return LiveSub<SubQualityManager>(SubType::LIGHTING); }
AudioQualityManager* QualityManager::Audio() { return LiveSub<AudioQualityManager>(SubType::AUDIO); }
RenderTextureQualityManager* QualityManager::RenderTextures() {
  return LiveSub<RenderTextureQualityManager>(SubType::RENDER_TEXTURE);
}
RenderScaleQualityManager* QualityManager::RenderScale() {
  return LiveSub<RenderScaleQualityManager>(SubType::RENDER_SCALE);
}

// Skips dead references and duplicates: a second sub-manager of one type is in the editor array,
// but the map entry points to the first.
std::vector<SubQualityManager*> QualityManager::Subs() const {
  // In the order of the editor array, which is the order they were added to the map.
  std::vector<SubQualityManager*> out;
  for (const auto& ref : subQualityManagerRefs) {
    SubQualityManager* s = ref.Get();
    if (!s) continue;
    auto it = SubQualityManagers.find(s->type);
    if (it != SubQualityManagers.end() && it->second.Get() == s) out.push_back(s);
  }
  return out;
}

// Can run again, since the map is rebuilt from scratch. The order matters: GetQualityTier reads
// CurrentPlatform, and the render-scale and render-texture managers read CurrentConfig in their
// own Init.
void QualityManager::Init(engine::RuntimePlatform platform, const std::function<void()>& cameraCheck) {
  SubQualityManagers.clear();
  for (const auto& ref : subQualityManagerRefs) {
    SubQualityManager* s = ref.Get();
    if (!s) continue;
    if (!SubQualityManagers.emplace(s->type, ref).second)
      engine::Log::Error("QualityManager: more than one sub-manager of type " +
                         std::to_string(static_cast<int>(s->type)) + "; the first one is used");
  }
  CurrentPlatform = platform;
  CurrentConfig = GetPlatformDefaultConfig(platform);
  CurrentQualityTier = GetQualityTier(CurrentConfig);
  SetSettingTargetFrameRate(CurrentConfig.maxFramerate);
  // Tier values 0 to 4 are used directly as level indexes, so the renderer must have five levels
  // before the tier is applied.
  if (auto* r = Renderer(); r && r->qualityLevelNames().size() != 5)
    r->SetQualityLevelNames({"Lowest", "Low", "Normal", "High", "Ultra"});
  InitQualitySettings(CurrentQualityTier);
  ResetFrameSamples();
  IsInitialized = true;
  if (cameraCheck) cameraCheck();
}

// Each limit belongs to the tier above it: 3071 MB gives LOWEST, 3072 MB gives LOW. The result
// ignores the config's range; GetQualityTier clamps it.
QualityManager::QualityTier QualityManager::DefaultQualityTierFor(engine::RuntimePlatform platform, int memoryMB,
                                                                  const QualityConfig& config) {
  if (platform != engine::RuntimePlatform::Android || memoryMB <= 0) return config.defaultQualityTier;
  if (memoryMB < 3072) return QualityTier::LOWEST;
  if (memoryMB < 4096) return QualityTier::LOW;
  if (memoryMB < 5120) return QualityTier::NORMAL;
  return QualityTier::HIGH;
}

QualityManager::QualityTier QualityManager::GetDefaultQualityTier(const QualityConfig& config) const {
  int memory = systemMemorySizeMB ? systemMemorySizeMB() : engine::DeviceInfo::SystemMemorySizeMB();
  return DefaultQualityTierFor(CurrentPlatform, memory, config);
}

// The stored tier wins over the default, and either is clamped: a stored 4 with a maximum of HIGH
// gives 3. The preference itself is not rewritten here.
QualityManager::QualityTier QualityManager::GetQualityTier(const QualityConfig& config) const {
  int def = static_cast<int>(GetDefaultQualityTier(config));
  int tier = engine::Prefs::Default().GetInt(PREFS_KEY, def);
  tier = std::max(tier, static_cast<int>(config.minQualityTier));
  tier = std::min(tier, static_cast<int>(config.maxQualityTier));
  return static_cast<QualityTier>(tier);
}

const QualityConfig& QualityManager::GetPlatformDefaultConfig(engine::RuntimePlatform platform) const {
  if (platform == engine::RuntimePlatform::IPhonePlayer) return defaultConfigIOS;
  if (platform == engine::RuntimePlatform::Android) return defaultConfigAndroid;
  return defaultConfigPC;
}

void QualityManager::InitQualitySettings(QualityTier tier) {
  ApplyQualityTier(tier, true);
  for (SubQualityManager* s : Subs()) s->Init(tier);
}

void QualityManager::ApplyQualityTier(QualityTier tier, bool applyExpensiveChanges) {
  auto* r = Renderer();
  // When the level already matches, nothing is applied, whatever applyExpensiveChanges says.
  if (r && r->GetQualityLevel() != static_cast<int>(tier))
    r->SetQualityLevel(static_cast<int>(tier), applyExpensiveChanges);
}

void QualityManager::SetSettingTargetFrameRate(int value) {
  if (auto* r = Renderer()) r->SetTargetFrameRate(value);
}

// Leaves AverageFPS alone, which lets Tick clear the samples before RunCheck reads the average.
void QualityManager::ResetFrameSamples() {
  fpsSamples.assign(FPS_SAMPLES_CAPACITY, 0);
  indexSample = 0;
  fpsSamplesCount = 0;
}

void QualityManager::DecreaseQualityTier() {
  if (CurrentQualityTier == QualityTier::LOWEST) return;
  // Set before anyone is told, so a sub-manager or listener that reads CurrentQualityTier already
  // sees the new tier.
  CurrentQualityTier = static_cast<QualityTier>(static_cast<int>(CurrentQualityTier) - 1);
  ChangeQualityTier(CurrentQualityTier);
  for (SubQualityManager* s : Subs()) s->OnQualityTierDecreased(CurrentQualityTier);
}

void QualityManager::IncreaseQualityTier() {
  if (CurrentQualityTier == QualityTier::ULTRA) return;
  CurrentQualityTier = static_cast<QualityTier>(static_cast<int>(CurrentQualityTier) + 1);
  ChangeQualityTier(CurrentQualityTier);
  for (SubQualityManager* s : Subs()) s->OnQualityTierIncreased(CurrentQualityTier);
}

void QualityManager::ChangeQualityTier(QualityTier tier) {
  ApplyQualityTier(tier, false);
  // The sub-managers go before the event, so its listeners find the render scale already fitted to
  // the new tier.
  for (SubQualityManager* s : Subs()) s->OnQualityTierChanged(tier);
  OnQualityTierChanged.Invoke(tier);
}

void QualityManager::SetDynamicQualityManagementActive() {
  if (!CurrentConfig.enableDynamicQualityManagement) return;
  dynamicQualityManagementActive = true;
  for (SubQualityManager* s : Subs()) s->OnQualityManagementBegin();
}

// Runs in full even if adaptation never started, so the tier is stored in that case too.
void QualityManager::SetDynamicQualityManagementInactive() {
  dynamicQualityManagementActive = false;
  // Must come before Save: the render-scale manager puts its step into the preferences here, and
  // the same Save writes both values.
  for (SubQualityManager* s : Subs()) s->OnQualityManagementEnd();
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetInt(PREFS_KEY, static_cast<int>(CurrentQualityTier));
  prefs.Save();
}

void QualityManager::Update() { Tick(engine::Time::unscaledDeltaTime(), engine::Time::deltaTime()); }

void QualityManager::Tick(float unscaledDeltaTime, float deltaTime) {
  if (!IsInitialized || !dynamicQualityManagementActive) return;
  if (appStarted && !appStarted()) return;
  if (unscaledDeltaTime <= 0) return;  // no time passed: no frame rate to measure

  currentFrameTimeToFPS = static_cast<int>(std::lround(1.0 / unscaledDeltaTime));
  // The index moves before the write, so after a reset the first sample lands in slot 1 and the
  // 300th in slot 0.
  indexSample = indexSample + 1 >= FPS_SAMPLES_CAPACITY ? 0 : indexSample + 1;
  fpsSamples[indexSample] = currentFrameTimeToFPS;
  fpsSamplesCount = std::min(fpsSamplesCount + 1, FPS_SAMPLES_CAPACITY);
  averageAddedFps = 0;
  // Summing the whole buffer is correct even when it is partly filled, because unused slots are 0
  // and the divisor counts real samples only.
  for (int s : fpsSamples) averageAddedFps += static_cast<unsigned int>(s);
  AverageFPS = static_cast<int>(averageAddedFps / static_cast<unsigned int>(fpsSamplesCount));

  // The cooldown adds up deltaTime, while the samples use unscaledDeltaTime. The frame that ends
  // the cooldown only sets the flag; the check runs on the next sampled frame.
  if (!qualityCheckIsReady) {
    qualityCheckTimer += deltaTime;
    if (qualityCheckTimer >= QUALITY_CHECK_COOLDOWN) {
      qualityCheckTimer = 0;
      qualityCheckIsReady = true;
    }
    return;
  }
  qualityCheckIsReady = false;
  // Each check starts a new average, so frames from before a change of scale or tier don't weigh
  // on the next one.
  ResetFrameSamples();
  RunCheck();
}

// With a target of 60, an average below 55 is slow, 55 to 58 changes nothing, and 59 or more
// counts towards an increase.
void QualityManager::RunCheck() {
  const int target = CurrentConfig.maxFramerate;
  RenderScaleQualityManager* scale = RenderScale();
  if (AverageFPS < target - FPS_TARGET_TOLERANCE) {
    // Without a render-scale manager the tier is changed directly.
    if (scale && !scale->IsAtMinimumScale())
      scale->ReduceRenderScale();
    else if (CurrentQualityTier != CurrentConfig.minQualityTier)
      DecreaseQualityTier();
  } else if (AverageFPS >= target - 1) {
    ++checksAtMaxFps;
  }
  // The count survives slower checks, so the five need not be consecutive. It goes back to 0 even
  // when scale and tier are both at their maximum.
  if (checksAtMaxFps >= CHECKS_AT_MAX_FPS_REQUIRED_FOR_QUALITY_INCREASE) {
    checksAtMaxFps = 0;
    if (scale && !scale->IsAtMaximumScale())
      scale->IncreaseRenderScale();
    else if (CurrentQualityTier != CurrentConfig.maxQualityTier)
      IncreaseQualityTier();
  }
}

}  // namespace Skarnvald
