/*
 * Gives the content tests two component types and the registration that lets templates name them
 * and fill their fields. TestSettings has a field of each kind under test, and its Awake records
 * which references were already set.
 */
#pragma once
// Component types the content tests build templates of.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/enum_table.h"
#include "engine/core/node.h"

namespace engine::content_test {

enum class Mode { NONE = 0, SLOW = 1, FAST = 2 };
inline constexpr EnumEntry<Mode> kModeEntries[] = {SKV_ENUM_ENTRY(Mode, NONE), SKV_ENUM_ENTRY(Mode, SLOW),
                                                   SKV_ENUM_ENTRY(Mode, FAST)};
// The Mode argument only selects this overload through its type; its value is unused.
constexpr std::span<const EnumEntry<Mode>> EnumEntries(Mode) { return kModeEntries; }

// Has no data; it exists as a component for TestSettings::marker to point at.
class TestMarker : public Component {};

class TestSettings : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string title;
  bool flag = false;
  Vector3 offset;
  Color tint;
  std::vector<std::string> tags;
  Mode mode = Mode::NONE;
  Weak<Node> icon;
  TestMarker* marker = nullptr;
  TemplateRef child;

  // What Awake saw: references are set before anything wakes.
  bool awoke = false;
  // Written only by Awake and left out of the registration, so a true value comes from Awake and
  // not from template data.
  bool iconSetAtAwake = false;
  bool markerSetAtAwake = false;

 protected:
  void Awake() override {
    awoke = true;
    iconSetAtAwake = icon.IsAlive();
    markerSetAtAwake = marker != nullptr;
  }
};

// Must run before templates using these names are built. A field added to TestSettings needs its
// own Field line here to be settable by name.
inline void RegisterTestComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<TestMarker>("TestMarker");
  r.Register<TestSettings>("TestSettings")
      .Field("count", &TestSettings::count)
      .Field("speed", &TestSettings::speed)
      .Field("title", &TestSettings::title)
      .Field("flag", &TestSettings::flag)
      .Field("offset", &TestSettings::offset)
      .Field("tint", &TestSettings::tint)
      .Field("tags", &TestSettings::tags)
      .Field("mode", &TestSettings::mode)
      .Field("icon", &TestSettings::icon)
      .Field("marker", &TestSettings::marker)
      .Field("child", &TestSettings::child);
}

}  // namespace engine::content_test
