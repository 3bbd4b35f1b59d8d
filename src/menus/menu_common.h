// Small helpers shared by the menu screens.
#pragma once

#include <cstdint>

// Input edges of the menus: a press counts only after a frame with nothing
// held at all (holding any key blocks the next press); a release is a bit
// held in the previous word and not in this one.
inline bool MenuPressFrame(int32_t prev) { return prev == 0; }
inline bool MenuReleased(int32_t prev, int32_t cur, int32_t bit) {
  return (prev & bit) != 0 && (cur & bit) == 0;
}

// The slow colour wave of the menu backgrounds: trunc(32 sin a) and
// trunc(32 cos a) with a = t x pi / 128 taken in single precision, the sine
// and cosine in double (one turn every 256 frames).
int MenuWaveSin(int t);
int MenuWaveCos(int t);

// "KNIGHTMARE" is offered once all ten areas of the other two difficulties
// are completed (or a KNIGHTMARE map was cleared), or 9999 gems collected.
bool MenuKnightmareOffered();

// A frame counter one step on, wrapping rather than overflowing.
int MenuCount(int t);
