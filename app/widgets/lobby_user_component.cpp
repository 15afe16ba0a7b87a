/*
 * Shows one lobby seat through a single image, choosing the sprite by captain type and the
 * brightness by whether a user is given. Setup makes both choices and hands them to the static
 * SetIcon and SetColor, which also work on any other image.
 */
#include "app/widgets/lobby_user_component.h"

#include <algorithm>

#include "app/configs/captain_picture_config.h"
#include "app/startup/manager_wiring.h"
#include "engine/content/component_registry.h"
#include "lobby/lobby_user.h"

namespace Skarnvald {

void LobbyUserComponent::Setup(const LobbyUser* user) {
  engine::Image* image = imageCaptain.Get();
  if (!image) return;
  if (user) {
    SetIcon(image, Captain::GetTypeFromStringID(user->captainType));
    SetColor(image, COLOR_FILLED);
  } else {
    // An empty seat goes through the same lookup as a filled one, so a sprite left from an earlier
    // member is replaced.
    SetIcon(image, Captain::CaptainType::NONE);
    SetColor(image, COLOR_EMPTY);
  }
}

void LobbyUserComponent::SetIcon(engine::Image* image, Captain::CaptainType type) {
  if (!image) return;
  const CaptainPictureConfig* pictures = ManagerWiring::CaptainPictures();
  image->SetSprite(pictures ? pictures->GetCaptainIcon(type) : std::string());
}

void LobbyUserComponent::SetColor(engine::Image* image, int level) {
  if (!image) return;
  // Levels outside 0 to 255 are clamped first. COLOR_EMPTY gives 108 / 255, about 0.42 on each
  // channel.
  const float grey = static_cast<float>(std::clamp(level, 0, 255)) / 255.0f;
  image->SetColor(engine::Color{grey, grey, grey, 1.0f});
}

void LobbyUserComponent::OnCloned(const engine::CloneMap& map) { imageCaptain = map.Remap(imageCaptain); }

void LobbyUserComponent::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<LobbyUserComponent>("LobbyUserComponent")
      .Field("imageCaptain", &LobbyUserComponent::imageCaptain);
}

}  // namespace Skarnvald
