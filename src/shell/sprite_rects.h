// Where every picture lives in the image sheets: the sheet files, their sizes
// and load order, the rectangles cut into sprites, the two bitmap-font grids
// and the tile grids.
//
// Pure data with no dependencies, shared by the game's sheet loader and the
// content builder that paints the sheets, so both agree on one definition.
#pragma once

#include <cstdint>

struct SpriteRect {
  int32_t sheet;  // sheet number; -1 ends the table
  int32_t id;     // sprite id that receives the cut
  int32_t x, y, width, height;
};

enum : int {
  SHEET_COUNT = 20,
  SHEET_LOADING = 19,          // the loading-screen picture
  SHEET_LOAD_COUNT = 13,       // sheets in SheetLoadOrder
  SPRITE_RECT_COUNT = 230,     // records before the end marker
  SPRITE_RECT_READ_LIMIT = 1000,  // the loader never reads past this many records

  // Small bitmap font: ids 176..223 (id 128 + character codes 0x30..0x5F).
  GLYPH_SHEET = 1,
  SMALL_GLYPH_ROWS = 3,
  SMALL_GLYPH_COLS = 16,
  SMALL_GLYPH_W = 16,
  SMALL_GLYPH_H = 16,
  SMALL_GLYPH_Y0 = 16,
  SMALL_GLYPH_FIRST_ID = 176,

  // Big bitmap font: ids 224..251 (id 159 + character codes 0x41..0x5C).
  BIG_GLYPH_ROWS = 2,
  BIG_GLYPH_COLS = 14,
  BIG_GLYPH_W = 24,
  BIG_GLYPH_H = 32,
  BIG_GLYPH_Y0 = 320,
  BIG_GLYPH_FIRST_ID = 224,

  // Map tiles: ids 1536..1663, rows of eight 64x64 cells from the top-left of
  // sheet 11 (first 64 tiles) and sheet 12 (the next 64).
  TILE_SHEET_FIRST = 11,
  TILE_SHEET_SECOND = 12,
  TILE_SIZE = 64,
  TILE_GRID = 8,
  TILE_FIRST_ID = 1536,
  TILES_PER_SHEET = TILE_GRID * TILE_GRID,
};

// Sheets on disk are PNG files whose first four bytes are replaced by this
// filler ("VLM1"); the loader puts the PNG signature's first four bytes back
// in its in-memory copy before decoding.
inline constexpr uint8_t SHEET_FILLER[4] = {0x56, 0x4C, 0x4D, 0x31};
inline constexpr uint8_t PNG_SIGNATURE_HEAD[4] = {0x89, 0x50, 0x4E, 0x47};

// 230 records in cutting order, then one record whose sheet is -1.
extern const SpriteRect SpriteRectTable[SPRITE_RECT_COUNT + 1];

// File name of each sheet; empty for the sheets that do not exist (4..8).
// Sheets 13 and 14 have names but are never loaded.
extern const char* const SheetFileTable[SHEET_COUNT];

// The order in which the loader reads the sheets (the loading picture first).
extern const int SheetLoadOrder[SHEET_LOAD_COUNT];

struct SheetSize {
  int32_t width, height;  // 0 x 0 for a sheet that is never loaded
};
extern const SheetSize SheetSizeTable[SHEET_COUNT];

// Glyph cells: row-major within each grid.
constexpr int SmallGlyphId(int row, int col) { return SMALL_GLYPH_FIRST_ID + SMALL_GLYPH_COLS * row + col; }
constexpr int SmallGlyphX(int /*row*/, int col) { return SMALL_GLYPH_W * col; }
constexpr int SmallGlyphY(int row, int /*col*/) { return SMALL_GLYPH_Y0 + SMALL_GLYPH_H * row; }
constexpr int BigGlyphId(int row, int col) { return BIG_GLYPH_FIRST_ID + BIG_GLYPH_COLS * row + col; }
constexpr int BigGlyphX(int /*row*/, int col) { return BIG_GLYPH_W * col; }
constexpr int BigGlyphY(int row, int /*col*/) { return BIG_GLYPH_Y0 + BIG_GLYPH_H * row; }

// Tile cells: s = 0 for sheet 11, 1 for sheet 12.
constexpr int TileId(int s, int row, int col) { return TILE_FIRST_ID + TILES_PER_SHEET * s + TILE_GRID * row + col; }
constexpr int TileX(int /*row*/, int col) { return TILE_SIZE * col; }
constexpr int TileY(int row, int /*col*/) { return TILE_SIZE * row; }
