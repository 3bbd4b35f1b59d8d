// Drawing the effect pool: which layer each effect belongs to, the blend of
// each kind, the after-image tint, the popup text's zoom and wave, the item
// icons, and the random draws of the drifting particles.
#include <gtest/gtest.h>

#include <string>

#include "actors/effects.h"
#include "actors/fake_sprites.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "support/golden.h"

using testmaps::DrawsMadeBy;

namespace {

constexpr int CAM_X = 1000;
constexpr int CAM_Y = 2000;

class EffectDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    testmaps::ResetTables();
    fakesprites::ClearSprites();
    fakesprites::MakeFonts();
    fakesprites::MakeEffectSprites();
    testmaps::MakeMap(40, 40);
    liveMap[MF_CAMERA_X] = CAM_X;
    liveMap[MF_CAMERA_Y] = CAM_Y;
    next_ = FX_FIRST_SLOT;
  }
  void TearDown() override {
    SetBlend(BLEND_NONE, 255);
    fakesprites::ClearSprites();
    HeadlessTest::TearDown();
  }

  // An effect written straight into the next slot; (sx, sy) is where it
  // shows on the screen.
  int Put(int kind, int sx, int sy, int graphic, int age, int scale = 100, int rotation = 0, int param = 0) {
    const int s = next_++;
    const bool screen = (param & FX_SCREEN_SPACE) != 0;
    EffectPool[EC_KIND][s] = kind;
    EffectPool[EC_X][s] = screen ? sx : sx + CAM_X;
    EffectPool[EC_Y][s] = screen ? sy : sy + CAM_Y;
    EffectPool[EC_GRAPHIC][s] = graphic;
    EffectPool[EC_AGE][s] = age;
    EffectPool[EC_SCALE][s] = scale;
    EffectPool[EC_ROTATION][s] = rotation;
    EffectPool[EC_PARAM][s] = param;
    return s;
  }

  // A background with stripes of colour and grey, so that every blend shows.
  static void Background() {
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    for (int i = 0; i < 16; ++i) {
      const int v = 30 + 10 * i;
      KitDrawRect(40 * i, 0, 40 * i + 40, 480, KitMakeColour(v, 60 + (i % 3) * 40, 200 - v / 2), 1);
    }
  }

  // Back layer, what the objects would draw (grey bands over the lower half
  // of each row), front layer.
  void DrawBothLayers() {
    Background();
    FxDrawLayer(1);
    SetBlend(BLEND_NONE, 255);
    KitDrawRect(0, 300, 640, 340, KitMakeColour(128, 128, 128), 1);
    KitDrawRect(0, 410, 640, 450, KitMakeColour(128, 128, 128), 1);
    FxDrawLayer(0);
    KitPresent();
  }

  int next_ = FX_FIRST_SLOT;
};

// One effect of each kind on both layers: the back layer (left half) is cut
// by the grey bands, the front layer (right half) covers them.
TEST_F(EffectDrawTest, EveryKindOnBothLayers) {
  for (int layer = 0; layer < 2; ++layer) {
    const int back = layer == 1 ? FX_BACK_LAYER : 0;
    const int x0 = layer == 1 ? 0 : 320;
    const int y = 300;
    Put(FX_SPARK, x0 + 24, y, back | 64, 0, 320, 100);
    Put(FX_SPARK, x0 + 64, y, back | 68, 8, 160, 0);
    Put(FX_AFTERIMAGE, x0 + 84, y - 8, back | 14, 0);
    Put(FX_AFTERIMAGE, x0 + 120, y - 8, back | 14 | SPR_MIRROR, 9);
    Put(FX_ITEM, x0 + 156, y - 16, back | 39, 3, 0, 0, ITEM_GEM);
    Put(FX_FLASH, x0 + 210, y, back | 72, 0, 100, 768);
    Put(FX_FLASH, x0 + 240, y, back | 72, 12, 100, 768);
    Put(FX_DEBRIS, x0 + 264, y, back | 20, 0, 150, 200);
    Put(FX_DEBRIS, x0 + 290, y, back | 20, 10, 150, 200);
    Put(FX_DRIFT, x0 + 40, y - 60, back | 80, 40, 200, 0);
    Put(FX_POPUP, x0 + 120, 410, back, 70, 0, 0, 0);
    Put(FX_BOSS_TAG, x0 + 100, y - 60, back | 64, 5);  // draws nothing
    Put(8, x0 + 140, y - 60, back | 64, 5);            // not a kind: nothing
    Put(FX_POPUP, x0 + 100, 200, back, 50, 0, 0, 7);   // no such text
  }
  // Screen-space effects ignore the camera.
  Put(FX_DEBRIS, 600, 40, 21, 0, 100, 0, FX_SCREEN_SPACE);
  Put(FX_POPUP, 560, 440, 0, 40, 0, 0, 2 | FX_SCREEN_SPACE);
  KitSeedRandom(37564);
  DrawBothLayers();
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("actors", "effects_layers")));
}

// The popup text shrinks in from 3.56 times its size, rides its wave, and
// shrinks away from its last character on, each character one frame ahead
// of the one before it.
TEST_F(EffectDrawTest, PopupZoomAndWave) {
  const int ages[] = {0, 12, 28, 40, 66, 74, 84, 88};
  for (int i = 0; i < 8; ++i) Put(FX_POPUP, 80 + 320 * (i % 2), 50 + 60 * (i / 2) + 10, 0, ages[i], 0, 0, i % 5);
  DrawBothLayers();
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("actors", "effects_popups")));
}

TEST_F(EffectDrawTest, AfterTheFrontLayerTheBlendIsOpaque) {
  // The front layer ends opaque even when its last effect was additive;
  // the back layer leaves the last blend in force.
  const int white = fakesprites::MakeBox(4, 4, fakesprites::Rgb(100, 100, 100), fakesprites::Rgb(100, 100, 100));
  SpriteTable[300] = white;
  for (int layer : {1, 0}) {
    next_ = FX_FIRST_SLOT;
    FxClearAll();
    Put(FX_SPARK, 600, 400, (layer ? FX_BACK_LAYER : 0) | 64, 0);
    SetBlend(BLEND_NONE, 255);
    KitDrawRect(0, 0, 640, 480, KitMakeColour(100, 0, 0), 1);
    FxDrawLayer(layer);
    DrawSprite(10, 10, 300);
    KitPresent();
    const uint32_t px = host->lastFrame()[11 * 640 + 11] & 0xFFFFFF;
    EXPECT_EQ(px, layer ? 0xC86464u : 0x646464u) << "layer " << layer;
  }
}

TEST_F(EffectDrawTest, DriftsDrawOneNumberEachInTheirOwnLayer) {
  Put(FX_DRIFT, 10, 10, FX_BACK_LAYER | 80, 3);
  Put(FX_DRIFT, 30, 10, FX_BACK_LAYER | 80, 50);
  Put(FX_DRIFT, 50, 10, 80, 7);
  Put(FX_SPARK, 70, 10, 64, 7);
  Put(FX_DEBRIS, 90, 10, FX_BACK_LAYER | 17, 7);
  EXPECT_EQ(DrawsMadeBy([] { FxDrawLayer(1); }), 2);
  EXPECT_EQ(DrawsMadeBy([] { FxDrawLayer(0); }), 1);
  EXPECT_EQ(DrawsMadeBy([] { FxDrawLayer(2); }), 0) << "a layer no effect belongs to";
}

TEST_F(EffectDrawTest, ItemIconsByOffset) {
  struct Case {
    int offset;
    bool end;
    int sprite;  // drawn, or 0
  } const cases[] = {
      {0, false, 41}, {4, false, 39}, {12, false, 42}, {20, false, 44}, {24, false, 46},
      {28, true, 0},  {32, true, 0},  {-4, true, 0},   {2, true, 0},    {-2147483647 - 1, true, 0},
  };
  SpriteTable[41] = fakesprites::MakeBox(32, 32, fakesprites::Rgb(10, 10, 10), fakesprites::Rgb(10, 10, 10));
  for (const Case& c : cases) {
    SetBlend(BLEND_NONE, 255);
    KitDrawRect(0, 0, 640, 480, KitMakeColour(7, 7, 7), 1);
    EXPECT_EQ(ItemDrawIcon(100, 100, c.offset), c.end) << c.offset;
    KitPresent();
    int inked = 0;
    for (uint32_t p : host->lastFrame()) inked += (p & 0xFFFFFF) != 0x070707u;
    if (c.sprite == 0) {
      EXPECT_EQ(inked, 0) << c.offset;
    } else {
      EXPECT_GT(inked, 0) << c.offset;
      kit::Image* img = kit::findImage(SpriteTable[c.sprite]);
      ASSERT_NE(img, nullptr);
      // The icon's top-left pixel (or the first inked one) lands at (100, 100) onward.
      bool found = false;
      for (int y = 0; y < 32 && !found; ++y)
        for (int x = 0; x < 32 && !found; ++x)
          if ((img->row(y)[x] >> 24) != 0) {
            EXPECT_EQ(host->lastFrame()[(100 + y) * 640 + 100 + x] & 0xFFFFFF, img->row(y)[x] & 0xFFFFFF) << c.offset;
            found = true;
          }
      EXPECT_TRUE(found);
    }
  }
}

}  // namespace
