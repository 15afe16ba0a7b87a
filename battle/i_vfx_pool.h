#pragma once
// The battlefield presentation's pool of effects, as the battle manager holds it: the
// battle core keeps only the reference, which the effects subsystem provides as a link
// when it exists.
namespace Skarnvald {

class IVfxPool {
 public:
  virtual ~IVfxPool() = default;
};

}  // namespace Skarnvald
