// The heroine's animation table: what she looks like in each state and the
// hurt box that enemies, bullets and items test against, from one record.
#include <cstdint>

#include "actors/objects.h"
#include "actors/player.h"

namespace {

constexpr int B = ANIM_BEGIN;
constexpr int E = ANIM_END;

}  // namespace

// Per sequence: begin tag, loop start, loop length, ticks per frame; then
// per frame: sprite, dxLeft, dxRight, dy, hurtX, hurtY, hurtW, hurtH; end tag.
const int32_t AnimationTable[] = {
    // PS_STAND
    B, 0, 4, 12,
    256, -24, -24, -80, -16, -72, 32, 72,
    257, -24, -24, -80, -16, -72, 32, 72,
    258, -24, -24, -80, -16, -72, 32, 72,
    257, -24, -24, -80, -16, -72, 32, 72,
    E,
    // PS_WALK
    B, 0, 4, 8,
    259, -24, -24, -80, -16, -72, 32, 72,
    260, -24, -24, -80, -16, -72, 32, 72,
    261, -24, -24, -80, -16, -72, 32, 72,
    262, -24, -24, -80, -16, -72, 32, 72,
    E,
    // PS_CROUCH
    B, 3, 1, 6,
    256, -24, -24, -80, -16, -72, 32, 72,
    263, -24, -24, -80, -16, -68, 36, 68,
    264, -24, -24, -80, -16, -64, 40, 64,
    265, -24, -24, -80, -16, -60, 44, 60,
    E,
    // PS_STAND_UP
    B, 3, 1, 6,
    265, -24, -24, -80, -16, -60, 44, 60,
    264, -24, -24, -80, -16, -64, 40, 64,
    263, -24, -24, -80, -16, -68, 36, 68,
    256, -24, -24, -80, -16, -72, 32, 72,
    E,
    // PS_JUMP
    B, 2, 2, 6,
    263, -24, -24, -80, -16, -72, 32, 72,
    261, -24, -24, -80, -16, -72, 32, 64,
    272, -24, -24, -80, -16, -56, 32, 40,
    272, -24, -24, -80, -16, -56, 32, 40,
    E,
    // PS_FALL
    B, 2, 2, 6,
    272, -24, -24, -80, -16, -72, 32, 48,
    273, -24, -24, -80, -16, -72, 32, 48,
    274, -24, -24, -80, -16, -72, 32, 48,
    273, -24, -24, -80, -16, -72, 32, 48,
    E,
    // PS_ATTACK
    B, 4, 3, 4,
    256, -24, -24, -80, -16, -72, 32, 72,
    288, -24, -40, -80, -16, -72, 32, 72,
    289, -24, -40, -80, -16, -72, 32, 72,
    290, -40, -24, -80, -16, -72, 32, 72,
    290, -40, -24, -80, -16, -72, 32, 72,
    290, -40, -24, -80, -16, -72, 32, 72,
    290, -40, -24, -80, -16, -72, 32, 72,
    E,
    // PS_ATTACK_CROUCH
    B, 4, 3, 4,
    256, -24, -24, -80, -16, -60, 32, 60,
    294, -24, -40, -80, -16, -64, 32, 64,
    295, -24, -40, -64, -16, -56, 32, 56,
    296, -40, -24, -64, -16, -48, 32, 48,
    296, -40, -24, -64, -16, -40, 32, 40,
    296, -40, -24, -64, -16, -40, 32, 40,
    296, -40, -24, -64, -16, -40, 32, 40,
    E,
    // PS_ATTACK_AIR
    B, 4, 3, 4,
    256, -24, -24, -80, -16, -72, 32, 72,
    291, -24, -40, -80, -16, -72, 32, 72,
    292, -24, -40, -80, -16, -72, 32, 72,
    293, -40, -24, -80, -16, -72, 32, 72,
    293, -40, -24, -80, -16, -72, 32, 72,
    293, -40, -24, -80, -16, -72, 32, 72,
    293, -40, -24, -80, -16, -72, 32, 72,
    E,
    // PS_SLIDE
    B, 0, 4, 6,
    266, -40, -24, -64, -20, -40, 40, 32,
    266, -40, -24, -64, -20, -40, 40, 32,
    266, -40, -24, -64, -20, -40, 40, 32,
    266, -40, -24, -64, -20, -40, 40, 32,
    E,
    // PS_DEAD
    B, 3, 2, 6,
    264, -24, -24, -80, -16, -64, 32, 64,
    266, -40, -24, -64, -20, -52, 40, 40,
    280, -56, -24, -48, -20, -40, 40, 40,
    280, -56, -24, -48, -20, -40, 40, 40,
    280, -56, -24, -48, -20, -40, 40, 40,
    E,
    // PS_HURT
    B, 0, 2, 6,
    281, -24, -24, -80, -16, -64, 32, 64,
    281, -24, -24, -64, -20, -52, 40, 40,
    E,
};
static_assert(sizeof AnimationTable == sizeof(int32_t) * ANIM_TABLE_INTS);

int AnimFindSequence() {
  const int n = PlayerGet(OC_STATE);
  if (n <= 0) return 0;
  // The (n+1)-th begin tag. The scan stays inside the table: a state beyond
  // the last sequence finds no tag and shows the first sequence.
  int seen = 0;
  for (int i = 0; i < ANIM_TABLE_INTS; ++i) {
    if (AnimationTable[i] != ANIM_BEGIN) continue;
    if (++seen > n) return i;
  }
  return 0;
}

AnimFrame AnimFrameAt(int timer) {
  const int s = AnimFindSequence();
  const int loopStart = AnimationTable[s + 1];
  const int loopLength = AnimationTable[s + 2];
  const int ticks = AnimationTable[s + 3];
  int f = timer / ticks;
  if (f >= loopStart + loopLength) f = loopStart + (f - loopStart) % loopLength;
  // A timer that has counted past the int range reads the first frame rather
  // than memory before the sequence.
  if (f < 0) f = 0;
  const int32_t* r = &AnimationTable[s + 4 + ANIM_FRAME_INTS * f];
  return AnimFrame{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]};
}
