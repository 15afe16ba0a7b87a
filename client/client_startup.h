#pragma once
// The client's start-up as the executable runs it: every component, page and dialog
// type the content names, the game's content catalogue, the game manager that runs the
// start routine, and a reading of how far the start-up got (the frame loop logs each
// change of it).
//
// The content folder is, in this order: the setting SKV_CONTENT_ROOT (environment), the
// folder "content" of the source tree named by SKV_SOURCE_DIR, "../../content" beside the
// executable (build/<preset>/client/skarnvald in the source tree), then "./content".
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace Skarnvald {

class GameManager;

class ClientStartup {
 public:
  enum class Phase {
    STARTING,        // the start routine runs, or a page is on its way
    CONNECTING,      // the connecting page is shown and its connect flow runs
    SIGNED_IN,       // the first page after the connect is shown (main, create-user, change-name)
    CONNECT_FAILED,  // the connecting page shows a failure and waits for the player
    STARTUP_FAILED,  // the start routine stopped (a manager content could not be made)
  };

  // Registers the types every content template may name. Safe to call again.
  static void RegisterTypes();
  // The first folder of the search order that holds a catalogue.json; empty when none.
  static std::filesystem::path FindContentRoot(const std::filesystem::path& executable);
  // Reads the settings file of `contentRoot` (unless SKV_SETTINGS_FILE names another),
  // opens the catalogue of `contentRoot` in the world's content store, gives the world the
  // FFmpeg video decoder (unless it has one) and creates the game manager, whose start
  // routine runs from the next frame. Null, with the reason in
  // `error`, when the catalogue cannot be opened.
  static GameManager* Begin(engine::World& world, const std::filesystem::path& contentRoot, std::string* error);
  // How far the start-up of the live game manager got.
  static Phase Observe();
  // The failure text the connecting page shows ("" when it shows none).
  static std::string ConnectFailureText();
  static const char* PhaseName(Phase phase);
};

}  // namespace Skarnvald
