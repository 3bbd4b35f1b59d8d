// Timing against a reference measured in the same run: the machine is shared
// and noisy, so absolute times say little and ratios say much. Each iteration
// runs the reference and then the subject, back to back, so that both see the
// same load.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// Times `subject` (reported as the benchmark's time, so register with
// UseManualTime) and `reference`, and sets the counter `name` to
// reference time / subject time: above 1 the subject is the faster.
template <class Ref, class Subject>
void TimeAgainst(benchmark::State& state, const char* name, Ref&& reference, Subject&& subject) {
  using Clock = std::chrono::steady_clock;
  double refTotal = 0, subjectTotal = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    reference();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    subject();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double r = std::chrono::duration<double>(t1 - t0).count();
    const double s = std::chrono::duration<double>(t2 - t1).count();
    refTotal += r;
    subjectTotal += s;
    state.SetIterationTime(s);
  }
  if (subjectTotal > 0) state.counters[name] = refTotal / subjectTotal;
}

}  // namespace bench
