// The behaviour routines of the object kinds and the drawing of every
// enemy-class object. Each routine runs one frame of the object in its slot;
// the enemy dispatcher is their only caller.
#pragma once

#include "actors/objects.h"

using KindRoutine = void (*)(int slot);

// The routine serving each kind 0..49 (row 0 and kinds whose routine is
// not in the game yet are null: the dispatcher then applies only the rules
// every kind shares).
extern const KindRoutine kindRoutines[KIND_COUNT];

// Traps and moving blocks.
void TrapCrusher(int slot);
void TrapFallingBlock(int slot);
void TrapDropSpike(int slot);
void TrapRamBlock(int slot);
void TrapBoulder(int slot);
void TrapSinkingBlock(int slot);
void TrapRingWave(int slot);
void TrapCannonBlock(int slot);
void TrapGateBlock(int slot);
// Turrets, vents and emitters.
void TrapVent(int slot);
void TrapFountain(int slot);
void TrapTurret(int slot);
void TrapSpiralEmitter(int slot);
// Ordinary enemies.
void EnemyLobber(int slot);
void EnemyWalker(int slot);
void EnemyPatroller(int slot);
void EnemyCaster(int slot);
void EnemyBobber(int slot);
void EnemyFlyerSpawner(int slot);
void EnemyFlyer(int slot);
void EnemySpikedBall(int slot);
// Bosses and their parts.
void BossColossus(int slot);
void BossShockwave(int slot);
void BossArmSlammer(int slot);
void BossTwinA(int slot);
void BossTwinB(int slot);
void BossBouncingBall(int slot);
void BossFlyer(int slot);
void BossWallCannon(int slot);
void BossColumnCaster(int slot);
void BossRing(int slot);
void BossDoor(int slot);
void BossGuard(int slot);
void BossGuardPillar(int slot);
void BossGuardRunner(int slot);
void BossGuardOrb(int slot);
void BossGuardFallen(int slot);
void BossGuardReturn(int slot);

// Draws every enemy-class object with the current camera (drawn frames only).
void DrawEnemies();
