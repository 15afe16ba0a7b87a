/*
 * Answers questions about the device from two sources: Linux system files, and one process-wide
 * record of screen and reachability values that the setters overwrite. The model and memory
 * getters read their file again on each call, while the unique id is worked out once and then
 * kept. A file that cannot be read leads to a fallback value, not an error.
 */
#include "engine/core/device_info.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine {

namespace {

// Each field is atomic by itself, but the fields do not change as a group: a reader running during
// SetScreen can get the new width with the old height.
struct State {
  std::atomic<int> width{1920};
  std::atomic<int> height{1080};
  std::atomic<float> dpi{96.0f};
  std::atomic<NetworkReachability> reachability{NetworkReachability::ViaLocalArea};
};

State& GetState() {
  static State state;
  return state;
}

// A missing file and a blank first line both come back as an empty string, which is what callers
// test before falling back.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xF];
  }
  return out;
}

std::string ComputeUniqueId() {
  std::string machine = FirstLine("/etc/machine-id");
  if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
  if (machine.empty()) {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof(random)) != 1) return "unknown";
    return Hex(random, sizeof(random));
  }
  // The prefix is part of the hashed text, so changing it gives every machine a new id.
  const std::string salted = "skarnvald-device-id:" + machine;
  unsigned char digest[EVP_MAX_MD_SIZE];
  size_t len = 0;
  if (EVP_Q_digest(nullptr, "SHA256", nullptr, salted.data(), salted.size(), digest, &len) != 1) return "unknown";
  // Half of the 32-byte SHA-256 digest is kept, giving 32 hex digits, the same length as the
  // random id above.
  return Hex(digest, 16);
}

}  // namespace

std::string DeviceInfo::PlatformName() { return "Linux"; }

std::string DeviceInfo::DeviceType() { return "Desktop"; }

std::string DeviceInfo::DeviceModel() {
  std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "PC" : model;
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
  // Initialised on the first call only, so a random id also stays the same until the process ends.
  static const std::string id = ComputeUniqueId();
  return id;
}

int DeviceInfo::ParseMemTotalMB(const std::string& meminfo) {
  std::istringstream in(meminfo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // 9 is the length of "MemTotal:"; the extraction below skips the padding before the number.
    std::istringstream fields(line.substr(9));
    long long kb = 0;
    std::string unit;
    if (!(fields >> kb) || kb < 0) return 0;
    fields >> unit;
    // A missing unit counts as kB, and the division rounds down; any other unit gives 0.
    if (unit == "kB" || unit.empty()) return static_cast<int>(kb / 1024);
    return 0;
  }
  return 0;
}

int DeviceInfo::SystemMemorySizeMB() {
  std::ifstream in("/proc/meminfo");
  std::stringstream text;
  text << in.rdbuf();
  return ParseMemTotalMB(text.str());
}

int DeviceInfo::ScreenWidth() { return GetState().width; }
int DeviceInfo::ScreenHeight() { return GetState().height; }
float DeviceInfo::ScreenDpi() { return GetState().dpi; }

void DeviceInfo::SetScreen(int width, int height, float dpi) {
  GetState().width = width;
  GetState().height = height;
  GetState().dpi = dpi;
}

NetworkReachability DeviceInfo::InternetReachability() { return GetState().reachability; }

void DeviceInfo::SetInternetReachability(NetworkReachability reachability) { GetState().reachability = reachability; }

void DeviceInfo::ResetForTests() {
  SetScreen(1920, 1080, 96.0f);
  SetInternetReachability(NetworkReachability::ViaLocalArea);
}

}  // namespace engine
