/*
 * Implements the shared menu helpers: the background colour wave from a frame count, the
 * KNIGHTMARE offer test on the saved record, and a wrapping frame counter.
 */
#include "menus/menu_common.h"

#include <cmath>

#include "shell/save.h"

namespace {

float WaveAngle(int t) { return static_cast<float>(t) * 3.1415927f / 128.0f; }

}  // namespace

int MenuWaveSin(int t) { return static_cast<int>(32.0 * std::sin(static_cast<double>(WaveAngle(t)))); }

int MenuWaveCos(int t) { return static_cast<int>(32.0 * std::cos(static_cast<double>(WaveAngle(t)))); }

bool MenuKnightmareOffered() {
  return saveRecord[SLOT_CLEARED_BITS] >= 1023 || saveRecord[SLOT_TOTAL_GEMS] >= 9999;
}

// The step is done in unsigned arithmetic, so the largest int steps to a negative value instead of
// overflowing as signed.
int MenuCount(int t) { return static_cast<int>(static_cast<uint32_t>(t) + 1u); }
