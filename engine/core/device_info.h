#pragma once
// What the game may know about the device. Read from the system where it can be
// (memory, model); screen and reachability are set by the backend (headless: fixed
// defaults) and by tests.
#include <cstdint>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

class DeviceInfo {
 public:
  // "Linux" on this platform.
  static std::string PlatformName();
  // "Desktop".
  static std::string DeviceType();
  // The DMI product name, else "PC".
  static std::string DeviceModel();
  // A stable id of this machine for this application: a hash of the machine id with an
  // application salt, so the raw machine id never leaves the device. Random for the
  // run when the machine has no id.
  static std::string DeviceUniqueIdentifier();

  // MemTotal of /proc/meminfo in MB; 0 when unknown.
  static int SystemMemorySizeMB();

  static int ScreenWidth();
  static int ScreenHeight();
  static float ScreenDpi();
  static void SetScreen(int width, int height, float dpi);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Back to the headless defaults: 1920x1080 at 96 dpi, reachable via local area.
  static void ResetForTests();

  // Parses the MemTotal line of a meminfo text; 0 when absent.
  static int ParseMemTotalMB(const std::string& meminfo);
};

}  // namespace engine
