// Stage drawing. Its random draws and the effects it spawns are part of
// what a replay reproduces, so their order is kept exactly, on skipped
// frames as well.
#include "map/stage.h"

#include <cmath>
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/maths.h"
#include "shell/save.h"
#include "shell/sprites.h"

namespace {

enum : int {
  SPR_BG_ROW = 1792,
  SPR_BG_TILE = 1793,
  SPR_BG_ROW_DARK = 1794,
  SPR_BG_ROW_LOW = 1795,
  SPR_BG_HALO = 1796,
  SPR_BG_FAR_PARALLAX = 1806,
  SPR_BG_FAR_DARK = 1807,
  SPR_BG_FAR_TINTED = 1808,
  SPR_BG_FAR_CYCLING = 1809,
  SPR_BG_SUB_OVERLAY = 25,
  SPR_SPARKLE = 64,
  SPR_TORCH_FLAME = 1564,
  FX_DRIFT_GRAPHIC = 0x8050,  // graphic 80 on the back layer
  FX_TORCH_SPARK = 0x8040,    // graphic 64 on the back layer
};

// Positions are worked out in 64 bits (the camera comes from a map file and
// may hold anything) and handed to the kit as 32-bit values.
int I32(int64_t v) { return static_cast<int>(v); }

// The tile's sprite, or nothing for a tile beyond the sprite table.
void DrawTile(int x, int y, int tile) {
  const int id = SPR_TILE0 + tile;
  if (id < SPRITE_COUNT) DrawSprite(x, y, id);
}

bool Tinted(int index) {
  return index >= 0 && index < MAP_RECORD_INTS && (liveMap[index] & CELL_TINTED) != 0;
}

}  // namespace

bool StageTileAt(const StageTileView& v, int i, int j, int* px, int* py, int* index) {
  if (j >= v.width || i >= v.height) return false;
  const int64_t ox = 64 - v.cx % 64;
  const int64_t oy = 64 - v.cy % 64;
  const int64_t sx = (64 * j + ox - 64) / v.m;
  const int64_t sy = (64 * i + oy - 64) / v.m;
  // The layer wraps around the map's edges. A camera left of or above the
  // map (small maps) would give a negative column or row: add the size back.
  int64_t col = ((v.cx / 64) % v.width + j) % v.width;
  int64_t row = ((v.cy / 64) % v.height + i) % v.height;
  if (col < 0) col += v.width;
  if (row < 0) row += v.height;
  if (sx < -63 || sx >= 640 || sy < -63 || sy >= 480) return false;
  const int64_t k = MAP_HEADER_INTS + row * v.width + col;
  if (k >= MAP_RECORD_INTS) return false;  // a size beyond the record
  *px = I32(sx);
  *py = I32(sy);
  *index = static_cast<int>(k);
  return true;
}

namespace {

void TorchSpark(const StageTileView& v, int px, int py) {
  const int spread = RandSpread(2);
  FxSpawnSpark(I32(v.cx + px + spread + 32), I32(v.cy + py + 28), 768, 512, FX_TORCH_SPARK, 50);
}

void SkippedFramePass(StageTileView v) {
  // Only the torch sparks, with their draws; the overview makes no
  // difference here.
  v.m = 1;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 13; ++j) {
      int px, py, k;
      if (!StageTileAt(v, i, j, &px, &py, &k)) continue;
      if ((liveMap[k] & CELL_TILE_MASK) == TILE_TORCH) TorchSpark(v, px, py);
    }
  }
}

void DrawBackground(int theme, int64_t cx, int64_t cy, int t) {
  const int black = KitMakeColour(0, 0, 0);
  switch (theme) {
    case THEME_PARALLAX:
      KitSetTint(95, 95, 95);
      if (cy >= 400) {
        KitDrawRect(0, 0, 640, 480, black, 1);
        for (int64_t x = ((-cx) / 2) % 128; x < 640; x += 128) DrawSprite(I32(x), 0, SPR_BG_ROW_LOW);
      } else {
        DrawSprite(I32((-cx) / 32), 0, SPR_BG_FAR_PARALLAX);
        for (int64_t x = ((-(cx + 256)) / 4) % 128; x < 640; x += 128) DrawSprite(I32(x), 160, SPR_BG_ROW);
        KitSetTint(159, 159, 159);
        for (int64_t x = ((-cx) / 2) % 128; x < 640; x += 128) DrawSprite(I32(x), 224, SPR_BG_ROW);
      }
      break;
    case THEME_TILED:
      ResetTint();
      for (int64_t y = (-cy) % 256; y < 640; y += 256) {
        for (int64_t x = (-cx) % 128; x < 640; x += 128) DrawSprite(I32(x), I32(y), SPR_BG_TILE);
      }
      if (t % 56 == 0) {
        const int a = KitRandom(480);
        const int b = KitRandom(640);
        FxSpawnDrift(I32(cx + b), I32(cy + a), FX_DRIFT_GRAPHIC, 1);
      }
      break;
    case THEME_DARK_SCROLL:
    case THEME_DARK_FIXED:
      KitDrawRect(0, 0, 640, 480, black, 1);
      DrawSprite(theme == THEME_DARK_SCROLL ? I32((-cx) / 32) : -192, I32(-cy), SPR_BG_FAR_DARK);
      KitSetTint(95, 95, 95);
      for (int64_t x = ((-cx) / 2) % 256; x < 640; x += 256) DrawSprite(I32(x), I32(360 - cy), SPR_BG_ROW_DARK);
      if (cy > 400) {
        ResetTint();
        SetBlend(BLEND_SUB, 255);
        DrawSprite(0, I32(616 - cy), SPR_BG_SUB_OVERLAY);
        SetBlend(BLEND_NONE, 255);
      }
      break;
    case THEME_TINTED:
      KitSetTint(95, 95, 191);
      DrawSprite(I32((-cx) / 32), 0, SPR_BG_FAR_TINTED);
      break;
    case THEME_BANDS:
    case THEME_BANDS2:
      for (int i = 0; i < 30; ++i) KitDrawRect(0, 16 * i, 640, 16 * i + 16, KitMakeColour(3 * i, i, 4 * i), 1);
      break;
    case THEME_CYCLING: {
      SetBlend(BLEND_ALPHA, SaveGet(SLOT_SCREEN_MODE) > 0 ? 80 : 100);
      const double td = t;
      const int r = 160 + static_cast<int>(80 * std::sin(td * PI_F / 60));
      const int g = 160 + static_cast<int>(80 * std::cos(td * PI_F / 60));
      const int b = 160 + static_cast<int>(80 * std::sin(td * PI_F / 120));
      KitSetTint(r, g, b);
      DrawSprite(I32((-cx) / 4 - 1), 0, SPR_BG_FAR_CYCLING);
      ResetTint();
      SetBlend(BLEND_ALPHA, 16);
      const float turn = static_cast<float>(td * PI_F / 256);
      for (int i = 0; i < 3; ++i) {
        DrawSpriteRot(I32(640 * i + 320 - cx), 200, 1.8f, i == 1 ? -turn : turn, SPR_BG_HALO);
      }
      SetBlend(BLEND_ADD, 127);
      for (int j = 0; j < 2; ++j) {
        const int graphic = 64 + KitRandom(7);
        const int bx = KitRandom(640);
        // y is 0 and 480 in map pixels, whatever the camera.
        FxSpawnDrift(I32(cx + bx), 480 * j, graphic | 0x8000, 1);
      }
      for (int j = 0; j < 41; ++j) {
        const int sprite = SPR_SPARKLE + KitRandom(7);
        const int a = KitRandom(1024);
        const int h = KitRandom(48);
        const int w = KitRandom(8);
        DrawSpriteRot(16 * j + w, 448 + h, 4.0f, static_cast<float>(a * PI_F / 512), sprite);
      }
      SetBlend(BLEND_NONE, 255);
      break;
    }
    default:
      break;  // no background: the tile layer goes over what the screen held
  }
}

void DrawTileLayer(const StageTileView& v, int theme, int t) {
  const int rows = 10 * v.m;
  const int cols = 13 * v.m;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      int px, py, k;
      if (!StageTileAt(v, i, j, &px, &py, &k)) continue;
      const int32_t cell = liveMap[k];
      const int tile = cell & CELL_TILE_MASK;
      if (v.m == 4) {
        if (tile != 0 && SPR_TILE0 + tile < SPRITE_COUNT) {
          DrawSpriteRot(px + 8, py + 8, 0.25f, 0.0f, SPR_TILE0 + tile);
        }
        continue;
      }
      bool bluish = false;
      if (cell & CELL_TINTED) {
        // A translucent dark-blue box behind the tile.
        SetBlend(BLEND_ALPHA, 127);
        KitDrawRect(px, py, px + 64, py + 64, KitMakeColour(0, 0, 127), 1);
        SetBlend(BLEND_NONE, 255);
        // Inside a run of tinted cells the tile itself turns bluish. The
        // neighbours are the record's, so they run across row ends.
        if (Tinted(k - 1) && Tinted(k + 1)) {
          KitSetTint(127, 127, 255);
          bluish = true;
        }
      }
      if (tile == TILE_TORCH) {
        const int flicker = KitRandom(63);
        SetBlend(BLEND_ADD, 63 + flicker);
        DrawSprite(px, py - 8, SPR_TORCH_FLAME);
        TorchSpark(v, px, py);
        SetBlend(BLEND_NONE, 255);
        if (t % 64 == 1 && theme == THEME_TILED) {
          FxSpawnDrift(I32(v.cx + px + 32), I32(v.cy + py + 28), FX_DRIFT_GRAPHIC, 1);
        }
      }
      if (tile != 0) DrawTile(px, py, tile);
      if (bluish) ResetTint();
    }
  }
}

}  // namespace

void StageDraw(int overview) {
  StageTileView v;
  v.width = liveMap[MF_WIDTH];
  v.height = liveMap[MF_HEIGHT];
  v.cx = liveMap[MF_CAMERA_X];
  v.cy = liveMap[MF_CAMERA_Y];
  v.m = 1;
  const int32_t style = liveMap[MF_STYLE];
  const int32_t shake = liveMap[MF_SHAKE_FRAMES];
  const int t = PlayerGet(OC_AGE);

  if (shake > 0) {
    const int sx = KitRandom(7);
    v.cx += sx - 3;
    const int sy = KitRandom(7);
    v.cy += sy - 3;
  }
  if (SkipDrawThisFrame()) {
    SkippedFramePass(v);
    return;
  }
  SetBlend(BLEND_NONE, 255);
  v.m = overview ? 4 : 1;
  const int theme = (style & 0xFF00) >> 8;
  DrawBackground(theme, v.cx, v.cy, t);
  ResetTint();
  DrawTileLayer(v, theme, t);
}
