#pragma once
// One placeholder row of the friends page: a drawn name, level "11" and a drawn state (in a
// match: spectate; online: join; offline: no button). The buttons only write log lines.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class MainButton;

class FriendObject : public engine::Cloneable<FriendObject> {
 public:
  enum class FriendUserState { IN_MATCH = 0, ONLINE = 1, OFFLINE = 2 };
  static constexpr std::array<const char*, 9> PLACEHOLDER_NAMES = {"Alda",  "Brann",  "Corwin", "Dagny", "Edric",
                                                                   "Freya", "Garrik", "Hilde",  "Ivo"};
  static constexpr const char* LEVEL_TEXT = "11";

  engine::Weak<engine::Label> nameLabel, levelLabel, gameStatusLabel;
  engine::Weak<engine::Image> profilePicture;
  engine::Weak<MainButton> activityButton;
  std::string joinImage, spectateGameImage, addFriendImage;
  FriendUserState currentFriendState = FriendUserState::OFFLINE;

  void SetupFriendInfo();
  void SetAsInmatch();
  void SetAsOnline();
  void SetAsOffline();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 private:
  void SetStatus(const char* text, float r, float g, float b);
  void ShowActivity(const std::string& icon, const char* logLine);
};

}  // namespace Skarnvald
