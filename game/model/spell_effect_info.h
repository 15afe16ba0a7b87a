#pragma once
// One spell as the effect controllers play it. The tick-event reader fills the id,
// the board targets and (through the match state) the targets; the battlefield fills
// the rest when it plays the spell. One record is shared by every event of a spell id.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace Skarnvald {

class IBoardUnit;

class SpellEffectInfo {
 public:
  class Target {
   public:
    Target(std::string unitID, int tickTime) : UnitID(std::move(unitID)), SpellHitTickTime(tickTime) {}
    Target(IBoardUnit* boardUnit, std::string unitID, int tickTime)
        : UnitID(std::move(unitID)), SpellHitTickTime(tickTime), BoardUnit(boardUnit) {}

    float SpellHitTickTimeInSeconds() const { return SpellHitTickTime * 0.001f; }
    // Negative when the hit lies before the start.
    float HitDelayInSeconds(float startTimeInSeconds) const { return SpellHitTickTimeInSeconds() - startTimeInSeconds; }

    std::string UnitID;
    int SpellHitTickTime = 0;  // milliseconds of the round
    // Not owned; filled when the spell is played, while the battlefield is up.
    IBoardUnit* BoardUnit = nullptr;
  };

  SpellEffectInfo() = default;

  int SpellID = 0;
  IBoardUnit* CasterBoardUnit = nullptr;  // not owned
  std::vector<std::shared_ptr<Target>> Targets;
  engine::Vector3 BoardTarget;                // tile aimed at: (x, 0, z)
  std::vector<engine::Vector3> BoardTargets;  // same form

  // Set by the battlefield.
  int TickTime = 0;
  float TickTimeInSeconds() const { return TickTime * 0.001f; }
  // The unit a general effect plays on; not owned.
  IBoardUnit* GeneralEffectTarget = nullptr;
  float ProjectileTimeInSeconds = 0;
  float Duration = 0;
  int Level = 0;
  int TargetCount = 0;
};

}  // namespace Skarnvald
