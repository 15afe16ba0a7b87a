/*
 * Produces a repeatable stream of 64-bit numbers and maps it to ints and floats. Seed fills the
 * four state words, NextU64 moves them on by one step, and the ranges and value() draw from it, so
 * the order of calls decides what each caller gets.
 */
#include "engine/core/random.h"

namespace engine {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// k must be 1 to 63, because a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances the seed on each call, and its mixing is one-to-one, so the four words all
  // differ. They can't all be zero, a state the generator would never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::NextU64() {
  // The result and t both come from s_[1] before the lines below change it.
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  // An empty range takes no draw, so it doesn't shift the sequence.
  if (maxExclusive <= min) return min;
  // Widened first, because the span of the full int range doesn't fit an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // limit is a multiple of span. For a span of 10 the remainder is 5, so just the top 6 of the
  // 2^64 values are drawn again.
  std::uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 reaches both ends.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

// With min 2 and max -2, a value of 0.25 gives 2 + (-4) * 0.25 = 1.
float Random::Range(float min, float max) { return min + (max - min) * value(); }

Random& Random::Shared() {
  // Created on the first call with the default seed, so a run that never seeds it repeats the same
  // numbers.
  static Random shared;
  return shared;
}

}  // namespace engine
