/*
 * Fills a friend row with drawn placeholder data. SetupFriendInfo picks a name and one of three
 * states, and each SetAs method records its state, shows or hides the activity button and writes
 * the coloured status line. The two states with a button share ShowActivity, and all three share
 * SetStatus.
 */
#include "frontend/mockups/friend_object.h"

#include "app/widgets/main_button.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/mockups/mockup_random.h"

namespace Skarnvald {

// A draw of 1, for example, gives ONLINE: a green "-Join party!" and a button that logs "Activate
// Join Party". Names are drawn for each row independently, so two rows may carry the same one.
void FriendObject::SetupFriendInfo() {
  if (engine::Label* name = nameLabel.Get())
    name->SetText(PLACEHOLDER_NAMES[MockupRandom::Index(PLACEHOLDER_NAMES.size())]);
  if (engine::Label* level = levelLabel.Get()) level->SetText(LEVEL_TEXT);
  switch (MockupRandom::Between(0, 2)) {
    case 0: SetAsInmatch(); break;
    case 1: SetAsOnline(); break;
    default: SetAsOffline(); break;
  }
}

void FriendObject::SetStatus(const char* text, float r, float g, float b) {
  if (engine::Label* status = gameStatusLabel.Get()) {
    status->SetText(text);
    status->SetColor({r, g, b, 1});
  }
}

// A row without a button returns here, but its caller still sets the status text. The button gets
// no caption, only the icon.
void FriendObject::ShowActivity(const std::string& icon, const char* logLine) {
  MainButton* button = activityButton.Get();
  if (!button) return;
  // The handler keeps its own string, so it doesn't rely on the lifetime of the pointer passed in.
  const std::string line = logLine;
  button->Setup("", MainButtonColorPreset::BLUE_GREY, [line] { engine::Log::Info(line); });
  // Needed when the row was offline before, since SetAsOffline switches the button's node off.
  button->node()->SetActive(true);
  if (engine::Image* image = button->iconImage.Get()) image->SetSprite(icon);
}

void FriendObject::SetAsInmatch() {
  currentFriendState = FriendUserState::IN_MATCH;
  ShowActivity(spectateGameImage, "Activate Spectate");
  SetStatus("In a fierce battle!", 1, 0, 0);
}

void FriendObject::SetAsOnline() {
  currentFriendState = FriendUserState::ONLINE;
  ShowActivity(joinImage, "Activate Join Party");
  SetStatus("-Join party!", 0, 1, 0);
}

void FriendObject::SetAsOffline() {
  currentFriendState = FriendUserState::OFFLINE;
  // Only the node is hidden; the handler and icon stay until ShowActivity replaces them.
  if (MainButton* button = activityButton.Get()) button->node()->SetActive(false);
  SetStatus("Offline", 0.5f, 0.5f, 0.5f);
}

// Only references are remapped. The three picture names are plain strings, the same for every row.
void FriendObject::OnCloned(const engine::CloneMap& map) {
  nameLabel = map.Remap(nameLabel);
  levelLabel = map.Remap(levelLabel);
  gameStatusLabel = map.Remap(gameStatusLabel);
  profilePicture = map.Remap(profilePicture);
  activityButton = map.Remap(activityButton);
}

void FriendObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<FriendObject>("FriendObject")
      .Field("nameLabel", &FriendObject::nameLabel)
      .Field("levelLabel", &FriendObject::levelLabel)
      .Field("gameStatusLabel", &FriendObject::gameStatusLabel)
      .Field("profilePicture", &FriendObject::profilePicture)
      .Field("activityButton", &FriendObject::activityButton)
      .Field("joinImage", &FriendObject::joinImage)
      .Field("spectateGameImage", &FriendObject::spectateGameImage)
      .Field("addFriendImage", &FriendObject::addFriendImage);
}

}  // namespace Skarnvald
