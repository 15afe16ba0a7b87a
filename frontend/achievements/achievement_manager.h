#pragma once
// The achievement service: loads the player's achievements and featured showcase slots
// from the REST server and saves a featured slot; owns the achievement art
// configuration. The asset manager holds it; pages reach it through Get().
//
// A process-wide manager component (first instance wins). Replies arrive on the main
// loop through the REST client; a reply that cannot be read is logged and dropped.
//
// Wire format of "achievement/get-achievements" (POST, common fields only):
//   {"data": {"achievements": [<achievement>...],
//             "featured": {"slot1": <achievement>, "slot2": ..., "slot3": ...}}}
// every member optional; an achievement is the data model's record (its "type" is the
// server id). "featured/set-achievement" takes "achievement" (server id) and "slot"
// ("1".."3") and answers nothing the client reads.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/startup/i_achievement_manager.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"
#include "game/model/achievement.h"
#include "game/types/achievement_config.h"

namespace Skarnvald {

class AchievementManager : public engine::Singleton<AchievementManager>, public IAchievementManager {
 public:
  static constexpr int SLOT_COUNT = 3;
  using FeaturedSlots = std::array<std::optional<Achievement>, SLOT_COUNT>;
  // No list on an error reply or when the reply names none; empty slots are nullopt.
  using OnCompleteHandler =
      std::function<void(const std::optional<std::vector<Achievement>>& list, const FeaturedSlots& featured)>;

  static constexpr const char* API_GET_ACHIEVEMENTS = "achievement/get-achievements";
  static constexpr const char* API_SET_FEATURED_ACHIEVEMENT = "featured/set-achievement";

  AchievementConfig config;
  int TotalAchievementScore = 0;

  // The asset manager's service when it is this class, else the process-wide instance
  // (made on first use).
  static AchievementManager* Get();

  // OnComplete runs once per reply, also an error reply (then with no list and empty
  // slots). A call that fails in transport calls nothing.
  void APIGetAchievements(OnCompleteHandler OnComplete);
  // Runs the load and ends after OnComplete ran. Unlike the plain call it also ends when
  // the REST client gives up on the call: OnComplete then gets no list and empty slots,
  // so a page waiting on it still shows.
  engine::Routine APIGetAchievementsYieldable(OnCompleteHandler OnComplete);
  // Saves `achievement` into showcase slot 1, 2 or 3; nothing is awaited. Another slot
  // number or an achievement without a server id is refused with a logged error.
  void APISetFeaturedAchievement(const Achievement& achievement, int slot);

  // Reads a reply of the load; false (with a logged error) for one that is no
  // achievement reply. Public for the reader's tests.
  static bool ReadReply(const engine::Json& reply, std::optional<std::vector<Achievement>>& list,
                        FeaturedSlots& featured);

  static void RegisterComponentType();

 protected:
  // It sits beside the asset manager in one content: a second copy leaves the node.
  bool RemoveNodeWhenDuplicate() const override { return false; }

 private:
  void Load(OnCompleteHandler OnComplete, std::function<void()> OnFail);
};

}  // namespace Skarnvald
