// The enemy dispatcher, tested only with what is real: the generic bullet
// (kind 3) with columns written by the test for contact, cool-down,
// knock-back, weapon hits, the guard box, the wall push and the boss bar;
// and objects already at hp 0 or below, whose routine never runs again, for
// every kind of death.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "support/sound_requests.h"

using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int FLOOR_ROW = 8;
constexpr int FEET_Y = FLOOR_ROW * 64 - 1;  // 511
constexpr int PX = 200;                      // her hurt box: 184..216 x 439..511

int& O(int column, int slot) { return ObjectTable[column][slot]; }
int& P(int column) { return ObjectTable[column][playerSlot]; }

class DispatchTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    testmaps::ResetTables();
    std::memset(saveRecord, 0, sizeof saveRecord);
    testmaps::MakeMap(20, 12);
    for (int col = 0; col < 20; ++col) Cell(col, FLOOR_ROW) = CELL_WALL | 2;
    testmaps::CommitCopies();
    Player(DIFF_NOCTURNE, MODE_STORY);
  }

  // A standing player with feet at (PX, FEET_Y), facing left, chain in.
  void Player(int difficulty, int mode) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_MODE) = mode;
    P(OC_DIFFICULTY) = difficulty;
    P(OC_X) = PX;
    P(OC_Y) = FEET_Y;
    P(OC_FACING) = -1;
    P(OC_LIFE) = 20;
    P(OC_LIVES) = 3;
    P(OC_TIME_LEFT) = 100;
    P(OC_RESULT) = RESULT_RUNNING;
    SoundRecordReset();
  }

  // A still bullet (no gravity, no flags) with the given columns.
  static int Bullet(int x, int y, int hp, int contact, int flags = 0) {
    const int s = BulletSpawn(x, y, 0, 0, 0, 72, 100, flags);
    O(OC_HP, s) = hp;
    O(OC_CONTACT_DAMAGE, s) = contact;
    return s;
  }

  // The chain head at (hx, hy), out for a few frames.
  static void ChainAt(int hx, int hy) {
    P(OC_WEAPON_TIMER) = 5;
    P(OC_WEAPON_OUT) = 1;
    P(OC_WEAPON_X) = hx - PX;
    P(OC_WEAPON_Y) = hy - FEET_Y;
  }

  // An object of a kind, already dead: its routine never runs again.
  static int Dead(int x, int y, int kind, int hp = 0) {
    const int s = ObjSpawn(x, y, kind);
    O(OC_HP, s) = hp;
    return s;
  }
};

// --- contact ---------------------------------------------------------------------

// A one-point object is spent by the touch: hurt once, then frozen and
// harmless for its 20-frame cool-down, then removed silently.
TEST_F(DispatchTest, OneHitPointBulletHurtsOnceThenWaitsOutItsCooldown) {
  const int b = Bullet(PX + 10, 480, 1, 2);
  EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 18);
  EXPECT_EQ(P(OC_STATE), PS_HURT);
  EXPECT_EQ(P(OC_FACING), 1) << "she faces the bullet";
  EXPECT_EQ(P(OC_VX), -6) << "knocked away from it";
  EXPECT_EQ(O(OC_HP, b), 0);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 20);
  EXPECT_EQ(O(OC_VX, b), 4) << "pushed away from her";
  P(OC_STATE) = PS_STAND;  // touchable again: the bullet is not
  for (int frame = 2; frame <= 21; ++frame) {
    EnemyUpdateAll();
    ASSERT_EQ(O(OC_KIND, b), OBJ_ENEMY + KIND_BULLET) << frame;
    EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 21 - frame);
    EXPECT_EQ(O(OC_X, b), PX + 10) << "its routine no longer runs";
  }
  EXPECT_EQ(P(OC_LIFE), 18);
  const int sparks = CountEffects(FX_SPARK);
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_KIND, b), 0) << "removed 21 frames after the touch";
  EXPECT_EQ(CountEffects(FX_SPARK), sparks) << "no death burst";
  EXPECT_EQ(sounds::EffectCount(2), 0);
}

TEST_F(DispatchTest, ContactDamageOneHurtsEveryFrameWithoutACooldown) {
  Player(DIFF_ETUDE, MODE_STORY);
  const int b = Bullet(PX, 480, 5, 1, OF_NO_KNOCKBACK);
  for (int frame = 1; frame <= 5; ++frame) EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 15) << "1 per frame, even on ETUDE";
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 0);
  EXPECT_EQ(O(OC_HP, b), 5);
  EXPECT_EQ(O(OC_VX, b), 0) << "OF_NO_KNOCKBACK";
}

TEST_F(DispatchTest, KnockbackOnlyPushesWithoutDamage) {
  const int b = Bullet(PX - 10, 480, 12, 2, OF_KNOCKBACK_ONLY);
  EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_EQ(P(OC_STATE), PS_HURT);
  EXPECT_EQ(P(OC_FACING), -1) << "she faces the object on her left";
  EXPECT_EQ(P(OC_VX), 6);
  EXPECT_EQ(O(OC_VX, b), -4);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 0) << "more than one hit point: no cool-down";
}

// The box is taken before the routine moves the object; a width of 0 is
// never touched.
TEST_F(DispatchTest, HitBoxFromBeforeTheRoutineAndWidthZero) {
  const int b = BulletSpawn(PX - 46, 480, 20, 0, 0, 72, 100, 0);  // box 142..166, moving to 162..186
  O(OC_HP, b) = 3;
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_X, b), PX - 26);
  EXPECT_EQ(P(OC_LIFE), 20) << "the box before the move did not reach her";
  O(OC_VX, b) = 0;
  EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 18);

  Player(DIFF_NOCTURNE, MODE_STORY);
  const int z = Bullet(PX, 480, 3, 2);
  O(OC_HIT_W, z) = 0;
  ChainAt(PX, 480);
  EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_EQ(O(OC_HP, z), 3);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, z), 0);
}

// The 128-pixel slabs' box starts 24 px left of x and ends 88 px right of it.
TEST_F(DispatchTest, SlabBoxesAreShifted) {
  struct Case {
    int kind, x;
    bool touches;
  } const cases[] = {
      {KIND_RUMBLING_SLAB, PX - 16 - 88, false}, {KIND_RUMBLING_SLAB, PX - 16 - 87, true},
      {KIND_RAM_BLOCK, PX - 16 - 87, true},      {KIND_FAST_SLAB, PX + 16 + 24, false},
      {KIND_BREAKABLE_SLAB, PX + 16 + 23, true}, {KIND_CRUSHER, PX - 16 - 24, false},
      {KIND_CRUSHER, PX - 16 - 23, true},
  };
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, MODE_STORY);
    ObjSpawn(c.x, 480, c.kind);
    EnemyUpdateAll();
    EXPECT_EQ(P(OC_LIFE), c.touches ? 19 : 20) << "kind " << c.kind << " at " << c.x;
  }
}

// --- weapon ----------------------------------------------------------------------

TEST_F(DispatchTest, WeaponDamageByDifficultyAndHitPoints) {
  struct Case {
    int difficulty, hp, wantHp;
    bool hit;  // sparks, sound, cool-down
  } const cases[] = {
      {DIFF_ETUDE, 40, 28, true},          {DIFF_NOCTURNE, 40, 32, true},
      {DIFF_KNIGHTMARE, 40, 32, true},     {DIFF_NOCTURNE, 99999, 99991, true},
      {DIFF_NOCTURNE, 100000, 100000, true}, {DIFF_NOCTURNE, 999998, 999998, true},
      {DIFF_NOCTURNE, 999999, 999999, false},
  };
  for (const Case& c : cases) {
    Player(c.difficulty, MODE_STORY);
    const int b = Bullet(PX + 60, 400, c.hp, 0);
    ChainAt(PX + 60, 400);
    EnemyUpdateAll();
    EXPECT_EQ(O(OC_HP, b), c.wantHp) << c.hp;
    EXPECT_EQ(O(OC_HIT_COOLDOWN, b), c.hit ? 20 : 0) << c.hp;
    EXPECT_EQ(sounds::EffectCount(8), c.hit ? 1 : 0) << c.hp;
    EXPECT_EQ(O(OC_VX, b), c.hit ? 8 : 0) << "knocked away from her";
    // The cool-down keeps the chain from hitting again at once.
    if (c.hit) {
      EnemyUpdateAll();
      EXPECT_EQ(O(OC_HP, b), c.wantHp);
      EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 19);
    }
  }
}

TEST_F(DispatchTest, WeaponHitDrawsItsBurstAfterTheRoutine) {
  const int b = Bullet(PX + 60, 400, 40, 0, OF_NO_KNOCKBACK);
  ChainAt(PX + 60, 400);
  // The trail spark's rotation, then 16 sparks of 4 numbers.
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }), 1 + 16 * 4);
  EXPECT_EQ(O(OC_VX, b), 0);
}

// The guard box shares the hit box's top-left corner: a chain head inside it
// is blocked, one only in the rest of the hit box hurts.
TEST_F(DispatchTest, GuardBoxBlocksHits) {
  struct Case {
    int headX;
    bool guarded;
  } const cases[] = {{PX + 60 - 12 - 11, true}, {PX + 60 + 12 + 11, false}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, MODE_STORY);
    const int b = Bullet(PX + 60, 400, 40, 0, OF_GUARD);
    O(OC_BOX_W, b) = 8;  // the left third of the 24-pixel hit box
    O(OC_BOX_H, b) = 24;
    ChainAt(c.headX, 400);
    EnemyUpdateAll();
    EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 20);
    if (c.guarded) {
      EXPECT_EQ(O(OC_GUARD_HITS, b), 1);
      EXPECT_EQ(O(OC_HP, b), 40);
      EXPECT_EQ(O(OC_VX, b), 0);
      EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Fx(20)});
      EXPECT_EQ(CountEffects(FX_SPARK), 1 + 32) << "trail and ring";
      ASSERT_EQ(CountEffects(FX_AFTERIMAGE), 1);
      int a = FX_FIRST_SLOT;
      while (EffectPool[EC_KIND][a] != FX_AFTERIMAGE) ++a;
      EXPECT_EQ(EffectPool[EC_X][a], c.headX);
      EXPECT_EQ(EffectPool[EC_Y][a], 400 - 32);
      EXPECT_EQ(EffectPool[EC_GRAPHIC][a], 14);
      EXPECT_EQ(EffectPool[EC_ANGLE][a], 768);
    } else {
      EXPECT_EQ(O(OC_GUARD_HITS, b), 0);
      EXPECT_EQ(O(OC_HP, b), 32);
      EXPECT_EQ(sounds::EffectCount(8), 1);
    }
  }
}

// --- wall push ----------------------------------------------------------------------

TEST_F(DispatchTest, WallPushLeftProbeFirstThenRightAtTheOldHeight) {
  // Walls in row 3 at columns 2 and 4, a 64-pixel gap between them.
  Cell(2, 3) = CELL_WALL | 2;
  Cell(4, 3) = CELL_WALL | 2;
  const int b = BulletSpawn(200, 3 * 64 + 60, 0, 10, 0, 72, 100, OF_WALL_PUSH);
  O(OC_HIT_W, b) = 80;
  O(OC_HP, b) = 5;
  O(OC_CONTACT_DAMAGE, b) = 0;
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_Y, b), 4 * 64 + 6) << "moved into row 4 by its routine";
  // Left probe at x - 40 pushes it to 232; then the right probe, still in
  // row 3, pushes it back to 215.
  EXPECT_EQ(O(OC_X, b), 215);
}

// The walks are bounded: a row of wall up to both edges of the map, or a
// probe below the map, leaves x where it was instead of hanging.
TEST_F(DispatchTest, WallPushGivesUpWhereNoFreePointExists) {
  for (int col = 0; col < 20; ++col) Cell(col, 2) = CELL_WALL | 2;
  const int a = Bullet(300, 2 * 64 + 10, 5, 0, OF_WALL_PUSH);
  // A kind without a routine stays where it is put: below the map.
  const int b = ObjAlloc();
  O(OC_KIND, b) = OBJ_ENEMY + 77;
  O(OC_X, b) = 400;
  O(OC_Y, b) = 12 * 64 + 40;
  O(OC_HIT_W, b) = 24;
  O(OC_HP, b) = 5;
  O(OC_FLAGS, b) = OF_WALL_PUSH;
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_X, a), 300);
  EXPECT_EQ(O(OC_X, b), 400);
  EXPECT_EQ(O(OC_AGE, b), 1);
}

// --- boss bar -------------------------------------------------------------------------

TEST_F(DispatchTest, BossBarFollowsHitPointsAndABossDiesBelowEight) {
  const int b = Bullet(PX + 60, 400, 100, 0, OF_BOSS);
  EnemyUpdateAll();
  EXPECT_EQ(bossPips, 12);
  ChainAt(PX + 60, 400);
  O(OC_HP, b) = 10;
  EnemyUpdateAll();  // the hit takes it to 2, after the bar was set
  EXPECT_EQ(O(OC_HP, b), 2);
  EXPECT_EQ(bossPips, 1);
  P(OC_WEAPON_TIMER) = 0;
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_HP, b), 0) << "below 8 points a boss is dead";
  EXPECT_EQ(bossPips, 0);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 19);
}

// --- deaths ---------------------------------------------------------------------------

TEST_F(DispatchTest, CooldownDelaysDeath) {
  const int s = Dead(300, 300, KIND_LOBBER);
  O(OC_HIT_COOLDOWN, s) = 3;
  for (int frame = 1; frame <= 3; ++frame) {
    EnemyUpdateAll();
    ASSERT_EQ(O(OC_KIND, s), OBJ_ENEMY + KIND_LOBBER) << frame;
  }
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_KIND, s), 0);
}

TEST_F(DispatchTest, OrdinaryDeathsWithAndWithoutASound) {
  int s = Dead(300, 300, KIND_LOBBER);
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }), 32 * 4);
  EXPECT_EQ(O(OC_KIND, s), 0);
  EXPECT_EQ(CountEffects(FX_SPARK), 32);
  EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 300);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][FX_FIRST_SLOT], 80);
  EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Fx(2)});

  Player(DIFF_NOCTURNE, MODE_STORY);
  s = Dead(300, 300, KIND_BULLET, -5);
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }), 0);
  EXPECT_EQ(O(OC_KIND, s), 0);
  EXPECT_TRUE(sounds::Made().empty());

  // A kind outside 1..49 runs no routine but still dies like any other.
  Player(DIFF_NOCTURNE, MODE_STORY);
  s = ObjAlloc();
  O(OC_KIND, s) = OBJ_ENEMY + 77;
  O(OC_DEATH_SOUND, s) = 19;
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_KIND, s), 0);
  EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Fx(19)});
}

TEST_F(DispatchTest, UnknownKindsCanStillTouch) {
  const int s = ObjAlloc();
  O(OC_KIND, s) = OBJ_ENEMY + 200;
  O(OC_X, s) = PX;
  O(OC_Y, s) = 480;
  O(OC_HIT_W, s) = 24;
  O(OC_HIT_H, s) = 24;
  O(OC_CONTACT_DAMAGE, s) = 3;
  O(OC_HP, s) = 10;
  EnemyUpdateAll();
  EXPECT_EQ(P(OC_LIFE), 17);
  EXPECT_EQ(O(OC_AGE, s), 1);
}

// The guard boss of the first fight: replaced by the fallen guard on ETUDE
// or in a time-attack run, else the boss-beaten screen ends the map.
TEST_F(DispatchTest, GuardBossDeathByDifficultyAndMode) {
  struct Case {
    int kind, difficulty, mode;
    bool fallen;
  } const cases[] = {
      {KIND_GUARD_BOSS, DIFF_ETUDE, MODE_STORY, true},
      {KIND_GUARD_BOSS, DIFF_NOCTURNE, MODE_TIME_ATTACK, true},
      {KIND_GUARD_BOSS, DIFF_KNIGHTMARE, MODE_TIME_ATTACK | MODE_PLAYBACK, true},
      {KIND_GUARD_BOSS, DIFF_NOCTURNE, MODE_STORY, false},
      {KIND_GUARD_BOSS, DIFF_KNIGHTMARE, MODE_STORY, false},
      {KIND_GUARD_BOSS_RETURN, DIFF_KNIGHTMARE, MODE_STORY, true},
      {KIND_GUARD_BOSS_RETURN, DIFF_ETUDE, MODE_TIME_ATTACK, true},
  };
  for (const Case& c : cases) {
    Player(c.difficulty, c.mode);
    P(OC_TIME_LEFT) = 25;
    objAllocCursor = 100;
    const int s = Dead(PX + 100, 300, c.kind);
    // The fallen guard goes below the boss: its own frame comes next time.
    objAllocCursor = 50;
    EnemyUpdateAll();
    if (c.fallen) {
      EXPECT_EQ(O(OC_KIND, s), 0) << c.kind;
      const int f = ObjFindKind(OBJ_ENEMY + KIND_GUARD_FALLEN);
      ASSERT_EQ(f, 50);
      EXPECT_EQ(O(OC_AGE, f), 0);
      EXPECT_EQ(O(OC_X, f), PX + 100);
      EXPECT_EQ(O(OC_Y, f), 300);
      EXPECT_EQ(O(OC_VX, f), 2) << "thrown away from her";
      EXPECT_EQ(O(OC_VY, f), -3);
      EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Vo(28)});
      EXPECT_EQ(P(OC_RESULT), RESULT_RUNNING);
    } else {
      EXPECT_EQ(O(OC_KIND, s), OBJ_ENEMY + c.kind) << "it stays";
      EXPECT_EQ(P(OC_RESULT), RESULT_EVENT | EVENT_BOSS_BEATEN);
      EXPECT_EQ(P(OC_TIME_LEFT), 180);
      P(OC_RESULT) = RESULT_RUNNING;
      EnemyUpdateAll();
      EXPECT_EQ(P(OC_RESULT), RESULT_EVENT | EVENT_BOSS_BEATEN) << "again every frame";
      EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_GUARD_FALLEN), -1);
    }
  }
}

// A destroyed orb passes the hit on to its guard boss. The boss sits in a
// lower slot, so its own frame (its routine, once the game has it) comes
// first; what the orb does comes last and is checked here.
TEST_F(DispatchTest, OrbPassesItsHitOnToItsGuardBoss) {
  const int boss = ObjSpawn(PX - 100, 300, KIND_GUARD_BOSS);
  O(OC_STATE, boss) = 3;
  O(OC_PARAM1, boss) = 44;
  const int orb = Dead(PX + 50, 200, KIND_GUARD_ORB);
  O(OC_BOX_W, orb) = boss;
  ASSERT_GT(orb, boss);
  ChainAt(PX + 40, 240);  // the sparks of the pass-on hit are at the chain head
  FxClearAll();
  const int hp = O(OC_HP, boss);
  EnemyUpdateAll();
  EXPECT_EQ(O(OC_KIND, orb), 0);
  EXPECT_EQ(O(OC_HP, boss), hp - 8);
  EXPECT_EQ(O(OC_VX, boss), -8) << "away from her";
  EXPECT_EQ(O(OC_HIT_COOLDOWN, boss), 20);
  EXPECT_EQ(O(OC_STATE, boss), 7);
  EXPECT_EQ(O(OC_PARAM1, boss), 0);
  // The hit's 16 sparks at the chain head, then the orb's 32 where it was.
  int atHead = 0, atOrb = 0;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] != FX_SPARK) continue;
    atHead += EffectPool[EC_X][s] == PX + 40 && EffectPool[EC_Y][s] == 240 && EffectPool[EC_GRAPHIC][s] == 64;
    atOrb += EffectPool[EC_X][s] == PX + 50 && EffectPool[EC_Y][s] == 200 && EffectPool[EC_GRAPHIC][s] == 80;
  }
  EXPECT_EQ(atHead, 16);
  EXPECT_EQ(atOrb, 32);
  const std::vector<sounds::Request> made = sounds::Made();
  ASSERT_GE(made.size(), 2u);
  EXPECT_EQ(made[made.size() - 2], sounds::Fx(8));
  EXPECT_EQ(made.back(), sounds::Fx(15));
}

// Only while the slot it keeps still holds the guard boss: never into a free
// slot, an unrelated object or outside the table.
TEST_F(DispatchTest, OrbOfAGoneBossTouchesNothing) {
  for (int target : {-1, 600, 0, 1}) {
    Player(DIFF_NOCTURNE, MODE_STORY);
    const int other = Bullet(PX + 300, 100, 5, 0);
    O(OC_VX, other) = 0;
    const int orb = Dead(PX + 50, 200, KIND_GUARD_ORB);
    const int b = target == 0 ? 300 : (target == 1 ? other : target);  // 300 is free
    O(OC_BOX_W, orb) = b;
    EnemyUpdateAll();
    EXPECT_EQ(O(OC_KIND, orb), 0);
    EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Fx(15)}) << target;
    if (b >= 0 && b < OBJ_SLOTS) {
      EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 0) << target;
      EXPECT_EQ(O(OC_STATE, b), 0) << target;
    }
    EXPECT_EQ(O(OC_HP, other), 5);
    for (int c = 0; c < OBJ_COLUMNS; ++c) ASSERT_EQ(O(c, 300), 0) << "column " << c;
  }
}

// A boss's long death: 120 frames of dust with its death sound every 8th
// frame of age while hp is above -80, then the final burst, sound 15 and
// the goal item 80 px above where it stood.
TEST_F(DispatchTest, BossDustThenBurstAndTheGoalItem) {
  const int s = Dead(500, 300, KIND_COLOSSUS_BOSS);
  O(OC_AGE, s) = 3;
  int deathSounds = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    KitSeedRandom(frame);
    const int r1 = KitRandom(256);
    const int r2 = KitRandom(256);
    KitSeedRandom(frame);
    FxClearAll();
    SoundRecordReset();
    bossPips = 7;
    const int draws = DrawsMadeBy([] { EnemyUpdateAll(); }, frame);
    ASSERT_EQ(O(OC_KIND, s), OBJ_ENEMY + KIND_COLOSSUS_BOSS) << frame;
    EXPECT_EQ(O(OC_HP, s), -frame);
    EXPECT_EQ(bossPips, 0);
    EXPECT_EQ(draws, 2 + 16 * 4) << frame;
    // The first dust spark shows where the burst was.
    EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 500 + r2 - 128);
    EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT], 300 + r1 - 128);
    const bool sound = (3 + frame) % 8 == 0 && frame < 80;
    EXPECT_EQ(sounds::EffectCount(2), sound ? 1 : 0) << frame;
    deathSounds += sound;
  }
  EXPECT_EQ(deathSounds, 10);
  FxClearAll();
  SoundRecordReset();
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }), 64 * 4);
  EXPECT_EQ(O(OC_KIND, s), 0);
  EXPECT_EQ(sounds::Made(), std::vector<sounds::Request>{sounds::Fx(15)});
  EXPECT_EQ(CountEffects(FX_SPARK), 64);
  ASSERT_EQ(CountEffects(FX_ITEM), 1);
  const int item = FX_FIRST_SLOT + 64;
  EXPECT_EQ(EffectPool[EC_PARAM][item], ITEM_GOAL);
  EXPECT_EQ(EffectPool[EC_X][item], 500);
  EXPECT_EQ(EffectPool[EC_Y][item], 220);
}

TEST_F(DispatchTest, DoorBossLeavesNoGoalOnKnightmare) {
  for (int difficulty : {DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    Player(difficulty, MODE_STORY);
    Dead(500, 300, KIND_DOOR_BOSS, -120);
    EnemyUpdateAll();
    EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_DOOR_BOSS), -1);
    EXPECT_EQ(CountEffects(FX_ITEM), difficulty == DIFF_KNIGHTMARE ? 0 : 1) << difficulty;
  }
}

// The arm boss leaves its ball behind: spawned above the dying slot it runs
// its first frame at once; below it, or in the slot the boss has just left,
// it waits for the next frame.
TEST_F(DispatchTest, ArmBossBallFollowsTheSlotOrder) {
  struct Case {
    int cursor;  // where the allocation scan starts when the ball is made
    int ballSlot, age;
  } const cases[] = {{120, 120, 1}, {50, 50, 0}, {100, 100, 0}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, MODE_STORY);
    objAllocCursor = 100;
    const int s = Dead(500, 300, KIND_ARM_BOSS, -120);
    ASSERT_EQ(s, 100);
    objAllocCursor = c.cursor;
    EnemyUpdateAll();
    const int ball = ObjFindKind(OBJ_ENEMY + KIND_BOUNCING_BALL);
    ASSERT_EQ(ball, c.ballSlot);
    EXPECT_EQ(O(OC_AGE, ball), c.age);
    if (c.age == 0) {  // not yet moved by a frame of its own
      EXPECT_EQ(O(OC_X, ball), 500);
      EXPECT_EQ(O(OC_Y, ball), 300);
      EXPECT_EQ(O(OC_VX, ball), -4);
      EXPECT_EQ(O(OC_VY, ball), -5);
    }
    EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_ARM_BOSS), -1);
    EXPECT_EQ(CountEffects(FX_ITEM), 1);
  }
}

// With a full pool the goal item takes the lowest slot of a purely visual
// effect, never an item, popup or boss tag: the map can still be cleared.
TEST_F(DispatchTest, GoalItemAppearsInAFullPool) {
  Dead(500, 300, KIND_FLYER_BOSS, -120);
  for (int s = FX_FIRST_SLOT; s <= FX_LAST_SLOT; ++s) EffectPool[EC_KIND][s] = FX_DRIFT;
  EffectPool[EC_KIND][FX_FIRST_SLOT] = FX_ITEM;
  EffectPool[EC_PARAM][FX_FIRST_SLOT] = ITEM_GEM;
  EffectPool[EC_KIND][FX_FIRST_SLOT + 1] = FX_POPUP;
  EffectPool[EC_KIND][FX_FIRST_SLOT + 2] = FX_BOSS_TAG;
  EffectPool[EC_KIND][FX_FIRST_SLOT + 3] = FX_DEBRIS;
  EffectPool[EC_KIND][0] = FX_SPARK;  // never handed out
  EnemyUpdateAll();
  const int s = FX_FIRST_SLOT + 3;
  EXPECT_EQ(EffectPool[EC_KIND][s], FX_ITEM);
  EXPECT_EQ(EffectPool[EC_PARAM][s], ITEM_GOAL);
  EXPECT_EQ(EffectPool[EC_KIND][FX_FIRST_SLOT], FX_ITEM);
  EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], ITEM_GEM);
  EXPECT_EQ(EffectPool[EC_KIND][FX_FIRST_SLOT + 1], FX_POPUP);
  EXPECT_EQ(EffectPool[EC_KIND][FX_FIRST_SLOT + 2], FX_BOSS_TAG);
  EXPECT_EQ(EffectPool[EC_KIND][0], FX_SPARK);
  EXPECT_EQ(CountEffects(FX_DRIFT), FX_LAST_SLOT - FX_FIRST_SLOT - 3);

  // Nothing visual to give way: no goal, and nothing else is touched.
  Player(DIFF_NOCTURNE, MODE_STORY);
  Dead(500, 300, KIND_FLYER_BOSS, -120);
  for (int s2 = FX_FIRST_SLOT; s2 <= FX_LAST_SLOT; ++s2) EffectPool[EC_KIND][s2] = FX_POPUP;
  EnemyUpdateAll();
  EXPECT_EQ(CountEffects(FX_ITEM), 0);
  EXPECT_EQ(CountEffects(FX_POPUP), FX_LAST_SLOT - FX_FIRST_SLOT + 1);
}

}  // namespace
