#pragma once
// The draws of the placeholder pages (pass level, rewards, friends, buff tiles): uniform,
// one generator for all of them, seedable so a test can repeat a run.
#include <cstddef>
#include <random>

namespace Skarnvald {

struct MockupRandom {
  static std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
  }
  static void Seed(std::uint32_t seed) { Generator().seed(seed); }
  // From `lo` to `hi`, both included.
  static int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Generator()); }
  // An index below `size` (0 for an empty list, which callers check).
  static std::size_t Index(std::size_t size) {
    return size == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, size - 1)(Generator());
  }
};

}  // namespace Skarnvald
