// The spawners of flashes and debris: the fields they write and the
// generator outputs they take, with room in the pool and without.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/effects.h"
#include "map/test_maps.h"
#include "platform/kit.h"

using testmaps::CountEffects;
using testmaps::DrawsMadeBy;
using testmaps::FillEffectPool;

namespace {

// The pool is cleared first, so the spawns under test take FX_FIRST_SLOT.
class EffectSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override { FxClearAll(); }
};

TEST_F(EffectSpawnTest, FlashIsStillAndDrawsNothing) {
  // Starting at -2 keeps an unassigned slot apart from both the failure value -1 and any real
  // slot.
  int slot = -2;
  EXPECT_EQ(DrawsMadeBy([&] { slot = FxSpawnFlash(-5, 70, 0x8000 | 14); }), 0);
  ASSERT_EQ(slot, FX_FIRST_SLOT);
  // A flash writes the whole row: its position and graphic (high bit kept), scale 100, 768 in
  // column 12, and zero in every other column.
  const int want[FX_COLUMNS] = {FX_FLASH, -5, 70, 0, 0, 0, 0, 0, 0, 0x8000 | 14, 100, 0, 768, 0, 0, 0};
  for (int c = 0; c < FX_COLUMNS; ++c) EXPECT_EQ(EffectPool[c][slot], want[c]) << "column " << c;
  FillEffectPool();
  EXPECT_EQ(FxSpawnFlash(0, 0, 14), -1);
}

TEST_F(EffectSpawnTest, DebrisFieldsAndDrawOrder) {
  for (int screen : {0, 1}) {
    FxClearAll();
    // The three draws a debris spawn takes are recorded here: scale, rotation and spin. Reseeding
    // with the same value then makes the spawn receive those same outputs.
    KitSeedRandom(21);
    const int scale = KitRandom(50);
    const int rotation = KitRandom(1024);
    const int spin = KitRandom(32);
    KitSeedRandom(21);
    // FxSpawnDebris returns 1 on success rather than the slot number.
    EXPECT_EQ(FxSpawnDebris(40, -8, 512, 512, 19, screen), 1);
    const int s = FX_FIRST_SLOT;
    EXPECT_EQ(EffectPool[EC_KIND][s], FX_DEBRIS);
    EXPECT_EQ(EffectPool[EC_X][s], 40);
    EXPECT_EQ(EffectPool[EC_Y][s], -8);
    // Speed 512 at angle 512 gives cos times 512 just above -512, which truncates to -511.
    EXPECT_EQ(EffectPool[EC_VX][s], -511) << "pi is the single-precision value";
    EXPECT_EQ(EffectPool[EC_VY][s], 0);
    EXPECT_EQ(EffectPool[EC_FIXED_X][s], 40 * 256);
    EXPECT_EQ(EffectPool[EC_FIXED_Y][s], -8 * 256);
    EXPECT_EQ(EffectPool[EC_ANGLE][s], 512);
    EXPECT_EQ(EffectPool[EC_SPEED][s], 512);
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 19);
    EXPECT_EQ(EffectPool[EC_SCALE][s], 100 + scale);
    EXPECT_EQ(EffectPool[EC_ROTATION][s], rotation);
    // The spin is centred by subtracting 16 from its draw.
    EXPECT_EQ(EffectPool[EC_SPIN][s], spin - 16);
    EXPECT_EQ(EffectPool[EC_PARAM][s], screen ? FX_SCREEN_SPACE : 0);
    EXPECT_EQ(DrawsMadeBy([] { FxSpawnDebris(0, 0, 0, 0, 17, 0); }), 3);
  }
  FillEffectPool();
  int result = -1;
  // With a full pool no draw is taken and the result is 0, because the pool has no slot for the
  // piece.
  EXPECT_EQ(DrawsMadeBy([&] { result = FxSpawnDebris(0, 0, 0, 0, 17, 0); }), 0);
  EXPECT_EQ(result, 0);
}

TEST_F(EffectSpawnTest, RainDrawsGraphicSpeedAndXPerPieceThenThePiece) {
  KitSeedRandom(5);
  int graphic[4], speed[4], x[4];
  for (int i = 0; i < 4; ++i) {
    // For each piece, rain draws the graphic (17 plus a draw of 6), the speed (-256 times a draw
    // of 3) and x (a draw of 640), and then spawns that piece.
    graphic[i] = 17 + KitRandom(6);
    speed[i] = -256 * KitRandom(3);
    x[i] = KitRandom(640);
    // KitRandom(0) only advances the generator past the three draws the spawned piece takes.
    for (int k = 0; k < 3; ++k) KitRandom(0);  // the piece's own draws
  }
  KitSeedRandom(5);
  FxDebrisRain();
  ASSERT_EQ(CountEffects(FX_DEBRIS), 4);
  for (int i = 0; i < 4; ++i) {
    const int s = FX_FIRST_SLOT + i;
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], graphic[i]) << i;
    EXPECT_EQ(EffectPool[EC_SPEED][s], speed[i]) << i;
    EXPECT_EQ(EffectPool[EC_X][s], x[i]) << i;
    EXPECT_EQ(EffectPool[EC_Y][s], 0) << i;
    EXPECT_EQ(EffectPool[EC_ANGLE][s], 256) << i;
    EXPECT_EQ(EffectPool[EC_VX][s], 0) << i;
    // The angle is 256 and the speed is zero or negative, so each piece is still or moves upward.
    EXPECT_LE(EffectPool[EC_VY][s], 0) << "still or moving up";
    EXPECT_EQ(EffectPool[EC_PARAM][s], FX_SCREEN_SPACE) << i;
  }
  EXPECT_EQ(DrawsMadeBy([] { FxDebrisRain(); }), 4 * 6);
  FillEffectPool();
  // With no room, the three per-piece draws of graphic, speed and x still happen but the spawn
  // takes none: 4 × 3.
  EXPECT_EQ(DrawsMadeBy([] { FxDebrisRain(); }), 4 * 3);
}

TEST_F(EffectSpawnTest, BurstStartsPiecesOnACircleFlyingOut) {
  KitSeedRandom(9);
  int angle[3], graphic[3];
  for (int i = 0; i < 3; ++i) {
    angle[i] = KitRandom(1024);
    graphic[i] = 17 + KitRandom(6);
    for (int k = 0; k < 3; ++k) KitRandom(0);
  }
  KitSeedRandom(9);
  FxDebrisBurst(1000, 500, 3);
  ASSERT_EQ(CountEffects(FX_DEBRIS), 3);
  for (int i = 0; i < 3; ++i) {
    const int s = FX_FIRST_SLOT + i;
    // The angle is turned into radians as angle × pi / 512 using the single-precision pi, and each
    // piece starts 32 pixels out from the centre along that angle.
    const double a = angle[i] * static_cast<double>(3.1415927f) / 512;
    EXPECT_EQ(EffectPool[EC_X][s], 1000 + static_cast<int>(std::cos(a) * 32)) << i;
    EXPECT_EQ(EffectPool[EC_Y][s], 500 + static_cast<int>(std::sin(a) * 32)) << i;
    EXPECT_EQ(EffectPool[EC_ANGLE][s], angle[i]);
    EXPECT_EQ(EffectPool[EC_SPEED][s], 512);
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], graphic[i]);
    EXPECT_EQ(EffectPool[EC_PARAM][s], 0) << "map space";
  }
  // Each piece takes five draws: its angle and graphic, plus the three of the debris spawn. A full
  // pool leaves only the first two.
  EXPECT_EQ(DrawsMadeBy([] { FxDebrisBurst(0, 0, 5); }), 5 * 5);
  EXPECT_EQ(DrawsMadeBy([] { FxDebrisBurst(0, 0, 0); }), 0);
  FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([] { FxDebrisBurst(0, 0, 5); }), 5 * 2);
}

TEST_F(EffectSpawnTest, SetVyWritesOnlyARealSlot) {
  const int s = FxSpawnFlash(0, 0, 14);
  FxSetVy(s, -9);
  EXPECT_EQ(EffectPool[EC_VY][s], -9);
  // Slots -1 and FX_SLOTS lie outside the pool and are ignored, so a failed spawn's result can be
  // passed on without a check.
  FxSetVy(-1, 5);  // a failed spawn's slot: nothing happens
  FxSetVy(FX_SLOTS, 5);
}

}  // namespace
