#include "enemies/enemies.h"

// Which behaviour routine serves which kind. Several kinds share a routine;
// a null row runs nothing, and the dispatcher still applies the shared rules.
const KindRoutine kindRoutines[KIND_COUNT] = {
    nullptr,      // 0: no kind
    TrapCrusher,  // 1 KIND_CRUSHER
    EnemyLobber,  // 2 KIND_LOBBER
    EnemyBullet,  // 3 KIND_BULLET
    EnemyWalker,  // 4 KIND_WALKER
    TrapVent,  // 5 KIND_VENT
    TrapTurret,  // 6 KIND_TURRET_UP
    TrapTurret,  // 7 KIND_TURRET_RIGHT
    TrapTurret,  // 8 KIND_TURRET_DOWN
    TrapTurret,  // 9 KIND_TURRET_LEFT
    BossColossus,  // 10 KIND_COLOSSUS_BOSS
    BossShockwave,  // 11 KIND_SHOCKWAVE
    TrapCrusher,  // 12 KIND_RUMBLING_SLAB
    EnemyPatroller,  // 13 KIND_PATROLLER
    TrapDropSpike,  // 14 KIND_DROP_SPIKE
    TrapRamBlock,  // 15 KIND_RAM_BLOCK
    EnemyCaster,  // 16 KIND_CASTER
    TrapBoulder,  // 17 KIND_BOULDER
    BossArmSlammer,  // 18 KIND_ARM_BOSS
    TrapSinkingBlock,  // 19 KIND_SINKING_BLOCK
    BossFlyer,  // 20 KIND_FLYER_BOSS
    EnemyFlyerSpawner,  // 21 KIND_FLYER_SPAWNER
    EnemyFlyer,  // 22 KIND_FLYER
    BossGuard,  // 23 KIND_GUARD_BOSS
    BossGuardPillar,  // 24 KIND_GUARD_PILLAR
    BossGuardRunner,  // 25 KIND_GUARD_RUNNER
    TrapRingWave,  // 26 KIND_RING_WAVE
    BossBouncingBall,  // 27 KIND_BOUNCING_BALL
    TrapFountain,  // 28 KIND_FOUNTAIN
    TrapCannonBlock,  // 29 KIND_CANNON_BLOCK
    EnemySpikedBall,  // 30 KIND_SPIKED_BALL
    TrapGateBlock,  // 31 KIND_GATE_BLOCK
    BossDoor,  // 32 KIND_DOOR_BOSS
    BossDoor,  // 33 KIND_DOOR_CLONE
    BossGuardReturn,  // 34 KIND_GUARD_BOSS_RETURN
    BossGuardFallen,  // 35 KIND_GUARD_FALLEN
    BossGuardOrb,  // 36 KIND_GUARD_ORB
    TrapCrusher,  // 37 KIND_FAST_CRUSHER
    TrapCrusher,  // 38 KIND_FAST_SLAB
    BossArmSlammer,  // 39 KIND_ARM_BRUTE
    TrapTurret,  // 40 KIND_TURRET_UP_ARMORED
    TrapFallingBlock,  // 41 KIND_FALLING_BLOCK
    TrapCrusher,  // 42 KIND_BREAKABLE_SLAB
    BossWallCannon,  // 43 KIND_WALL_CANNON
    EnemyBobber,  // 44 KIND_BOBBER
    BossColumnCaster,  // 45 KIND_COLUMN_CASTER
    BossTwinA,    // 46 KIND_TWIN_BOSS_A
    BossTwinB,    // 47 KIND_TWIN_BOSS_B
    TrapSpiralEmitter,  // 48 KIND_SPIRAL_EMITTER
    BossRing,  // 49 KIND_RING_BOSS
};
