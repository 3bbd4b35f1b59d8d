// The heroine's animation table: what she looks like in each state and the
// hurt box that enemies, bullets and items test against, from one record;
// and her drawing with the chain and the hint under an invisible floor.
#include <cstdint>
#include <initializer_list>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"

namespace {

constexpr int B = ANIM_BEGIN;
constexpr int E = ANIM_END;

constexpr int kChainHead = 512;
constexpr int kChainLink = 513;
constexpr int kChainGleam = 514;  // drawn over every link
constexpr int kHintBlock = SPR_TILE0 + 43;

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

void PlayerDraw() {
  if (playerSlot < 0 || playerSlot >= OBJ_SLOTS) return;
  const int x = PlayerGet(OC_X);
  const int y = PlayerGet(OC_Y);
  const int camX = PlayerGet(OC_CAMERA_X);
  const int camY = PlayerGet(OC_CAMERA_Y);
  // The feet point on the screen.
  const int64_t sx = static_cast<int64_t>(x) - camX;
  const int64_t sy = static_cast<int64_t>(y) - camY;

  // The chain shows from its 12th frame: 17 beads from the hand to the head,
  // every link first, then every gleam, then the head.
  if (PlayerGet(OC_WEAPON_TIMER) > 11) {
    const int64_t hx = sx + PlayerGet(OC_WEAPON_X);
    const int64_t hy = sy + PlayerGet(OC_WEAPON_Y);
    const int64_t ax = sx + PlayerGet(OC_CHAIN_ANCHOR_X);
    const int64_t ay = sy + PlayerGet(OC_CHAIN_ANCHOR_Y);
    for (int sprite : {kChainLink, kChainGleam}) {
      for (int j = 0; j <= 16; ++j) {
        const int64_t bx = (hx * j + ax * (16 - j)) / 16;
        const int64_t by = (hy * j + ay * (16 - j)) / 16;
        DrawSprite(static_cast<int>(bx - 8), static_cast<int>(by - 8), sprite);
      }
    }
    DrawSprite(static_cast<int>(hx - 16), static_cast<int>(hy - 16), kChainHead);
  }

  const AnimFrame f = AnimFrameAt(PlayerGet(OC_STATE_TIMER));
  const int top = static_cast<int>(sy + f.dy + 2);
  if (PlayerGet(OC_FACING) < 0) {
    DrawSprite(static_cast<int>(sx + f.dxLeft), top, f.sprite);
  } else {
    DrawSprite(static_cast<int>(sx + f.dxRight), top, f.sprite | SPR_MIRROR);
  }

  // An invisible floor right under her feet's cell shows a faint block.
  const int32_t below = MapCellAt(x, static_cast<int>(static_cast<int64_t>(y) + 64));
  if ((below & CELL_WALL) && (below & CELL_TILE_MASK) == 0) {
    SetBlend(BLEND_ALPHA, 127);
    const int64_t bx = static_cast<int64_t>(x) / MAP_CELL_PX * MAP_CELL_PX - camX;
    const int64_t by = (static_cast<int64_t>(y) / MAP_CELL_PX + 1) * MAP_CELL_PX - camY;
    DrawSprite(static_cast<int>(bx), static_cast<int>(by), kHintBlock);
    SetBlend(BLEND_NONE, 255);
  }
}
