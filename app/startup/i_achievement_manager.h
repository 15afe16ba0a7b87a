#pragma once
// The achievement service as the asset manager holds it (only the reference).
namespace Skarnvald {

class IAchievementManager {
 public:
  virtual ~IAchievementManager() = default;
};

}  // namespace Skarnvald
