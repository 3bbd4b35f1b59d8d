// Sheet loading: the files keep their filler on disk, every sprite gets the
// right rectangle of the right sheet, and missing sheets leave empty sprites.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/test_images.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/sprite_rects.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "support/headless_fixture.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// A colour that tells the sheet and (to within 4 pixels) the place; never the
// colour key.
uint32_t SheetColour(int sheet, int x, int y) {
  return static_cast<uint32_t>((sheet * 12 + 1) << 16 | (x / 4) << 8 | (y / 4));
}


class SpritesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseTempWorkingDir();
    fs::create_directories(dir / "dat");
    InitKit();
    KitSetMakeImageAlpha(1);
    KitSetFontName("ＭＳ ゴシック", 1);
    KitSetFontStyle(KIT_FONT_EDGED);
    textColour = KitMakeColour(255, 255, 255);
    textEdgeColour = 0;
    loadingFillColour = KitMakeColour(63, 0, 127);
    loadingPicture = 0;
    FramePacing.fpsWindowStartMs = 0;
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
  }
  void TearDown() override {
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    HeadlessTest::TearDown();
  }
  // Writes sheet s as the game ships it: a PNG with the filler in front.
  std::vector<uint8_t> writeSheet(int s, bool filler = true) {
    const int w = SheetSizeTable[s].width, h = SheetSizeTable[s].height;
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = SheetColour(s, x, y);
    std::vector<uint8_t> bytes = testimg::makeRgbPng(w, h, px);
    if (filler) std::copy(std::begin(SHEET_FILLER), std::end(SHEET_FILLER), bytes.begin());
    WriteFile(dir / SheetFileTable[s], bytes);
    return bytes;
  }
  // Draws the sprite at (0, 0) and checks it shows that rectangle of the sheet.
  void expectSprite(int id, int sheet, int x, int y, int w, int h) {
    SCOPED_TRACE(testing::Message() << "sprite " << id);
    uint32_t* f = kit::backBuffer();
    std::fill(f, f + 640 * 480, 0xFFFFFFu);
    ASSERT_GT(SpriteTable[id], 0);
    KitDrawImage(0, 0, SpriteTable[id], 1);
    const int vw = std::min(w, 640), vh = std::min(h, 480);
    for (int j = 0; j < vh; ++j)
      for (int i = 0; i < vw; ++i)
        if (f[j * 640 + i] != SheetColour(sheet, x + i, y + j)) {
          ADD_FAILURE() << "pixel " << i << "," << j << " is " << std::hex << f[j * 640 + i];
          return;
        }
    if (w < 640) {
      EXPECT_EQ(f[vw], 0xFFFFFFu) << "wider than its rectangle";
    }
    if (h < 480) {
      EXPECT_EQ(f[vh * 640], 0xFFFFFFu) << "taller than its rectangle";
    }
  }
};

TEST_F(SpritesTest, LoadsEverySheetWithoutTouchingTheFiles) {
  std::vector<std::vector<uint8_t>> onDisk(SHEET_COUNT);
  for (int k = 0; k < SHEET_LOAD_COUNT; ++k) onDisk[static_cast<size_t>(SheetLoadOrder[k])] = writeSheet(SheetLoadOrder[k]);
  const auto before = fs::last_write_time(dir / "dat/ch00.dat");

  const int capture = LoadGraphics();
  ASSERT_GT(capture, 0);
  EXPECT_EQ(SpriteTable[SPR_CAPTURE], capture);

  for (int k = 0; k < SHEET_LOAD_COUNT; ++k) {
    const int s = SheetLoadOrder[k];
    EXPECT_EQ(ReadFile(dir / SheetFileTable[s]), onDisk[static_cast<size_t>(s)]) << "sheet " << s << " changed";
  }
  EXPECT_EQ(fs::last_write_time(dir / "dat/ch00.dat"), before);

  // The loading screen ran over the loading picture, which is gone afterwards.
  EXPECT_GT(host->presents(), 100);
  EXPECT_EQ(host->lastFrame()[100 * 640 + 320], SheetColour(19, 320, 100));
  EXPECT_GT(loadingPicture, 0);
  EXPECT_EQ(KitDrawImage(0, 0, loadingPicture, 1), -1);

  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) {
    const SpriteRect& r = SpriteRectTable[i];
    expectSprite(r.id, r.sheet, r.x, r.y, r.width, r.height);
  }
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col)
      expectSprite(SmallGlyphId(row, col), 1, SmallGlyphX(row, col), SmallGlyphY(row, col), 16, 16);
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col)
      expectSprite(BigGlyphId(row, col), 1, BigGlyphX(row, col), BigGlyphY(row, col), 24, 32);
  for (int s = 0; s < 2; ++s)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) expectSprite(TileId(s, row, col), 11 + s, 64 * col, 64 * row, 64, 64);
  for (int id : {4, 31, 48, 49, 88, 175, 252, 255}) EXPECT_EQ(SpriteTable[id], 0) << id;

  // The capture image is blank (transparent) before the first capture.
  uint32_t* f = kit::backBuffer();
  std::fill(f, f + 640 * 480, 0x123456u);
  EXPECT_EQ(KitDrawImage(0, 0, capture, 1), 0);
  EXPECT_EQ(f[240 * 640 + 320], 0x123456u);
}

TEST_F(SpritesTest, MissingAndDamagedSheetsLeaveEmptySprites) {
  writeSheet(1);
  writeSheet(2, false);  // a plain PNG loads too
  std::vector<uint8_t> broken = writeSheet(3);
  broken.resize(broken.size() / 2);
  WriteFile(dir / SheetFileTable[3], broken);

  EXPECT_EQ(LoadSheet(0), -1);
  EXPECT_EQ(LoadSheet(4), -1);   // no such sheet
  EXPECT_EQ(LoadSheet(-1), -1);
  EXPECT_EQ(LoadSheet(20), -1);
  EXPECT_EQ(LoadSheet(3), -1);
  const int one = LoadSheet(1);
  EXPECT_GT(one, 0);
  KitDeleteImage(one);

  const int capture = LoadGraphics();
  EXPECT_GT(capture, 0);
  // Without its picture the loading screen was purple.
  EXPECT_EQ(host->lastFrame()[100 * 640 + 320], 0x3F007Fu);
  EXPECT_EQ(loadingPicture, -1);
  expectSprite(SPR_SMALL_FONT + 'A', 1, 16 * 1, 16 + 16, 16, 16);
  expectSprite(769, 2, 0, 0, 64, 64);
  for (int id : {16, 1038, 1536, 1663, 1808}) {
    EXPECT_EQ(SpriteTable[id], -1) << id;
    DrawSprite(0, 0, id);  // draws nothing, no harm
  }
}

}  // namespace
