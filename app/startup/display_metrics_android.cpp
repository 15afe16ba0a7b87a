/*
 * Asks a replaceable reader for the density and keeps the first answer, even a 0, so the reader
 * has to be installed before the first query; a later one counts after a reset.
 */
#include "app/startup/display_metrics_android.h"

#include <optional>

namespace Skarnvald {

namespace {
std::function<int()>& Bridge() {
  static std::function<int()> bridge;
  return bridge;
}
std::optional<int>& Cached() {
  static std::optional<int> cached;
  return cached;
}
}  // namespace

int DisplayMetricsAndroid::DensityDPI() {
  if (!Cached()) Cached() = Bridge() ? Bridge()() : 0;
  return *Cached();
}

void DisplayMetricsAndroid::SetBridge(std::function<int()> reader) { Bridge() = std::move(reader); }

void DisplayMetricsAndroid::ResetForTests() {
  Bridge() = nullptr;
  Cached().reset();
}

}  // namespace Skarnvald
