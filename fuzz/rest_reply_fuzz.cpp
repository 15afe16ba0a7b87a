// libFuzzer target: arbitrary bytes as REST replies, read by every reader of a reply the
// client gets: the unit catalogue, the status (rank, unclaimed achievements), the user of a
// connect, the achievements and showcase, and a generated token.
#include <optional>
#include <vector>

#include "engine/data/json.h"
#include "frontend/achievements/achievement_manager.h"
#include "fuzz/fuzz_support.h"
#include "game/helpers/extension_methods.h"
#include "game/model/achievement.h"
#include "game/model/rank.h"
#include "game/model/user.h"
#include "online/army_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Skarnvald::fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Skarnvald;
  const engine::Json reply = engine::Json::Parse(fuzzing::Text(data, size));
  {
    ArmyManager catalogue;  // a fresh one each time: a reply never meets an earlier one
    (void)catalogue.ReadCatalogue(reply);
  }
  const engine::Json payload = reply["data"];
  if (ExtensionMethods::DataNotNullOrError(reply)) {
    (void)Achievement::AchievementsFromToken(payload["unclaimed_achievements"]);
    (void)Rank::RankFromToken(payload["rank"]);
    (void)User::UserFromToken(payload["user"]);
    (void)payload["token"].GetString();
  }
  std::optional<std::vector<Achievement>> list;
  AchievementManager::FeaturedSlots featured;
  (void)AchievementManager::ReadReply(reply, list, featured);
  return 0;
}
