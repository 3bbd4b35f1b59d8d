// Puts the heroine's chain head where a test wants it to strike, without
// playing the throw that would carry it there.
#pragma once

#include "actors/objects.h"

namespace chaintest {

inline int& Player(int column) { return ObjectTable[column][playerSlot]; }

// The chain head over (hx, hy) for the next frame.
inline void ChainAt(int hx, int hy) {
  Player(OC_WEAPON_TIMER) = 5;
  Player(OC_WEAPON_OUT) = 1;
  Player(OC_WEAPON_X) = hx - Player(OC_X);
  Player(OC_WEAPON_Y) = hy - Player(OC_Y);
}

inline void ChainIn() {
  Player(OC_WEAPON_TIMER) = 0;
  Player(OC_WEAPON_OUT) = 0;
}

}  // namespace chaintest
