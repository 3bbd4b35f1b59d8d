// The player's slot of the object table and the routines around it: the run
// state the slot carries, items and damage, the per-frame controller, the
// animation table and the drawing.
#pragma once

#include <cstdint>

// Player states (ObjectTable[OC_STATE] of the player's slot); each selects
// the animation sequence of the same number.
constexpr int PS_STAND = 0;
constexpr int PS_WALK = 1;
constexpr int PS_CROUCH = 2;
constexpr int PS_STAND_UP = 3;
constexpr int PS_JUMP = 4;
constexpr int PS_FALL = 5;
constexpr int PS_ATTACK = 6;
constexpr int PS_ATTACK_CROUCH = 7;
constexpr int PS_ATTACK_AIR = 8;
constexpr int PS_SLIDE = 9;
constexpr int PS_DEAD = 10;
constexpr int PS_HURT = 11;
constexpr int PS_COUNT = 12;

// Mode flags of a run (ObjectTable[OC_MODE]).
constexpr int MODE_STORY = 0x1;
constexpr int MODE_TIME_ATTACK = 0x2;  // also a demo
constexpr int MODE_PLAYBACK = 0x80;    // the input comes from a stored replay

// Difficulties (ObjectTable[OC_DIFFICULTY]; map index = 20 x difficulty + map).
constexpr int DIFF_ETUDE = 0;
constexpr int DIFF_NOCTURNE = 1;
constexpr int DIFF_KNIGHTMARE = 2;

// The player's result, handed to the map loop (ObjectTable[OC_RESULT]).
constexpr int RESULT_RUNNING = -1;
constexpr int RESULT_GAME_OVER = 1;
constexpr int RESULT_CLEARED = 3;
constexpr int RESULT_RETRY = 4;
constexpr int RESULT_EVENT = 0x8000;  // plus an event number in the low byte

// Event numbers: RESULT_EVENT + n opens event screen n first.
constexpr int EVENT_PHASE1_BANNER = 0;
constexpr int EVENT_PHASE2_BANNER = 1;
constexpr int EVENT_PHASE3_BANNER = 2;
constexpr int EVENT_BOSS_INTRO = 4;
constexpr int EVENT_BOSS_BEATEN = 8;
constexpr int EVENT_AREA_COMPLETED = 9;
constexpr int EVENT_ENDING_PAGES = 10;
constexpr int EVENT_TIME_ATTACK_RESULT = 17;

constexpr int PLAYER_MAX_LIFE = 20;
constexpr int TIME_LIMIT_START = 180;
constexpr int TIME_LIMIT_MAX = 300;
constexpr int GEMS_PER_LIFE = 100;
constexpr int LIVES_CAP = 99;

// Starting lives of a story run by SaveRecord.livesChoice (0..8).
extern const int livesByOption[9];

// One column (0..63) of the player's slot; 0 while there is no player or for
// a column outside the table.
int PlayerGet(int column);

// Run state. The creators return false when the object table has no free slot.
bool PlayerNewStory(int entry);
bool PlayerNewTimeAttack(int selection);  // map 0..59, plus 100 to watch its replay
void PlayerPlaceAtMapStart();
void PlayerStartArea();
void PlayerSetKnightmareCleared();
void PlayerCountMiss();
bool PlayerPayRetry();
void PlayerSetResult(int value);
void PlayerSetCameraX(int x);

// Whether the box (top-left x1, y1; bottom-right x2, y2, in map pixels)
// strictly overlaps the player's current hurt box; false while the player is
// hurt or dead.
bool PlayerHurtBoxHits(int x1, int y1, int x2, int y2);
// Whether the box overlaps the chain head.
bool PlayerWeaponHits(int x1, int y1, int x2, int y2);
void PlayerCancelWeapon();
// The effect of a picked item (ITEM_* of effects.h) or of the rank bonus.
void PlayerApplyItem(int type);
// Takes life and knocks the player back.
void PlayerDamage(int amount);

// The animation table: one sequence per player state, in state order, as a
// stream of ANIM_TABLE_INTS values. A sequence is ANIM_BEGIN, its loop start,
// loop length and ticks per frame, its frame records (8 values each, in the
// order of AnimFrame) and ANIM_END.
constexpr int ANIM_BEGIN = 0xFFF0;
constexpr int ANIM_END = 0xFFF1;
constexpr int ANIM_TABLE_INTS = 508;
constexpr int ANIM_FRAME_INTS = 8;
extern const int32_t AnimationTable[ANIM_TABLE_INTS];

// One frame record, relative to the feet point. The pictures face left and
// are mirrored when she faces right; the hurt box is the same either way.
struct AnimFrame {
  int32_t sprite;
  int32_t dxLeft;   // picture's left edge when facing left
  int32_t dxRight;  // the same when facing right
  int32_t dy;       // picture's top edge (2 px more are added when drawn)
  int32_t hurtX, hurtY, hurtW, hurtH;
};

// Position of the ANIM_BEGIN of the sequence of the player's stored state
// (0 for a state outside the table).
int AnimFindSequence();
// The frame record that sequence shows at this timer value.
AnimFrame AnimFrameAt(int timer);

// One frame of the player with this frame's input word; returns the result
// column as read at the start, replaced by this frame's game over or exit.
int PlayerUpdate(int32_t input);
// Draws the player for the current frame (drawn frames only).
void PlayerDraw();
