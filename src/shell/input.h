// The per-frame input word: raw kit bits of the keyboard and pads, turned into
// the game's bits by the key assignment of the saved record.
#pragma once

#include <cstdint>

enum : int32_t {
  IN_DOWN = 0x01,
  IN_LEFT = 0x02,
  IN_RIGHT = 0x04,
  IN_UP = 0x08,
  IN_JUMP = 0x10,    // also confirm
  IN_ATTACK = 0x20,  // also cancel
  IN_PAUSE = 0x40,
  IN_AUX1 = 0x80,
  IN_AUX2 = 0x100,
  IN_AUX3 = 0x200,
  IN_AUX4 = 0x400,
  IN_AUX5 = 0x800,
  IN_AUX6 = 0x1000,
};

// The OR of the keyboard with pad 1 and pads 2 to 4, as raw kit bits.
int32_t ReadRawInput();
// Direction bits are copied; every other bit fires when raw shares a bit with
// its key slot (a slot of 0 never fires).
int32_t TranslateInput(int32_t raw);
// The live word of this frame.
int32_t ReadInput();
