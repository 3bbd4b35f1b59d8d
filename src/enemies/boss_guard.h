// The guard boss, both fights: state numbers, poses and the sound and voice
// numbers its routines use, for the routines, the drawing and the tests.
#pragma once

// First fight (ObjectTable.state of kind 23).
constexpr int GB_INTRO = 0;
constexpr int GB_FIGHT = 1;
constexpr int GB_DASH = 2;
constexpr int GB_SPECIAL = 3;
constexpr int GB_PILLARS = 4;
constexpr int GB_RUNNERS = 5;
constexpr int GB_ORB = 6;
constexpr int GB_STAGGER = 7;  // entered from the dispatcher when its orb is destroyed

// Second fight (ObjectTable.state of kind 34).
constexpr int GR_FIGHT = 0;
constexpr int GR_SUMMON = 1;
constexpr int GR_RAIN = 2;

// The rival's pictures, facing left.
constexpr int SPR_GUARD_INTRO = 1037;
constexpr int SPR_GUARD_WALK = 1038;  // 1038..1040; +4 airborne, +5 moving, +9 both
constexpr int SPR_GUARD_GUARDING = 1041;
constexpr int SPR_GUARD_HOVER = 1042;  // 1042..1044
constexpr int SPR_GUARD_WINDUP = 1045;
constexpr int SPR_GUARD_RELEASE = 1046;  // also calling the pillars
constexpr int SPR_GUARD_SHOOT1 = 1050;
constexpr int SPR_GUARD_SHOOT2 = 1051;
constexpr int SPR_GUARD_SHOOT3 = 1052;  // also calling the runners
constexpr int SPR_GUARD_REELING = 1053;  // stagger; the fallen guard
constexpr int SPR_GUARD_CHARGE = 1082;  // charging the orb; high in the rain jump
constexpr int SPR_GUARD_PILLAR = 1068;  // its upper piece is 1069
constexpr int SPR_GUARD_RUNNER = 1070;  // 1070..1072

// The fights' pace: the stall after a guarded hit, and the slow motion of the
// fallen guard.
constexpr int GUARD_STALL_MS = 160;
constexpr int FALLEN_STALL_MS = 30;

// What both fights share.
// The move of a frame: x += vx, y += vy; out of a wall 32 px to the left,
// then out of one 32 px to the right (a row of wall up to the map's edge
// leaves x where it was); held below y 32, and slowed near the top.
void GuardMove(int* x, int* y, int vx, int* vy);
// After a guarded hit: the guarding pose, and once, on the ninth frame after
// the hit, the whole game stalls.
void GuardShowGuard(int guardHits, int cooldown, int* sprite);
// An after-image behind a fast boss every fourth frame.
void GuardTrail(int x, int y, int vx, int vy, int age, int sprite);
