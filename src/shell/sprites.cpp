// Image sheets and the sprite table: the sheets are read once at start-up,
// behind the loading screen, and cut into sprites addressed by id.
#include "shell/sprites.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "shell/sprite_rects.h"
#include "shell/startup.h"

int SpriteTable[SPRITE_COUNT];

namespace {

// One sheet file at a time is read into this buffer; the largest sheet (a
// painted 1024x1024 picture) is a few megabytes.
constexpr int SHEET_BUFFER_BYTES = 16 * 1024 * 1024;
uint8_t sheetBuffer[SHEET_BUFFER_BYTES];

int sheetHandle[SHEET_COUNT];

// Green is the sheets' transparent colour.
void SetSheetColourKey() { KitSetColourKey(0, 255, 0); }

}  // namespace

int LoadSheet(int sheet) {
  if (sheet < 0 || sheet >= SHEET_COUNT) return -1;
  const char* name = SheetFileTable[sheet];
  if (!name[0]) return -1;
  // The file is only read: the PNG signature goes back into the copy in
  // memory, so the sheets on disk keep their filler and a read-only install
  // works.
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return -1;
  const size_t size = std::fread(sheetBuffer, 1, sizeof sheetBuffer, f);
  const bool tooBig = size == sizeof sheetBuffer && std::fgetc(f) != EOF;
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || tooBig || size < sizeof PNG_SIGNATURE_HEAD) return -1;
  std::memcpy(sheetBuffer, PNG_SIGNATURE_HEAD, sizeof PNG_SIGNATURE_HEAD);
  return KitLoadImageFromMemory(sheetBuffer, static_cast<int>(size));
}

void LoadGraphicsAhead() {
  // The pictures are keyed as they decode: the same key as LoadGraphics.
  SetSheetColourKey();
  for (int k = 0; k < SHEET_LOAD_COUNT; ++k)
    KitLoadImageAhead(SheetFileTable[SheetLoadOrder[k]], PNG_SIGNATURE_HEAD, sizeof PNG_SIGNATURE_HEAD);
}

int LoadGraphics() {
  SetSheetColourKey();

  const int picture = LoadSheet(SHEET_LOADING);
  KitDrawImage(0, 0, picture, 1);
  loadingPicture = picture;

  for (int& h : sheetHandle) h = -1;
  for (int k = 1; k < SHEET_LOAD_COUNT; ++k) {
    LoadingFrame();
    const int sheet = SheetLoadOrder[k];
    sheetHandle[sheet] = LoadSheet(sheet);
  }
  LoadingFrame();

  const int glyphs = sheetHandle[GLYPH_SHEET];
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col) {
      SpriteTable[SmallGlyphId(row, col)] =
          KitCutImage(SmallGlyphX(row, col), SmallGlyphY(row, col), SMALL_GLYPH_W, SMALL_GLYPH_H, glyphs);
      LoadingFrame();
    }
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col) {
      SpriteTable[BigGlyphId(row, col)] =
          KitCutImage(BigGlyphX(row, col), BigGlyphY(row, col), BIG_GLYPH_W, BIG_GLYPH_H, glyphs);
      LoadingFrame();
    }

  for (int i = 0; i < SPRITE_RECT_READ_LIMIT && SpriteRectTable[i].sheet >= 0; ++i) {
    const SpriteRect& r = SpriteRectTable[i];
    if (r.sheet < SHEET_COUNT && r.id >= 0 && r.id < SPRITE_COUNT)
      SpriteTable[r.id] = KitCutImage(r.x, r.y, r.width, r.height, sheetHandle[r.sheet]);
    LoadingFrame();
  }

  for (int s = 0; s < 2; ++s) {
    const int handle = sheetHandle[s == 0 ? TILE_SHEET_FIRST : TILE_SHEET_SECOND];
    for (int row = 0; row < TILE_GRID; ++row)
      for (int col = 0; col < TILE_GRID; ++col) {
        SpriteTable[TileId(s, row, col)] = KitCutImage(TileX(row, col), TileY(row, col), TILE_SIZE, TILE_SIZE, handle);
        LoadingFrame();
      }
  }

  KitDeleteImage(picture);
  SpriteTable[SPR_CAPTURE] = KitMakeImage(640, 480);
  return SpriteTable[SPR_CAPTURE];
}
