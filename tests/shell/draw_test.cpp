// Drawing helpers: where numbers, times and bitmap text put their glyphs, the
// blend cache, the fade box and sprite-id checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/raster.h"
#include "platform/test_images.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "shell/text_table.h"
#include "support/headless_fixture.h"

namespace {

// Each glyph sprite is one pixel whose colour names its id, so the frame
// records what was drawn where.
constexpr uint32_t kMark = 0x100000;

class DrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    // The blend cache and the kit's blend state both outlive a test; start
    // them agreeing.
    SetBlend(BLEND_ALPHA, 1);
    SetBlend(BLEND_NONE, 0);
    KitSetTint(255, 255, 255);
    for (int id = 128; id < 400; ++id) SpriteTable[id] = testimg::loadBmp32(1, 1, {0xFF000000u | kMark | static_cast<uint32_t>(id)});
    clear();
  }
  void TearDown() override {
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    HeadlessTest::TearDown();
  }
  void clear() { std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, 0u); }
  // (x - x0, sprite id) of every glyph drawn on row y, left to right.
  std::vector<std::pair<int, int>> glyphs(int x0, int y) {
    std::vector<std::pair<int, int>> out;
    const uint32_t* f = kit::backBuffer();
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = f[y * 640 + x];
      if (p) out.emplace_back(x - x0, static_cast<int>(p & 0xFFFF));
    }
    return out;
  }
  using G = std::vector<std::pair<int, int>>;
};

constexpr int D = 176;  // small-font '0'

TEST_F(DrawTest, NumbersAreRightAlignedOnATwelvePixelPitch) {
  struct Case {
    int value, digits;
    bool pad;
    G expected;
  };
  const Case cases[] = {
      {7, 4, false, {{40, D + 7}}},
      {7, 4, true, {{4, D}, {16, D}, {28, D}, {40, D + 7}}},
      {12345, 4, false, {{4, D + 2}, {16, D + 3}, {28, D + 4}, {40, D + 5}}},
      {-5, 2, false, {{4, 191}, {16, D + 5}}},
      {0, 3, false, {{28, D}}},
      {-40, 3, true, {{-8, 191}, {4, D}, {16, D + 4}, {28, D}}},
      // The most negative int: its magnitude has ten digits.
      {INT_MIN, 10, false, {{-8, 191}, {4, D + 2}, {16, D + 1}, {28, D + 4}, {40, D + 7}, {52, D + 4},
                            {64, D + 8}, {76, D + 3}, {88, D + 6}, {100, D + 4}, {112, D + 8}}},
  };
  for (const Case& c : cases) {
    clear();
    DrawNumber(200, 50, c.value, c.digits, c.pad);
    EXPECT_EQ(glyphs(200, 50), c.expected) << c.value << " in " << c.digits;
  }
}

TEST_F(DrawTest, TimesShowTheirFields) {
  constexpr int C = 186;  // ':'
  clear();
  DrawTimeHMS(100, 10, 3725);  // 1:02:05
  EXPECT_EQ(glyphs(100, 10), (G{{48, D + 1}, {58, C}, {68, D}, {80, D + 2}, {90, C}, {100, D}, {112, D + 5}}));
  clear();
  DrawTimeHMS(100, 10, 360000);  // 100:00:00
  EXPECT_EQ(glyphs(100, 10),
            (G{{24, D + 1}, {36, D}, {48, D}, {58, C}, {68, D}, {80, D}, {90, C}, {100, D}, {112, D}}));
  clear();
  DrawTimeHMS(100, 10, 10000 * 3600 + 59);  // hours capped at 9999
  EXPECT_EQ(glyphs(100, 10),
            (G{{12, D + 9}, {24, D + 9}, {36, D + 9}, {48, D + 9}, {58, C}, {68, D}, {80, D}, {90, C}, {100, D + 5},
               {112, D + 9}}));
  clear();
  DrawTimeHMS(100, 10, -1);
  EXPECT_TRUE(glyphs(100, 10).empty());

  clear();
  DrawTimeMs(100, 10, 61234);  // 1:01:234
  EXPECT_EQ(glyphs(100, 10), (G{{48, D + 1}, {58, C}, {68, D}, {80, D + 1}, {90, C}, {100, D + 2}, {112, D + 3},
                                {124, D + 4}}));
  clear();
  DrawTimeMs(100, 10, 60 * 60 * 1000);  // 60:00:000
  EXPECT_EQ(glyphs(100, 10), (G{{36, D + 6}, {48, D}, {58, C}, {68, D}, {80, D}, {90, C}, {100, D}, {112, D},
                                {124, D}}));
  clear();
  DrawTimeMs(100, 10, INT_MAX);  // minutes capped at 999
  const G big = glyphs(100, 10);
  ASSERT_GE(big.size(), 3u);
  EXPECT_EQ(std::vector<G::value_type>(big.begin(), big.begin() + 3), (G{{24, D + 9}, {36, D + 9}, {48, D + 9}}));
  clear();
  DrawTimeMs(100, 10, -5);
  EXPECT_TRUE(glyphs(100, 10).empty());
}

TEST_F(DrawTest, BitmapTextAdvancesAndSkipsSpaces) {
  DrawSmallText(10, 5, "A B");
  EXPECT_EQ(glyphs(10, 5), (G{{0, 128 + 'A'}, {18, 128 + 'B'}}));
  clear();
  DrawBigText(10, 5, "AB C");
  EXPECT_EQ(glyphs(10, 5), (G{{0, 159 + 'A'}, {20, 159 + 'B'}, {50, 159 + 'C'}}));
  clear();
  DrawSmallTextIdx(0, 7, TXT_YES);
  EXPECT_EQ(glyphs(0, 7), (G{{0, 128 + 'Y'}, {12, 128 + 'E'}, {24, 128 + 'S'}}));
  clear();
  // Text ids outside the table, the end entry and null texts draw nothing.
  for (int id : {-1, int{TEXT_END}, int{TEXT_COUNT}, 5000}) {
    DrawSmallTextIdx(0, 7, id);
    DrawBigTextIdx(0, 7, id);
    DrawTextLine(0, 7, id);
  }
  DrawSmallText(0, 7, nullptr);
  EXPECT_TRUE(glyphs(0, 7).empty());
}

TEST_F(DrawTest, SpritesMirrorAndBadIdsDrawNothing) {
  SpriteTable[50] = testimg::loadBmp32(2, 1, {0xFF0000FFu, 0xFF00FF00u});
  DrawSprite(10, 10, 50);
  DrawSprite(20, 10, SPR_MIRROR | 50);
  EXPECT_EQ(glyphs(0, 10), (G{{10, 0xFF}, {11, 0xFF00}, {20, 0xFF00}, {21, 0xFF}}));
  // The table index is the id's low 14 bits: higher bits are ignored.
  clear();
  DrawSprite(10, 12, 0x8000 | 50);
  DrawSprite(20, 12, 0x8000 | SPR_MIRROR | 50);
  EXPECT_EQ(glyphs(0, 12), (G{{10, 0xFF}, {11, 0xFF00}, {20, 0xFF00}, {21, 0xFF}}));
  clear();
  SpriteTable[SPR_CAPTURE] = testimg::loadBmp32(1, 1, {0xFF000001u});
  for (int id : {-1, 2049, 0x3FFF, 0x8000 | 5, INT_MIN, int{SPR_MIRROR} | 2049, 0, 4})
    DrawSprite(30, 30, id);
  for (int id : {-1, 2049, INT_MIN, 0}) DrawSpriteRot(30, 30, 1.0f, 0.0f, id);
  EXPECT_TRUE(glyphs(0, 30).empty());
  DrawSprite(30, 30, SPR_CAPTURE);
  EXPECT_EQ(glyphs(0, 30), (G{{30, 1}}));
  // The rotated draw takes the mirror flag off and mirrors the picture.
  clear();
  DrawSpriteRot(100, 10, 1.0f, 0.0f, 50);
  DrawSpriteRot(200, 10, 1.0f, 0.0f, SPR_MIRROR | 50);
  EXPECT_EQ(glyphs(0, 10), (G{{99, 0xFF}, {100, 0xFF00}, {199, 0xFF00}, {200, 0xFF}}));
}

TEST_F(DrawTest, BlendCacheAndFadeBox) {
  kit::RasterState& s = kit::rasterState();
  SetBlend(BLEND_ALPHA, 300);
  EXPECT_EQ(s.mode, BLEND_ALPHA);
  EXPECT_EQ(s.parameter, 255);
  // The same pair again is not sent: a change made behind the cache stays.
  KitSetBlend(BLEND_ADD, 7);
  SetBlend(BLEND_ALPHA, 255);
  EXPECT_EQ(s.mode, BLEND_ADD);
  SetBlend(BLEND_ALPHA, 254);
  EXPECT_EQ(s.mode, BLEND_ALPHA);
  EXPECT_EQ(s.parameter, 254);

  SetBlend(BLEND_NONE, 0);
  FadeBox(0);
  EXPECT_EQ(s.mode, BLEND_NONE);
  EXPECT_TRUE(glyphs(0, 0).empty());
  FadeBox(-256);
  EXPECT_EQ(s.mode, BLEND_ALPHA);
  EXPECT_EQ(s.parameter, 255);
  EXPECT_EQ(kit::backBuffer()[0], 0x00001Fu);
  EXPECT_EQ(kit::backBuffer()[640 * 480 - 1], 0x00001Fu);
  FadeBox(INT_MIN);
  EXPECT_EQ(s.parameter, 255);
  clear();
  FadeBox(128);
  EXPECT_EQ(kit::backBuffer()[320], 0x000010u);  // round(31 * 128 / 255)

  KitSetTint(1, 2, 3);
  ResetTint();
  EXPECT_FALSE(s.tinted());
  SetBlend(BLEND_NONE, 0);
}

TEST_F(DrawTest, CaptureScreenFillsSpriteCapture) {
  KitSetMakeImageAlpha(1);
  SpriteTable[SPR_CAPTURE] = KitMakeImage(640, 480);
  kit::backBuffer()[5 * 640 + 7] = 0x00FF00;
  CaptureScreen();
  clear();
  DrawSprite(0, 0, SPR_CAPTURE);
  EXPECT_EQ(kit::backBuffer()[5 * 640 + 7], 0x00FF00u);
}

}  // namespace
