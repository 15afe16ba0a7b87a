#pragma once
// The battlefield presentation's pool of effects, as the battle manager holds it: the
// battle core keeps only the reference, which the effects subsystem provides as a link.
// What the battle page does with it at a match's start and end is here; hand-outs and
// returns stay with the battlefield's own effect types.
#include <functional>

namespace Skarnvald {

class IVfxPool {
 public:
  virtual ~IVfxPool() = default;
  // Fills the sub-pools of the few effect types every match uses.
  virtual void InitialPrewarming() = 0;
  // Gathers every instance still out, then calls `callback` (once).
  virtual void RetrieveAll(std::function<void()> callback) = 0;
  // Cuts every sub-pool back to its minimum; those without one go. Calls `callback` once.
  virtual void CleanAllToMinimum(std::function<void()> callback) = 0;
};

}  // namespace Skarnvald
