/*
 * Chooses a background's content address: the faction number decides whether there is one, the
 * screen format which of two.
 */
#include "app/pages/background_config.h"

#include "app/pages/gui_manager.h"

namespace Skarnvald {

std::optional<std::string> BackgroundConfig::GetAssetRefFromFaction(Faction::Type faction) const {
  const int value = static_cast<int>(faction);
  if (value < 1 || value > 13) return std::nullopt;
  return GetAssetReferenceForFormat(factionHalvarenLandscape, factionHalvarenPortrait);
}

std::string BackgroundConfig::GetAssetReferenceForFormat(const std::string& landscape,
                                                         const std::string& portrait) const {
  // Any format but landscape, including one added later, gets the portrait address.
  return GUIManager::GameFormat() == GameFormatType::LANDSCAPE ? landscape : portrait;
}

}  // namespace Skarnvald
