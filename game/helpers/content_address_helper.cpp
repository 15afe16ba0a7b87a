/*
 * Maps game enums to the text addresses under which content is stored, and downloads remote
 * content that is not yet present. The address functions are plain lookups that give the empty
 * text, or the music bank for sounds, when a value has no entry. Only the video lookup without a
 * format argument reads outside state, through the IContentFormat link. CheckForAssetUpdates is a
 * coroutine that first asks the current content store for the missing size, then downloads and
 * reports progress frame by frame.
 */
#include "game/helpers/content_address_helper.h"

#include <cctype>

#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "game/helpers/i_content_format.h"
#include "game/helpers/util.h"

namespace Skarnvald {

std::string ContentAddressHelper::GetManagerAddress(ManagerType type) {
  switch (type) {
    case ManagerType::ASSET: return "Managers/Asset Manager";
    case ManagerType::GUI: return "Managers/GUI Manager";
    case ManagerType::BATTLE: return "Managers/Battle Manager";
    case ManagerType::AUDIO: return "Managers/Audio Manager";
    case ManagerType::QUALITY: return "Managers/Quality Manager";
    // NONE shares the exit of values outside the enum: the empty text after the switch.
    case ManagerType::NONE: break;
  }
  return {};
}

std::string ContentAddressHelper::GetSoundBankAddressFromType(SoundBankType type) {
  switch (type) {
    case SoundBankType::UI_COMMON: return "SoundBanks/UICommon_SoundBank";
    case SoundBankType::UI_BATTLE: return "SoundBanks/UIBattle_SoundBank";
    case SoundBankType::ATTACKS: return "SoundBanks/Attacks_SoundBank";
    case SoundBankType::VFX: return "SoundBanks/VFX_SoundBank";
    case SoundBankType::FACTION_GRAVHORN: return "SoundBanks/FactionGravhorn_SoundBank";
    case SoundBankType::FACTION_MORVESSA: return "SoundBanks/FactionMorvessa_SoundBank";
    case SoundBankType::FACTION_CINDERVOLKS: return "SoundBanks/FactionCindervolks_SoundBank";
    case SoundBankType::FACTION_MARAVESH: return "SoundBanks/FactionMaravesh_SoundBank";
    case SoundBankType::FACTION_BRASSHOLTS: return "SoundBanks/FactionBrassholts_SoundBank";
    case SoundBankType::FACTION_DRAGGOTH: return "SoundBanks/FactionDraggoth_SoundBank";
    case SoundBankType::FACTION_VRASMOTH: return "SoundBanks/FactionVrasmoth_SoundBank";
    case SoundBankType::FACTION_ZOLCARI: return "SoundBanks/FactionZolcari_SoundBank";
    case SoundBankType::FACTION_KREVVIN: return "SoundBanks/FactionKrevvin_SoundBank";
    case SoundBankType::FACTION_VESSALINE: return "SoundBanks/FactionVessaline_SoundBank";
    case SoundBankType::FACTION_HALVAREN: return "SoundBanks/FactionHalvaren_SoundBank";
    case SoundBankType::FACTION_FERROWYN: return "SoundBanks/FactionFerrowyn_SoundBank";
    case SoundBankType::FACTION_ULVEXIS: return "SoundBanks/FactionUlvexis_SoundBank";
    case SoundBankType::MUSIC: break;
  }
  // Unlike the other lookups this one never gives the empty text, so an unknown bank can't be told
  // from MUSIC by its address.
  return "SoundBanks/Music_SoundBank";
}

std::string ContentAddressHelper::GetCaptainAddressFromID(Captain::CaptainType type) {
  using C = Captain::CaptainType;
  switch (type) {
    case C::VAELORIN_PRIME: return "Captains/VaelorinPrime";
    case C::VETHRISA: return "Captains/Vethrisa";
    case C::ORDRUGG: return "Captains/Ordrugg";
    case C::SYRRENE: return "Captains/Syrrene";
    case C::ELOWICK: return "Captains/Elowick";
    case C::GNASHCROWN: return "Captains/Gnashcrown";
    case C::LORD_VAELORIN_SKARRETH: return "Captains/LordVaelorinSkarreth";
    default: break;
  }
  return {};
}

// Types whose address doesn't follow from their name are answered by the switch; the others are
// built from the name. A name STONE_GUARD would become "Units/StoneGuard".
std::string ContentAddressHelper::GetUnitAddressFromID(Unit::UnitType type) {
  using U = Unit::UnitType;
  switch (type) {
    case U::NONE: return {};
    case U::IXALOT_GUARD: return "Units/Guard";
    case U::ASHWROUGHT_BERZERKER: return "Units/AshwroughtBerserker";
    case U::WITCH_SIDHRA: return "Units/Witch Sidhra";
    case U::HORNBRUTE_THARMATURGE: return "Units/HornbruteThaumaturge";
    default: break;
  }
  const std::string_view name = Unit::GetTypeName(type);
  // Without this check a type that has no name would give the bare prefix "Units/", which looks
  // like an address but names nothing.
  if (name.empty()) return {};
  std::string out = "Units/";
  bool wordStart = true;
  for (char c : name) {
    if (c == '_') {
      // Underscores are dropped and only mark the next character as the start of a word, so two in
      // a row act like one.
      wordStart = true;
      continue;
    }
    // toupper and tolower are undefined for negative values, which a plain char can hold.
    const auto uc = static_cast<unsigned char>(c);
    out += static_cast<char>(wordStart ? std::toupper(uc) : std::tolower(uc));
    // Any character ends the word start, digits too: TANK_2B would become "Tank2b".
    wordStart = false;
  }
  return out;
}

std::string ContentAddressHelper::GetRealmAddressFromID(Realm::RealmType realm, GameFormatType formatType) {
  // OSTREL is the only realm with addresses; callers must expect the empty text for others.
  if (realm != Realm::RealmType::OSTREL) return {};
  return formatType == GameFormatType::LANDSCAPE ? "Realms/Ostrel Landscape" : "Realms/Ostrel Portrait";
}

std::string ContentAddressHelper::GetVideoAddressFromType(VideoType videoType, bool landscape) {
  switch (videoType) {
    case VideoType::LOADING_SPLASH:
      return landscape ? "Videos/Video_GameStartupSplash Landscape" : "Videos/Video_GameStartupSplash Portrait";
    case VideoType::TUTORIAL_SHOP: return "Videos/Video_TutorialShop";
    case VideoType::TUTORIAL_BOARD: return "Videos/Video_TutorialBoard";
    case VideoType::TUTORIAL_BATTLE: return "Videos/Video_TutorialBattle";
  }
  return {};
}

std::string ContentAddressHelper::GetVideoAddressFromType(VideoType videoType) {
  // The format is asked for on each call, so a change of the link shows in the next address.
  return GetVideoAddressFromType(videoType, ContentFormatIsLandscape());
}

bool ContentAddressHelper::ContentFormatIsLandscape() {
  const IContentFormat* format = engine::Links::Get<IContentFormat>();
  return format && format->ContentFormatIsLandscape();
}

// The callbacks are taken by value because the coroutine uses them after it has been suspended;
// references could dangle by then. Either may be empty. When nothing needs downloading neither is
// called, so a caller has to take the end of the routine, not a callback, as the sign that it is
// finished.
engine::Routine ContentAddressHelper::CheckForAssetUpdates(
    std::function<void(std::int64_t, std::int64_t)> progressCallback, std::function<void(const std::string&)> OnFail) {
  Util::LogWithColor(Util::DebugColor::YELLOW, "Checking Assets...");
  // The pointer is used again after the first wait, so the store has to outlive that wait.
  engine::ContentStore* store = engine::ContentStore::Current();
  if (!store) {
    // No handle exists yet to ask for a status, so the text "None" is written out.
    if (OnFail) OnFail("Size Handle Failed. Status: None");
    co_return;
  }
  auto sizeHandle = co_await store->GetDownloadSizeAsync(LABEL_REMOTE_CONTENT);
  if (!sizeHandle.Succeeded()) {
    if (OnFail)
      OnFail("Size Handle Failed. Status: " + std::string(engine::AsyncOperationStatusName(sizeHandle.Status())));
    // Once the size handle exists, each way out releases it, and only after its status or result
    // has been read.
    sizeHandle.Release();
    co_return;
  }
  const std::int64_t size = sizeHandle.Result();
  if (size < 1) {
    Util::Log("Assets are up to date.");
    sizeHandle.Release();
    co_return;
  }
  Util::Log("Need to download " + std::to_string(size) + " bytes...");
  auto download = store->DownloadDependenciesAsync(LABEL_REMOTE_CONTENT);
  auto report = [&] {
    // The completed part is a fraction of the total: 0.25 of 1000 bytes reports 250. The product
    // is formed in double because a float can't hold every byte count above 16,777,216.
    const auto downloaded = static_cast<std::int64_t>(double(download.PercentComplete()) * double(size));
    Util::Log("Download Progress: " + std::to_string(downloaded) + "b / " + std::to_string(size) + "b");
    if (progressCallback) progressCallback(downloaded, size);
  };
  // A released download reads as never done: stop waiting for it then.
  while (download.IsValid() && !download.IsDone()) {
    report();
    co_await engine::EndOfFrame();
  }
  // The loop ends without reporting the final state, and a download that is done at once never
  // enters it. This call covers both, and it also runs before OnFail when the download failed.
  report();
  if (!download.Succeeded()) {
    if (OnFail)
      OnFail("Download Handle Failed. Status: " + std::string(engine::AsyncOperationStatusName(download.Status())));
  } else {
    Util::Log("Download Completed!");
  }
  // Released only now because the report and the status text above still read from the handle.
  download.Release();
  sizeHandle.Release();
  co_await engine::NextFrame();
}

}  // namespace Skarnvald
