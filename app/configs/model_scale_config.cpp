/*
 * Answers scale and offset queries from constant tables indexed by the numeric value of the type.
 * UnitRow and CaptainRow do the range check and return null for a value with no row, and the
 * public getters turn that null into the neutral 1.0 or 0. Unit offsets are the exception: they
 * come from a switch, since few units need one. Nothing here changes at run time, so calls may
 * come in any order.
 */
#include "app/configs/model_scale_config.h"

namespace Skarnvald {

namespace {

// One unit's row: board is the scale on the board, ui the scale in interface views.
struct Scales {
  float board, ui;
};

// Index: the unit type's value, 0-82 (gaps are 1.0).
constexpr Scales kUnitScales[] = {
    {1.0f, 1.0f},                                                                        // 0
    {1.5f, 1.9f}, {1.5f, 1.9f}, {1.5f, 1.9f}, {1.5f, 1.9f}, {1.5f, 1.9f},                // 1-5
    {1.0f, 1.0f}, {1.5f, 1.8f}, {1.5f, 1.9f}, {1.7f, 1.9f}, {1.7f, 1.8f},                // 6-10
    {1.6f, 1.8f}, {2.8f, 3.1f}, {1.5f, 1.7f}, {2.0f, 2.4f}, {1.7f, 1.9f},                // 11-15
    {1.7f, 1.9f}, {1.7f, 1.9f}, {1.1f, 1.5f}, {1.5f, 1.7f}, {1.4f, 1.6f},                // 16-20
    {1.5f, 1.6f}, {1.1f, 1.8f}, {1.2f, 1.7f}, {1.2f, 1.7f}, {1.2f, 1.7f},                // 21-25
    {1.5f, 1.7f}, {1.6f, 1.3f}, {1.3f, 1.5f}, {1.6f, 1.2f}, {1.4f, 1.7f},                // 26-30
    {1.1f, 1.0f}, {1.4f, 1.6f}, {1.5f, 1.6f}, {1.5f, 1.7f}, {1.4f, 1.7f},                // 31-35
    {1.4f, 1.8f}, {1.4f, 1.6f}, {1.4f, 1.7f}, {1.4f, 1.8f}, {1.8f, 1.7f},                // 36-40
    {1.5f, 1.5f}, {1.5f, 1.8f}, {1.8f, 2.2f}, {1.5f, 1.8f}, {1.7f, 1.8f},                // 41-45
    {2.0f, 1.4f}, {2.2f, 2.0f}, {1.4f, 1.5f}, {1.3f, 1.4f}, {0.9f, 1.2f},                // 46-50
    {0.9f, 1.4f}, {1.4f, 1.6f}, {1.1f, 1.7f}, {0.9f, 1.4f}, {0.9f, 1.5f},                // 51-55
    {0.9f, 1.4f}, {1.0f, 1.5f}, {1.5f, 1.4f}, {1.5f, 1.6f}, {1.4f, 1.2f},                // 56-60
    {1.5f, 1.5f}, {1.5f, 1.5f}, {1.0f, 1.1f}, {1.5f, 1.5f}, {1.5f, 1.7f},                // 61-65
    {1.7f, 1.9f}, {1.4f, 1.2f}, {1.5f, 1.9f}, {1.5f, 1.7f},                              // 66-69
    {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},  // 70-75
    {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},  // 76-81
    {1.5f, 1.9f},                                                                        // 82
};
constexpr int kUnitCount = sizeof(kUnitScales) / sizeof(kUnitScales[0]);
// Rows are found by position alone, so a dropped or extra row would shift the units after it. This
// stops the build when the total is no longer 83, that is, values 0 to 82; two swapped rows would
// still pass.
static_assert(kUnitCount == 83);

// Unlike units, captains keep their vertical offset in the row; value 5 is the one with an offset
// other than zero, -0.2.
struct CaptainScales {
  float board, ui, offset;
};
// Index: the captain type's value, 0-9. The board table ends at 8: YLLEBRAND gets 1.0.
constexpr CaptainScales kCaptainScales[] = {
    {1.0f, 1.0f, 0.0f},  {1.6f, 1.0f, 0.0f}, {1.5f, 1.0f, 0.0f}, {1.7f, 0.6f, 0.0f}, {1.3f, 0.6f, 0.0f},
    {1.2f, 1.0f, -0.2f}, {2.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.6f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},
};
constexpr int kCaptainCount = sizeof(kCaptainScales) / sizeof(kCaptainScales[0]);

// Value 12 gives the row {2.8, 3.1}. Values 0, -5 and 83 give null, which the getters read as 1.0.
// Row 0 is never returned; it is there so that the value can serve as the index without
// subtracting one.
const Scales* UnitRow(Unit::UnitType type) {
  int v = static_cast<int>(type);
  return v >= 1 && v < kUnitCount ? &kUnitScales[v] : nullptr;
}
const CaptainScales* CaptainRow(Captain::CaptainType type) {
  int v = static_cast<int>(type);
  return v >= 1 && v < kCaptainCount ? &kCaptainScales[v] : nullptr;
}

}  // namespace

float ModelScaleConfig::GetUnitModelScale(Unit::UnitType type) {
  const Scales* s = UnitRow(type);
  return s ? s->board : 1.0f;
}
float ModelScaleConfig::GetUnitModelUIScale(Unit::UnitType type) {
  const Scales* s = UnitRow(type);
  return s ? s->ui : 1.0f;
}
// Matched by enumerator and not by row, so a new unit gets 0 until it is given a case here. The
// offsets listed are all negative.
float ModelScaleConfig::GetUnitVerticalOffsetUI(Unit::UnitType type) {
  switch (type) {
    case Unit::UnitType::THALASSOR_KING: return -0.4f;
    case Unit::UnitType::OSSAVI:
    case Unit::UnitType::AVIZOR_SHAMAN: return -0.3f;
    case Unit::UnitType::AVIZOR_SKYFIRE: return -0.1f;
    default: return 0.0f;
  }
}
float ModelScaleConfig::GetCaptainModelScale(Captain::CaptainType type) {
  const CaptainScales* s = CaptainRow(type);
  return s ? s->board : 1.0f;
}
float ModelScaleConfig::GetCaptainModelUIScale(Captain::CaptainType type) {
  const CaptainScales* s = CaptainRow(type);
  return s ? s->ui : 1.0f;
}
float ModelScaleConfig::GetCaptainVerticalOffsetUI(Captain::CaptainType type) {
  const CaptainScales* s = CaptainRow(type);
  return s ? s->offset : 0.0f;
}

}  // namespace Skarnvald
