// The shared random generator: MT19937 with its 1998 seeding. Replays and
// demos depend on every detail here, down to how an output is scaled.
#include <cstdint>

#include "platform/kit.h"

namespace {

constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
// Seed the reference generator falls back on when drawn from before seeding.
constexpr uint32_t kDefaultSeed = 4357;

uint32_t mt[N];
int mti = N + 1;  // N + 1: not seeded yet

void Seed(uint32_t seed) {
  uint32_t s = seed;
  for (int i = 0; i < N; ++i) {
    mt[i] = s & 0xFFFF0000u;
    s = 69069u * s + 1u;
    mt[i] |= (s & 0xFFFF0000u) >> 16;
    s = 69069u * s + 1u;
  }
  mti = N;
}

uint32_t Next() {
  static const uint32_t mag01[2] = {0u, kMatrixA};
  if (mti >= N) {
    if (mti == N + 1) Seed(kDefaultSeed);
    int kk = 0;
    for (; kk < N - M; ++kk) {
      uint32_t y = (mt[kk] & kUpperMask) | (mt[kk + 1] & kLowerMask);
      mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; kk < N - 1; ++kk) {
      uint32_t y = (mt[kk] & kUpperMask) | (mt[kk + 1] & kLowerMask);
      mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    uint32_t y = (mt[N - 1] & kUpperMask) | (mt[0] & kLowerMask);
    mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
    mti = 0;
  }
  uint32_t y = mt[mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace

int KitSeedRandom(uint32_t seed) {
  Seed(seed);
  return 0;
}

int KitRandom(int max) {
  // The high half of u * (max + 1) as a signed 64-bit product: never
  // overflows, since |max + 1| <= 2^31 and u < 2^32.
  const int64_t u = static_cast<int64_t>(Next());
  const int64_t product = u * (static_cast<int64_t>(max) + 1);
  return static_cast<int>(product >> 32);
}
