/*
 * Sends two REST calls through the process-wide call manager and turns each reply into one
 * completion call. Both methods finish at once with a negative result when there is no manager;
 * otherwise the success or failure handler finishes them later, so whatever the handlers need is
 * captured by value.
 */
#include "online/api_helper.h"

#include <memory>
#include <utility>

#include "game/helpers/extension_methods.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"
#include "online/login_manager.h"

namespace Skarnvald {

using ExtensionMethods::NotNull;

bool APIHelper::GetStatusData::HasContentToShow() const {
  if (rank && rank->HasRankChanged()) return true;
  // A list that was received but is empty counts as nothing to show, the same as no list.
  return unclaimedAchievements && !unclaimedAchievements->empty();
}

void APIHelper::GetStatus(std::function<void(const GetStatusData&)> OnComplete) {
  // Shared by both handlers, since it has to outlive this function until the reply comes.
  auto data = std::make_shared<GetStatusData>();
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    if (OnComplete) OnComplete(*data);
    return;
  }
  auto request = api->CreateRequest(
      Method::POST, API_GET_STATUS, nullptr, nullptr, nullptr,
      [data, OnComplete](const engine::Json& reply) {
        if (ExtensionMethods::DataNotNullOrError(reply)) {
          const engine::Json payload = reply["data"];
          // Each part is read on its own: a reply with only a rank leaves the achievements unset,
          // and the other way round.
          if (NotNull(payload["unclaimed_achievements"]))
            data->unclaimedAchievements = Achievement::AchievementsFromToken(payload["unclaimed_achievements"]);
          if (NotNull(payload["rank"])) data->rank = Rank::RankFromToken(payload["rank"]);
        }
        if (OnComplete) OnComplete(*data);
      },
      [data, OnComplete](const std::string&) {
        if (OnComplete) OnComplete(*data);
      },
      false);
  api->StartWaitForRequest(request);
}

void APIHelper::SetName(const std::string& name, std::function<void(bool)> OnComplete) {
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    if (OnComplete) OnComplete(false);
    return;
  }
  api->Post(
      FieldMap{{"name", name}}, LoginManager::API_CHANGE_NAME,
      [name, OnComplete](const engine::Json& reply) {
        bool renamed = ExtensionMethods::DataNotNullOrError(reply);
        // The session user changes before OnComplete runs, so the callback already sees the new
        // name.
        if (renamed) DataManager::User().Name = name;
        if (OnComplete) OnComplete(renamed);
      },
      [OnComplete](const std::string&) {
        if (OnComplete) OnComplete(false);
      });
}

}  // namespace Skarnvald
