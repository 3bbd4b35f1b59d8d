/*
 * Times the kit's random generator: one benchmark draws numbers after a fixed seed, the other
 * reseeds before every single draw.
 */
#include <benchmark/benchmark.h>

#include "platform/kit.h"

namespace {

void BM_KitRandom(benchmark::State& state) {
  KitSeedRandom(37564);
  int sum = 0;
  for (auto _ : state) {
    sum += KitRandom(1023);
    // Passing the running sum keeps the compiler from discarding the draws.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KitRandom);

void BM_KitSeedRandom(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    // The seed changes each iteration, so every timed step pays for one reseed plus one draw.
    KitSeedRandom(seed++);
    benchmark::DoNotOptimize(KitRandom(0));
  }
}
BENCHMARK(BM_KitSeedRandom);

}  // namespace
