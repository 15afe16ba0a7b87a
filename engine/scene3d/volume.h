#pragma once
// Post-processing settings a camera's picture goes through: a volume holds a profile, the
// profile holds the overrides it has (here only depth of field). A page looks an override
// up and changes it (a model viewer pulls the focus with its zoom).
#include <memory>
#include <optional>

#include "engine/core/component.h"

namespace engine {

struct DepthOfField {
  bool active = true;
  float focusDistance = 10;  // metres in front of the camera
  float aperture = 5.6f;
  float focalLength = 50;
};

struct VolumeProfile {
  std::optional<DepthOfField> depthOfField;
  // The override, or null when the profile has none.
  DepthOfField* TryGetDepthOfField() { return depthOfField ? &*depthOfField : nullptr; }
};

class Volume : public Cloneable<Volume> {
 public:
  Volume() = default;
  // A copy (an instance of a template) gets its own profile, so a page that pulls its focus
  // leaves the template's as it was.
  Volume(const Volume& other)
      : Cloneable<Volume>(other),
        isGlobal(other.isGlobal),
        weight(other.weight),
        profile(std::make_shared<VolumeProfile>(other.profile ? *other.profile : VolumeProfile{})) {}

  bool isGlobal = true;
  float weight = 1;
  std::shared_ptr<VolumeProfile> profile = std::make_shared<VolumeProfile>();
};

}  // namespace engine
