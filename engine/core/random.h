#pragma once
// Seedable random source. Engine code and the game draw from Random::Shared() unless
// they keep a source of their own; tests seed it for repeatable runs. The generator and
// the range mappings are fixed here (not left to the standard library's distributions),
// so a seed gives the same sequence on every platform.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max] (either order).
  float Range(float min, float max);
  // Float in [0, 1].
  float value();
  bool Chance(float probability) { return value() < probability; }

  static Random& Shared();
  static void InitState(std::uint64_t seed) { Shared().Seed(seed); }

 private:
  std::uint64_t s_[4] = {};
};

}  // namespace engine
