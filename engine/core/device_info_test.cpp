/*
 * Checks the meminfo parser on literal text, the stored screen and reachability values, and the
 * getters that read the real machine, so it has to run where /proc is mounted.
 */
#include "engine/core/device_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

TEST(DeviceInfoTest, MemTotalIsReadInMegabytes) {
  // 16303412 / 1024 is 15921.17, cut to 15921; the MemFree line in front shows that other lines
  // are skipped.
  EXPECT_EQ(DeviceInfo::ParseMemTotalMB("MemFree:  100 kB\nMemTotal:       16303412 kB\n"), 15921);
  EXPECT_EQ(DeviceInfo::ParseMemTotalMB("MemFree: 100 kB\n"), 0);
  EXPECT_EQ(DeviceInfo::ParseMemTotalMB("MemTotal: lots\n"), 0);
  EXPECT_GT(DeviceInfo::SystemMemorySizeMB(), 0);  // this machine has a /proc/meminfo
}

TEST(DeviceInfoTest, HeadlessDefaultsAndOverrides) {
  // The values are shared by the whole process, so the test resets them before and after.
  DeviceInfo::ResetForTests();
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 1920);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 1080);
  EXPECT_EQ(DeviceInfo::ScreenDpi(), 96.0f);
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::ViaLocalArea);
  DeviceInfo::SetScreen(1080, 2340, 420.0f);
  DeviceInfo::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 2340);
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::NotReachable);
  DeviceInfo::ResetForTests();
}

TEST(DeviceInfoTest, UniqueIdIsStableAndNotTheRawMachineId) {
  std::string id = DeviceInfo::DeviceUniqueIdentifier();
  // 16 bytes as hex; the "unknown" fallback would fail here.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id, DeviceInfo::DeviceUniqueIdentifier());
  std::string machine;
  std::getline(std::ifstream("/etc/machine-id") >> std::ws, machine);
  // Without a readable machine id there is nothing to compare with.
  if (!machine.empty()) {
    EXPECT_EQ(machine.find(id), std::string::npos);
  }
  EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
  EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
}

}  // namespace
}  // namespace engine
