#pragma once
// The screen density of an Android device, read once per run through the platform
// bridge; 0 everywhere else (and when the bridge reports nothing).
#include <functional>

namespace Skarnvald {

class DisplayMetricsAndroid {
 public:
  static int DensityDPI();
  // The Android backend installs its reader; tests install one and reset the cache.
  static void SetBridge(std::function<int()> reader);
  static void ResetForTests();
};

}  // namespace Skarnvald
