#include "enemies/enemies.h"

// Which behaviour routine serves which kind. Several kinds share a routine;
// a null row runs nothing, and the dispatcher still applies the shared rules.
const KindRoutine kindRoutines[KIND_COUNT] = {
    nullptr,      // 0: no kind
    nullptr,      // 1 KIND_CRUSHER: TrapCrusher
    EnemyLobber,  // 2 KIND_LOBBER
    EnemyBullet,  // 3 KIND_BULLET
    EnemyWalker,  // 4 KIND_WALKER
    nullptr,      // 5 KIND_VENT: TrapVent
    nullptr,      // 6 KIND_TURRET_UP: TrapTurret
    nullptr,      // 7 KIND_TURRET_RIGHT: TrapTurret
    nullptr,      // 8 KIND_TURRET_DOWN: TrapTurret
    nullptr,      // 9 KIND_TURRET_LEFT: TrapTurret
    nullptr,      // 10 KIND_COLOSSUS_BOSS: BossColossus
    nullptr,      // 11 KIND_SHOCKWAVE: BossShockwave
    nullptr,      // 12 KIND_RUMBLING_SLAB: TrapCrusher
    EnemyPatroller,  // 13 KIND_PATROLLER
    nullptr,      // 14 KIND_DROP_SPIKE: TrapDropSpike
    nullptr,      // 15 KIND_RAM_BLOCK: TrapRamBlock
    EnemyCaster,  // 16 KIND_CASTER
    nullptr,      // 17 KIND_BOULDER: TrapBoulder
    nullptr,      // 18 KIND_ARM_BOSS: BossArmSlammer
    nullptr,      // 19 KIND_SINKING_BLOCK: TrapSinkingBlock
    nullptr,      // 20 KIND_FLYER_BOSS: BossFlyer
    EnemyFlyerSpawner,  // 21 KIND_FLYER_SPAWNER
    EnemyFlyer,  // 22 KIND_FLYER
    nullptr,      // 23 KIND_GUARD_BOSS: BossGuard
    nullptr,      // 24 KIND_GUARD_PILLAR: BossGuardPillar
    nullptr,      // 25 KIND_GUARD_RUNNER: BossGuardRunner
    nullptr,      // 26 KIND_RING_WAVE: TrapRingWave
    nullptr,      // 27 KIND_BOUNCING_BALL: BossBouncingBall
    nullptr,      // 28 KIND_FOUNTAIN: TrapFountain
    nullptr,      // 29 KIND_CANNON_BLOCK: TrapCannonBlock
    EnemySpikedBall,  // 30 KIND_SPIKED_BALL
    nullptr,      // 31 KIND_GATE_BLOCK: TrapGateBlock
    nullptr,      // 32 KIND_DOOR_BOSS: BossDoor
    nullptr,      // 33 KIND_DOOR_CLONE: BossDoor
    nullptr,      // 34 KIND_GUARD_BOSS_RETURN: BossGuardReturn
    nullptr,      // 35 KIND_GUARD_FALLEN: BossGuardFallen
    nullptr,      // 36 KIND_GUARD_ORB: BossGuardOrb
    nullptr,      // 37 KIND_FAST_CRUSHER: TrapCrusher
    nullptr,      // 38 KIND_FAST_SLAB: TrapCrusher
    nullptr,      // 39 KIND_ARM_BRUTE: BossArmSlammer
    nullptr,      // 40 KIND_TURRET_UP_ARMORED: TrapTurret
    nullptr,      // 41 KIND_FALLING_BLOCK: TrapFallingBlock
    nullptr,      // 42 KIND_BREAKABLE_SLAB: TrapCrusher
    nullptr,      // 43 KIND_WALL_CANNON: BossWallCannon
    EnemyBobber,  // 44 KIND_BOBBER
    nullptr,      // 45 KIND_COLUMN_CASTER: BossColumnCaster
    nullptr,      // 46 KIND_TWIN_BOSS_A: BossTwinA
    nullptr,      // 47 KIND_TWIN_BOSS_B: BossTwinB
    nullptr,      // 48 KIND_SPIRAL_EMITTER: TrapSpiralEmitter
    nullptr,      // 49 KIND_RING_BOSS: BossRing
};
