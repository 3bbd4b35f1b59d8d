// Kit-font text: the edged style the game uses, and a missing font.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/text.h"
#include "support/headless_fixture.h"

namespace {

class TextTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
    KitSetFontSize(12);
    KitSetFontWeight(3);
    KitSetFontName("ＭＳ ゴシック", 1);
    KitSetFontStyle(KIT_FONT_EDGED);
  }
  void TearDown() override {
    kit::overrideFontFiles(nullptr);
    HeadlessTest::TearDown();
  }
  static constexpr uint32_t kBackground = 0x3F007F;
  struct Ink {
    std::set<uint32_t> colours;
    int minX = 640, minY = 480, maxX = -1, maxY = -1, count = 0;
  };
  Ink ink() {
    Ink r;
    const uint32_t* f = kit::backBuffer();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (f[y * 640 + x] != kBackground) {
          r.colours.insert(f[y * 640 + x]);
          r.minX = std::min(r.minX, x);
          r.minY = std::min(r.minY, y);
          r.maxX = std::max(r.maxX, x);
          r.maxY = std::max(r.maxY, y);
          ++r.count;
        }
    return r;
  }
};

TEST_F(TextTest, EdgedTextIsTwoColoursBelowAndRightOfItsCorner) {
  const std::string font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  const std::vector<std::string> files = {font};
  kit::overrideFontFiles(&files);
  ASSERT_EQ(KitDrawText(4, 464, "■■□□ NOW LOADING ■■□□", KitMakeColour(255, 255, 255), 0), 0);
  const Ink a = ink();
  // White glyphs, a black edge, nothing anti-aliased in between.
  EXPECT_EQ(a.colours, (std::set<uint32_t>{0xFFFFFF, 0x000000}));
  EXPECT_GE(a.minX, 4);
  EXPECT_GE(a.minY, 464);
  EXPECT_LE(a.maxY, 479);
  // 21 characters: eight full-width squares of 12 px, 13 half-width cells.
  EXPECT_GT(a.maxX - a.minX, 8 * 12 + 13 * 6 - 8);
  EXPECT_LT(a.maxX - a.minX, 8 * 12 + 13 * 6 + 8);

  // Every white pixel is surrounded by white or black only: the edge closes
  // the glyphs off from the background.
  const uint32_t* f = kit::backBuffer();
  for (int y = a.minY; y <= a.maxY; ++y)
    for (int x = a.minX; x <= a.maxX; ++x) {
      if (f[y * 640 + x] != 0xFFFFFF) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) ASSERT_NE(f[(y + dy) * 640 + x + dx], kBackground) << x << "," << y;
    }

  // Japanese help lines render; the tint and blend apply to text too.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetTint(255, 0, 0);
  KitDrawText(100, 100, "プレイヤー初期ストック数を変更します", KitMakeColour(255, 255, 255), 0);
  KitSetTint(255, 255, 255);
  const Ink j = ink();
  EXPECT_EQ(j.colours, (std::set<uint32_t>{0xFF0000, 0x000000}));
  EXPECT_GT(j.maxX - j.minX, 18 * 12 - 6);

  // Plain style: no edge.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetFontStyle(KIT_FONT_NORMAL);
  KitDrawText(10, 10, "ABC", KitMakeColour(255, 255, 255), 0);
  EXPECT_EQ(ink().colours, (std::set<uint32_t>{0xFFFFFF}));

  // Far off or empty: nothing, no harm.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetFontStyle(KIT_FONT_EDGED);
  KitDrawText(INT_MIN, INT_MAX, "ABC", 0xFFFFFF, 0);
  KitDrawText(-30000, 5, "ABC", 0xFFFFFF, 0);
  KitDrawText(0, 0, "", 0xFFFFFF, 0);
  KitDrawText(0, 0, nullptr, 0xFFFFFF, 0);
  KitDrawText(0, 0, "\xFF\xFE\xE3\x81", 0xFFFFFF, 0);  // broken UTF-8 is skipped
  EXPECT_EQ(ink().count, 0);
}

TEST_F(TextTest, MissingFontDrawsNothingAndSaysSoOnce) {
  const std::vector<std::string> none = {"/nonexistent/velmora-font.ttf"};
  kit::overrideFontFiles(&none);
  testing::internal::CaptureStderr();
  KitDrawText(4, 464, "NOW LOADING", 0xFFFFFF, 0);
  KitDrawText(4, 100, "NOW LOADING", 0xFFFFFF, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ink().count, 0);
  EXPECT_NE(err.find("/nonexistent/velmora-font.ttf"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported more than once: " << err;
}

}  // namespace
