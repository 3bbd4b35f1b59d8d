// Waiting for a moment on the SDL host's microsecond clock without keeping a
// processor busy: the kernel sleeps for most of the wait, a short spin takes
// the rest, which a sleep could overshoot by the kernel's timer slack or the
// scheduler's delay.
#pragma once

#include <time.h>

#include <cerrno>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kit {

// The last part of a wait, spun rather than slept.
constexpr uint64_t kSpinMarginMicros = 400;

inline void SleepMicros(uint64_t us) {
  timespec left{static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000 * 1000)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// A few microseconds of doing nothing between two reads of the clock.
inline void Relax() {
  for (int i = 0; i < 32; ++i) {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    __asm__ __volatile__("" ::: "memory");
#endif
  }
}

// Returns once clock() (microseconds) reaches deadline, at once when it has.
template <typename Clock>
void WaitUntil(uint64_t deadline, Clock clock) {
  uint64_t now = clock();
  if (now + kSpinMarginMicros < deadline) {
    SleepMicros(deadline - now - kSpinMarginMicros);
    now = clock();
  }
  while (now < deadline) {
    Relax();
    now = clock();
  }
}

}  // namespace kit
