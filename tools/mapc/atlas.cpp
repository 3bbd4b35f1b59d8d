/*
 * Renders whole maps, or windows of them, to PNG images by driving the game's own drawing on a
 * headless host. RenderAtlas switches into the game folder, opens the kit, loads the sprites and
 * calls RenderOne for each map. RenderOne loads the map and steps the camera across it one screen
 * at a time. For each screen it lets StageDraw and DrawMarks paint, copies the presented frame
 * into a large canvas, box-shrinks the canvas and passes it to WritePng. The state they share is
 * the game's globals (liveMap, the object and effect tables) and the working directory.
 */
#include "atlas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/stage.h"
#include "names.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"

namespace mapc {

namespace {

// Item pictures by item type (the item sheet's gem, heart, diamond, clock,
// goal and poison).
constexpr int kItemSprite[7] = {0, 39, 40, 42, 43, 44, 46};
constexpr int kStandSprite = 256;  // the heroine standing, facing left

bool WritePng(const std::string& path, const std::vector<uint32_t>& px, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(3 * static_cast<size_t>(w));
  // The row buffer is made before setjmp; on any libpng error both structs and the file are
  // released and the partial file is deleted.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  // Pixels are packed as 0x00RRGGBB, one per uint32, and are written out as 8-bit RGB without
  // alpha.
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

void Outline(int x, int y, int w, int h, int colour) {
  // Two one-pixel rectangles, the second one pixel inside the first, make a frame two pixels
  // thick.
  KitDrawRect(x, y, x + w - 1, y + h - 1, colour, 0);
  KitDrawRect(x + 1, y + 1, x + w - 2, y + h - 2, colour, 0);
}

// Marks drawn over one screen of the stage at camera (cx, cy).
void DrawMarks(int cx, int cy) {
  const int w = liveMap[MF_WIDTH], h = liveMap[MF_HEIGHT];
  const int white = KitMakeColour(255, 255, 255), black = KitMakeColour(0, 0, 0);
  const int yellow = KitMakeColour(255, 230, 40), magenta = KitMakeColour(255, 60, 255);
  const int cyan = KitMakeColour(60, 230, 255), red = KitMakeColour(255, 50, 40), orange = KitMakeColour(255, 150, 30);
  SetBlend(BLEND_NONE, 255);
  ResetTint();
  // Visits one row beyond the 640 x 480 screen at top and bottom and two columns beyond it at each
  // side, so pictures anchored in a neighbouring cell that reach into view are still drawn.
  for (int r = cy / 64 - 1; r <= (cy + 480) / 64 + 1; ++r)
    for (int c = cx / 64 - 2; c <= (cx + 640) / 64 + 2; ++c) {
      if (c < 0 || r < 0 || c >= w || r >= h) continue;
      // Cells follow the header ints in row-major order.
      const int32_t v = liveMap[MAP_HEADER_INTS + r * w + c];
      const int px = c * 64 - cx, py = r * 64 - cy;
      // The bits above CELL_TYPE_SHIFT are read as a signed byte, so 128 or more comes out
      // negative and fails the type > 0 tests below.
      const int type = static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT);
      if ((v & CELL_FAKE) && !(v & CELL_WALL)) Outline(px + 2, py + 2, 60, 60, magenta);
      // A wall with tile index 0 has no picture of its own, so tile 43 is drawn faintly at alpha
      // 96 and framed in cyan, with the blend reset to opaque before the frame.
      if ((v & CELL_WALL) && (v & CELL_TILE_MASK) == 0) {
        SetBlend(BLEND_ALPHA, 96);
        DrawSprite(px, py, SPR_TILE0 + 43);
        SetBlend(BLEND_NONE, 255);
        Outline(px + 2, py + 2, 60, 60, cyan);
      }
      if ((v & CELL_DAMAGE)) {
        KitDrawLine(px + 4, py + 4, px + 59, py + 59, red);
        KitDrawLine(px + 59, py + 4, px + 4, py + 59, red);
      }
      if ((v & CELL_BREAK)) Outline(px + 6, py + 6, 52, 52, orange);
      // Item types 1 to 6 index kItemSprite.
      if ((v & CELL_ITEM) && type > 0 && type < 7) DrawSprite(px + 30, py + 30, kItemSprite[type]);
      // The sprite is shifted by its template anchor so that the anchor lands on the cell centre
      // at 32, 32.
      if ((v & CELL_ENEMY) && type > 0 && type < KIND_COUNT) {
        const int32_t* t = KindTemplate[type];
        if (type == KIND_COLUMN_CASTER)
          // Its picture is stored lying on its side; the game stands it up.
          DrawSpriteRot(px + 32, py + 32, 1.0f, -1.5707964f, t[KT_SPRITE]);
        else if (t[KT_SPRITE] != 0 && t[KT_SPRITE] != 1796)
          DrawSprite(px + 32 - t[KT_ANCHOR_X], py + 32 - t[KT_ANCHOR_Y], t[KT_SPRITE]);
        Outline(px, py, 64, 64, yellow);
        KitDrawText(px + 3, py + 2, kindNames[type], white, black);
      }
    }
  const int sx = liveMap[MF_START_X] - cx, sy = liveMap[MF_START_Y] - cy;
  // The standing picture faces left, so SPR_MIRROR turns it to the right before it is placed
  // relative to the start point.
  DrawSprite(sx - 24, sy - 80 + 1, kStandSprite | SPR_MIRROR);
  KitDrawText(sx - 20, sy - 96, "START", white, black);
}

bool RenderOne(kit::HeadlessHost& host, const std::string& outDir, int index, int shrink, AtlasWindow win) {
  // A map without a file returns true, so the remaining maps are still drawn.
  if (!MapLoad(index)) {
    std::fprintf(stderr, "map_atlas: no map %d yet\n", index);
    return true;
  }
  const int mw = liveMap[MF_WIDTH], mh = liveMap[MF_HEIGHT];
  // Example: a window at column 25 with 10 columns on a 30-column map keeps only 5 columns; a
  // start past the map is pulled back to its last cell.
  if (win.cols <= 0 || win.rows <= 0) win = {0, 0, mw, mh};
  win.col = std::clamp(win.col, 0, mw - 1);
  win.row = std::clamp(win.row, 0, mh - 1);
  win.cols = std::min(win.cols, mw - win.col);
  win.rows = std::min(win.rows, mh - win.row);
  const int x0 = win.col * 64, y0 = win.row * 64;
  const int w = win.cols * 64, h = win.rows * 64;
  std::vector<uint32_t> canvas(static_cast<size_t>(w) * h, 0);
  // Screens on a 640 x 448 grid; each keeps its top 448 rows but the last.
  for (int cy = 0; cy < h; cy += 448)
    for (int cx = 0; cx < w; cx += 640) {
      // Each screen starts from empty object and effect tables holding just a player object, and
      // from the same random seed, so each run draws alike.
      ObjClearAll();
      FxClearAll();
      playerSlot = ObjAlloc();
      ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
      KitSeedRandom(37564);
      liveMap[MF_CAMERA_X] = x0 + cx;
      liveMap[MF_CAMERA_Y] = y0 + cy;
      liveMap[MF_SHAKE_FRAMES] = 0;
      SetBlend(BLEND_NONE, 255);
      // Clears the whole screen to black so that nothing from the previous screen shows through.
      KitDrawRect(0, 0, 640, 480, KitMakeColour(0, 0, 0), 1);
      StageDraw(0);
      DrawMarks(x0 + cx, y0 + cy);
      KitPresent();
      const std::vector<uint32_t>& frame = host.lastFrame();
      // The next screen down starts 448 rows lower and overwrites the lower 32 rows copied here;
      // only the bottom screen keeps them, clipped to the canvas height.
      for (int y = 0; y < 480 && cy + y < h; ++y)
        for (int x = 0; x < 640 && cx + x < w; ++x)
          canvas[static_cast<size_t>(cy + y) * w + cx + x] = frame[static_cast<size_t>(y) * 640 + x];
    }
  // Integer division drops any pixels at the right and bottom edges that do not fill a whole
  // shrink x shrink block.
  const int ow = w / shrink, oh = h / shrink;
  std::vector<uint32_t> out(static_cast<size_t>(ow) * oh);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      unsigned sum[3] = {};
      for (int dy = 0; dy < shrink; ++dy)
        for (int dx = 0; dx < shrink; ++dx) {
          const uint32_t p = canvas[static_cast<size_t>(y * shrink + dy) * w + x * shrink + dx];
          sum[0] += (p >> 16) & 255;
          sum[1] += (p >> 8) & 255;
          sum[2] += p & 255;
        }
      // Each output channel is the truncated mean of its block: with shrink 2, the values 10, 20,
      // 30 and 41 sum to 101 and give 25.
      const unsigned n = static_cast<unsigned>(shrink * shrink);
      out[static_cast<size_t>(y) * ow + x] = ((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n);
    }
  char name[32];
  std::snprintf(name, sizeof name, "ch%02d.png", MAP_FILE_FIRST + index);
  const std::string path = (std::filesystem::path(outDir) / name).string();
  if (!WritePng(path, out, ow, oh)) {
    std::fprintf(stderr, "map_atlas: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool RenderAtlas(const std::string& gameDir, const std::string& outDir, const std::vector<int>& indices, int shrink,
                 AtlasWindow window) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  // The output folder is made absolute before the working directory changes; a relative outDir
  // would otherwise resolve inside the game folder.
  const std::string out = std::filesystem::absolute(outDir, ec).string();
  const std::filesystem::path old = std::filesystem::current_path(ec);
  std::filesystem::current_path(gameDir, ec);
  if (ec) {
    std::fprintf(stderr, "map_atlas: no game folder %s\n", gameDir.c_str());
    return false;
  }
  auto host = std::make_unique<kit::HeadlessHost>();
  kit::setHost(host.get());
  KitSetScreenMode(640, 480, 32, -1);
  ChangeWindowMode(1);
  bool ok = KitInit() == 0;
  if (ok) {
    KitSetMakeImageAlpha(1);
    LoadGraphics();
    // A handle of 0 or less at SPR_TILE0 + 64 is taken as a sign that the tile sheets did not
    // load.
    ok = SpriteTable[SPR_TILE0 + 64] > 0;
    if (!ok) std::fprintf(stderr, "map_atlas: the tile sheets did not load\n");
  }
  for (int index : indices)
    if (ok) ok = RenderOne(*host, out, index, shrink < 1 ? 1 : shrink, window);
  // The kit is closed, the host is detached and the old working directory is restored even when
  // drawing failed.
  KitEnd();
  kit::setHost(nullptr);
  std::filesystem::current_path(old, ec);
  return ok;
}

}  // namespace mapc
