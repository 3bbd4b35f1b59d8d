// The sprite rectangle table is shared by the loader and the content builder;
// a wrong record silently loses or misplaces a picture, so check its shape.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "shell/sprite_rects.h"
#include "shell/sprites.h"

namespace {

// True only for a rectangle of positive size wholly within the sheet; on a 512-wide sheet x=480,
// w=32 passes (480+32 ≤ 512) but w=33 fails. The sheet index is not range-checked here, so callers
// pass a valid one.
bool Inside(int sheet, int x, int y, int w, int h) {
  const SheetSize& s = SheetSizeTable[sheet];
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= s.width && y + h <= s.height;
}

TEST(SpriteRects, TableHasAllRecordsPerSheetAndEndMarker) {
  // The read limit bounds the scan, so a table that lacks its end marker still ends the loop and
  // fails the count check instead.
  int n = 0;
  while (n < SPRITE_RECT_READ_LIMIT && SpriteRectTable[n].sheet >= 0) ++n;
  EXPECT_EQ(n, SPRITE_RECT_COUNT);
  EXPECT_EQ(SpriteRectTable[SPRITE_RECT_COUNT].sheet, -1);

  std::map<int, int> perSheet;
  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) ++perSheet[SpriteRectTable[i].sheet];
  // Together these counts sum to 230, so this check also pins the total record count; sheets that
  // are not listed must have no records at all.
  const std::map<int, int> expected = {{0, 15}, {1, 92}, {2, 52}, {3, 32}, {9, 7},  {10, 6},
                                       {12, 1}, {15, 3}, {16, 6}, {17, 4}, {18, 12}};
  EXPECT_EQ(perSheet, expected);

  // Records come grouped by sheet in load order.
  int lastSheetPos = -1;
  // pos is the sheet's index in SheetLoadOrder. Positions may repeat or rise but never fall, so
  // each sheet's records form one run in load order; a record of sheet 0 after one of sheet 1
  // gives positions 2 then 1 and fails.
  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) {
    int pos = -1;
    for (int k = 0; k < SHEET_LOAD_COUNT; ++k)
      if (SheetLoadOrder[k] == SpriteRectTable[i].sheet) pos = k;
    // A sheet outside the load order would leave pos at -1, which the monotonic check alone would
    // miss for the first record.
    ASSERT_GE(pos, 0) << "record " << i << " cuts a sheet that is never loaded";
    EXPECT_GE(pos, lastSheetPos) << "record " << i;
    lastSheetPos = pos;
  }
}

TEST(SpriteRects, EveryRectangleLiesInsideItsSheetAndIdsAreDistinct) {
  std::set<int> ids;
  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) {
    const SpriteRect& r = SpriteRectTable[i];
    ASSERT_GE(r.sheet, 0);
    ASSERT_LT(r.sheet, SHEET_COUNT);
    EXPECT_TRUE(Inside(r.sheet, r.x, r.y, r.width, r.height))
        << "id " << r.id << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_GT(r.id, 0);
    EXPECT_LT(r.id, SPR_CAPTURE);
    // std::set::insert returns false in .second when the id is already present, so the second
    // record cutting an id fails here.
    EXPECT_TRUE(ids.insert(r.id).second) << "id " << r.id << " cut twice";
    // Glyph and tile ids are filled by their grids, never by a record.
    EXPECT_FALSE(r.id >= SMALL_GLYPH_FIRST_ID && r.id < BIG_GLYPH_FIRST_ID + BIG_GLYPH_ROWS * BIG_GLYPH_COLS)
        << r.id;
    // The span covers two sheets' worth of tile ids.
    EXPECT_FALSE(r.id >= TILE_FIRST_ID && r.id < TILE_FIRST_ID + 2 * TILES_PER_SHEET) << r.id;
  }
  // Spot checks of records spelled out as ranges.
  const SpriteRect* r87 = nullptr;
  const SpriteRect* r776 = nullptr;
  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) {
    if (SpriteRectTable[i].id == 87) r87 = &SpriteRectTable[i];
    if (SpriteRectTable[i].id == 776) r776 = &SpriteRectTable[i];
  }
  // The pointers are dereferenced below only once both records are known to exist.
  ASSERT_TRUE(r87 && r776);
  EXPECT_EQ(r87->x, 224);
  EXPECT_EQ(r87->y, 384);
  EXPECT_EQ(r776->x, 448);
  EXPECT_EQ(r776->y, 0);
  // Never cut.
  for (int id : {4, 31, 48, 49, 88, 175, 252, 255}) EXPECT_EQ(ids.count(id), 0u) << id;
}

TEST(SpriteRects, GlyphAndTileGridsFitTheirSheetsAndMatchCharacterCodes) {
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col)
      EXPECT_TRUE(Inside(GLYPH_SHEET, SmallGlyphX(row, col), SmallGlyphY(row, col), SMALL_GLYPH_W, SMALL_GLYPH_H));
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col)
      EXPECT_TRUE(Inside(GLYPH_SHEET, BigGlyphX(row, col), BigGlyphY(row, col), BIG_GLYPH_W, BIG_GLYPH_H));
  // Row 0, column 0 of the small grid is the character '0', and the other cells follow in
  // character-code order.
  EXPECT_EQ(SmallGlyphId(0, 0), SPR_SMALL_FONT + '0');
  EXPECT_EQ(SmallGlyphId(2, 15), SPR_SMALL_FONT + 0x5F);
  // This cell of the small grid holds an icon rather than a character.
  EXPECT_EQ(SmallGlyphId(2, 12), SPR_GEM_ICON);
  EXPECT_EQ(BigGlyphId(0, 0), SPR_BIG_FONT + 'A');
  EXPECT_EQ(BigGlyphId(1, 13), SPR_BIG_FONT + 0x5C);
  // These absolute pixels pin the grid arithmetic, so a change of cell size or origin fails here
  // even while every Inside check still passes.
  EXPECT_EQ(SmallGlyphX(1, 3), 48);
  EXPECT_EQ(SmallGlyphY(1, 3), 32);
  EXPECT_EQ(BigGlyphX(1, 2), 48);
  EXPECT_EQ(BigGlyphY(1, 2), 352);

  // No table rectangle of sheet 1 overlaps a glyph cell.
  auto overlaps = [](const SpriteRect& r, int x, int y, int w, int h) {
    // Half-open intervals: rectangles that only share an edge, such as r.x + r.width == x, do not
    // count as overlapping.
    return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
  };
  for (int i = 0; i < SPRITE_RECT_COUNT; ++i) {
    const SpriteRect& r = SpriteRectTable[i];
    if (r.sheet != GLYPH_SHEET) continue;
    EXPECT_FALSE(overlaps(r, 0, SMALL_GLYPH_Y0, SMALL_GLYPH_COLS * SMALL_GLYPH_W, SMALL_GLYPH_ROWS * SMALL_GLYPH_H))
        << r.id;
    EXPECT_FALSE(overlaps(r, 0, BIG_GLYPH_Y0, BIG_GLYPH_COLS * BIG_GLYPH_W, BIG_GLYPH_ROWS * BIG_GLYPH_H)) << r.id;
  }

  EXPECT_EQ(TileId(0, 0, 0), SPR_TILE0);
  // Together with 1600 for cell (1, 0, 0), this puts the second tile sheet's 8x8 grid on the 64
  // consecutive ids 1600..1663.
  EXPECT_EQ(TileId(1, 7, 7), 1663);
  EXPECT_EQ(TileId(1, 0, 0), 1600);
  // Cell (7, 7) is the grid's far corner, so if it fits, the whole grid fits.
  EXPECT_TRUE(Inside(TILE_SHEET_FIRST, TileX(7, 7), TileY(7, 7), TILE_SIZE, TILE_SIZE));
  EXPECT_TRUE(Inside(TILE_SHEET_SECOND, TileX(7, 7), TileY(7, 7), TILE_SIZE, TILE_SIZE));
}

TEST(SpriteRects, SheetFilesSizesAndLoadOrder) {
  for (int s = 0; s < SHEET_COUNT; ++s) {
    // Sheets 4 to 8 have an empty file name; every other sheet is named after its two-digit index,
    // so sheet 9 is "dat/ch09.dat".
    bool absent = s >= 4 && s <= 8;
    EXPECT_EQ(std::strlen(SheetFileTable[s]) == 0, absent) << s;
    if (!absent) {
      char name[16];
      std::snprintf(name, sizeof name, "dat/ch%02d.dat", s);
      EXPECT_STREQ(SheetFileTable[s], name);
    }
  }
  // The loaded sheets are exactly those with records, plus 11 and 19; sheet 19 is loaded first.
  const int order[] = {19, 0, 1, 2, 3, 9, 10, 11, 12, 15, 16, 17, 18};
  for (int k = 0; k < SHEET_LOAD_COUNT; ++k) {
    EXPECT_EQ(SheetLoadOrder[k], order[k]);
    EXPECT_GT(SheetSizeTable[order[k]].width, 0);
  }
  EXPECT_EQ(SheetSizeTable[19].width, 640);
  EXPECT_EQ(SheetSizeTable[19].height, 480);
  EXPECT_EQ(SheetSizeTable[9].width, 960);
  EXPECT_EQ(SheetSizeTable[9].height, 1024);
  for (int s : {0, 15, 17, 18}) EXPECT_EQ(SheetSizeTable[s].width, 1024) << s;
  for (int s : {1, 2, 3, 10, 11, 12, 16}) EXPECT_EQ(SheetSizeTable[s].width, 512) << s;
  EXPECT_NE(std::memcmp(SHEET_FILLER, PNG_SIGNATURE_HEAD, 4), 0);
  EXPECT_EQ(std::memcmp(SHEET_FILLER, "VLM1", 4), 0);
}

}  // namespace
