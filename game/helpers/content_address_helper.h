#pragma once
// Every content address and label the game asks the content store for outside the
// effect table, and the remote-content check run at start-up. "None" is the empty text.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/enum_table.h"
#include "engine/core/routine.h"
#include "game/helpers/game_format_type.h"
#include "game/model/captain.h"
#include "game/model/realm.h"
#include "game/model/unit.h"

namespace Skarnvald {

class ContentAddressHelper {
 public:
  static constexpr std::string_view LABEL_REMOTE_CONTENT = "RemoteContent";
  static constexpr std::string_view LABEL_UNIT = "Unit";
  static constexpr std::string_view LABEL_CAPTAIN = "Captain";
  static constexpr std::string_view LABEL_VFX = "VFX";
  static constexpr std::string_view LABEL_REALM = "Realm";
  static constexpr std::string_view LABEL_VIDEO = "Video";

  enum class ManagerType { NONE = 0, ASSET = 1, GUI = 2, BATTLE = 3, AUDIO = 4, QUALITY = 5 };

  enum class SoundBankType {
    MUSIC = 0,
    UI_COMMON = 1,
    UI_BATTLE = 2,
    ATTACKS = 3,
    VFX = 4,
    FACTION_GRAVHORN = 5,
    FACTION_MORVESSA = 6,
    FACTION_CINDERVOLKS = 7,
    FACTION_MARAVESH = 8,
    FACTION_BRASSHOLTS = 9,
    FACTION_DRAGGOTH = 10,
    FACTION_VRASMOTH = 11,
    FACTION_ZOLCARI = 12,
    FACTION_KREVVIN = 13,
    FACTION_VESSALINE = 14,
    FACTION_HALVAREN = 15,
    FACTION_FERROWYN = 16,
    FACTION_ULVEXIS = 17,
  };
  static constexpr int SOUND_BANK_COUNT = 18;

  // The tutorial clips are one picture for both formats.
  enum class VideoType { LOADING_SPLASH = 0, TUTORIAL_SHOP = 1, TUTORIAL_BOARD = 2, TUTORIAL_BATTLE = 3 };

  static std::string GetManagerAddress(ManagerType type);
  // Values outside 1..17 give the music bank.
  static std::string GetSoundBankAddressFromType(SoundBankType type);
  static std::string GetCaptainAddressFromID(Captain::CaptainType type);
  // "Units/" + the type's name in CamelCase, with four spellings of their own.
  static std::string GetUnitAddressFromID(Unit::UnitType type);
  static std::string GetRealmAddressFromID(Realm::RealmType realm, GameFormatType formatType);
  // In the run's content format (ContentFormatIsLandscape).
  static std::string GetVideoAddressFromType(VideoType videoType);
  static std::string GetVideoAddressFromType(VideoType videoType, bool landscape);

  // The run's content format, from the IContentFormat link (portrait without one).
  static bool ContentFormatIsLandscape();

  // Checks the size of what label "RemoteContent" still has to fetch and fetches it,
  // reporting (downloaded bytes, total bytes) once per frame and once more at the end.
  static engine::Routine CheckForAssetUpdates(std::function<void(std::int64_t, std::int64_t)> progressCallback,
                                              std::function<void(const std::string&)> OnFail);
};

inline constexpr engine::EnumEntry<ContentAddressHelper::VideoType> kVideoTypeEntries[] = {
    SKV_ENUM_ENTRY(ContentAddressHelper::VideoType, LOADING_SPLASH),
    SKV_ENUM_ENTRY(ContentAddressHelper::VideoType, TUTORIAL_SHOP),
    SKV_ENUM_ENTRY(ContentAddressHelper::VideoType, TUTORIAL_BOARD),
    SKV_ENUM_ENTRY(ContentAddressHelper::VideoType, TUTORIAL_BATTLE)};
constexpr std::span<const engine::EnumEntry<ContentAddressHelper::VideoType>> EnumEntries(
    ContentAddressHelper::VideoType) {
  return kVideoTypeEntries;
}

}  // namespace Skarnvald
