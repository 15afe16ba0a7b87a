/*
 * Loads the achievements and featured slots from the REST server, and sends changes to a slot.
 * Both public loads go through Load, which posts the request, has ReadReply turn the reply into a
 * list and slots, and passes them to the caller's handler. The plain load leaves transport
 * failures unreported to its caller, while the yieldable one turns them into an empty result so
 * that its wait can end. Bad parts of a reply are logged and left out, keeping the parts that can
 * be read.
 */
#include "frontend/achievements/achievement_manager.h"

#include <memory>
#include <string>

#include "app/startup/asset_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

namespace {

constexpr const char* kSlotKeys[AchievementManager::SLOT_COUNT] = {"slot1", "slot2", "slot3"};

// Lets callers pass an empty handler, since calling an empty std::function would throw.
void Complete(const AchievementManager::OnCompleteHandler& OnComplete,
              const std::optional<std::vector<Achievement>>& list, const AchievementManager::FeaturedSlots& featured) {
  if (OnComplete) OnComplete(list, featured);
}

}  // namespace

AchievementManager* AchievementManager::Get() {
  // The asset manager may hold another implementation of the interface, or none; the cast then
  // gives null and the singleton is used.
  if (auto* own = dynamic_cast<AchievementManager*>(AssetManager::Achievements())) return own;
  return GetOrCreate("Achievement Manager");
}

bool AchievementManager::ReadReply(const engine::Json& reply, std::optional<std::vector<Achievement>>& list,
                                   FeaturedSlots& featured) {
  // Both outputs are cleared before any check, so an early return cannot leave results from a
  // previous reply in them.
  list.reset();
  featured = {};
  if (!ExtensionMethods::DataNotNullOrError(reply)) return false;
  const engine::Json data = reply["data"];
  if (!data.IsObject()) {
    engine::Log::Error("AchievementManager: the achievements reply's \"data\" is no object; the reply is dropped: " +
                       reply.ToString());
    return false;
  }
  if (const engine::Json achievements = data["achievements"]; ExtensionMethods::NotNull(achievements)) {
    if (achievements.IsArray())
      list = Achievement::AchievementsFromToken(achievements);
    else
      engine::Log::Error("AchievementManager: \"achievements\" is no list; it is left out: " + achievements.ToString());
  }
  const engine::Json slots = data["featured"];
  // Missing, null or empty slots are a normal answer, so they are not logged and the list already
  // read is kept.
  if (!ExtensionMethods::NotNull(slots) || (slots.IsObject() && slots.size() == 0)) return true;
  if (!slots.IsObject()) {
    engine::Log::Error("AchievementManager: \"featured\" is no object; the slots stay empty: " + slots.ToString());
    return true;
  }
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const engine::Json slot = slots[kSlotKeys[i]];
    // Slots are judged one by one: an absent or malformed slot2 stays empty while slot1 and slot3
    // are still read.
    if (!ExtensionMethods::NotNull(slot)) continue;
    if (!slot.IsObject()) {
      engine::Log::Error(std::string("AchievementManager: featured \"") + kSlotKeys[i] +
                         "\" is no achievement; the slot stays empty: " + slot.ToString());
      continue;
    }
    featured[static_cast<std::size_t>(i)] = Achievement::AchievementFromToken(slot);
  }
  return true;
}

void AchievementManager::APIGetAchievements(OnCompleteHandler OnComplete) { Load(std::move(OnComplete), {}); }

// OnFail covers both a missing client and a failed call. With a missing client it runs before this
// function returns, so callers must have their state ready beforehand.
void AchievementManager::Load(OnCompleteHandler OnComplete, std::function<void()> OnFail) {
  Util::Log("Getting achievements...");
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    engine::Log::Error("AchievementManager: no REST client; the achievements cannot be loaded");
    if (OnFail) OnFail();
    return;
  }
  APICallManager::FailHandler fail;
  // Without OnFail the handler stays empty, which is how the plain load passes on that it has
  // none.
  if (OnFail) fail = [OnFail](const std::string&) { OnFail(); };
  api->Post(
      API_GET_ACHIEVEMENTS,
      [OnComplete](const engine::Json& reply) {
        std::optional<std::vector<Achievement>> list;
        FeaturedSlots featured;
        // The result can be ignored: on false both outputs are already empty, and the caller is
        // still told that the reply came.
        ReadReply(reply, list, featured);
        Complete(OnComplete, list, featured);
      },
      std::move(fail));
}

engine::Routine AchievementManager::APIGetAchievementsYieldable(OnCompleteHandler OnComplete) {
  // The flag is shared because the callbacks may outlive this coroutine's frame. Each sets it only
  // after the handler has run, so whoever awaits the routine resumes with the data delivered.
  auto done = std::make_shared<bool>(false);
  Load(
      [done, OnComplete](const std::optional<std::vector<Achievement>>& list, const FeaturedSlots& featured) {
        Complete(OnComplete, list, featured);
        *done = true;
      },
      [done, OnComplete] {
        engine::Log::Error("AchievementManager: the achievements could not be loaded; showing none");
        Complete(OnComplete, std::nullopt, FeaturedSlots{});
        *done = true;
      });
  // If Load failed at once, the flag is already true when this condition is first checked.
  auto wait = engine::Until([done] { return *done; });
  co_await wait;
}

void AchievementManager::APISetFeaturedAchievement(const Achievement& achievement, int slot) {
  // Slots are numbered from 1 here, as on the wire, while FeaturedSlots is indexed from 0: slot 1
  // is featured[0].
  if (slot < 1 || slot > SLOT_COUNT) {
    engine::Log::Error("AchievementManager: featured slot " + std::to_string(slot) +
                       " does not exist (1 to 3); nothing is saved");
    return;
  }
  // The server identifies the achievement by this string, so without it the request would name
  // nothing.
  if (achievement.AchievementTypeString.empty()) {
    engine::Log::Error("AchievementManager: an achievement without a server id cannot be featured; nothing is saved");
    return;
  }
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    engine::Log::Error("AchievementManager: no REST client; the featured achievement is not saved");
    return;
  }
  // No reply or failure handler is passed, so the caller does not learn whether the save
  // succeeded.
  api->Post(FieldMap{{"achievement", achievement.AchievementTypeString}, {"slot", std::to_string(slot)}},
            API_SET_FEATURED_ACHIEVEMENT);
}

void AchievementManager::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<AchievementManager>("AchievementManager");
}

}  // namespace Skarnvald
