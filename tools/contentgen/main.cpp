// contentgen: paints the game's image sheets from content/ and writes them
// into <out>/dat/. With --contact-sheet it also writes one PNG that shows
// every sprite id with its number, for reviewing the art at a glance.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "art.h"
#include "glyphs.h"
#include "sheet.h"
#include "shell/sprite_rects.h"

namespace cg {
namespace {

// One rectangle the game cuts: the sheet it lies on, its sprite id, and its position and size in
// sheet pixels.
struct Cell {
  int sheet, id, x, y, w, h;
};

// Every rectangle the game cuts, in the loader's order: glyph grids, table
// records, tile grids.
std::vector<Cell> allCells() {
  std::vector<Cell> cells;
  // The small glyph grid, then the big glyph grid, both on the glyph sheet.
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col)
      cells.push_back({GLYPH_SHEET, SmallGlyphId(row, col), SmallGlyphX(row, col), SmallGlyphY(row, col),
                       SMALL_GLYPH_W, SMALL_GLYPH_H});
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col)
      cells.push_back({GLYPH_SHEET, BigGlyphId(row, col), BigGlyphX(row, col), BigGlyphY(row, col), BIG_GLYPH_W,
                       BIG_GLYPH_H});
  // The table ends at the first entry with a negative sheet or at the read limit, whichever comes
  // first.
  for (int i = 0; i < SPRITE_RECT_READ_LIMIT && SpriteRectTable[i].sheet >= 0; ++i) {
    const SpriteRect& r = SpriteRectTable[i];
    cells.push_back({r.sheet, r.id, r.x, r.y, r.width, r.height});
  }
  // Two tile sheets of TILE_GRID x TILE_GRID tiles each, in sheet order.
  for (int s = 0; s < 2; ++s)
    for (int row = 0; row < TILE_GRID; ++row)
      for (int col = 0; col < TILE_GRID; ++col)
        cells.push_back({s == 0 ? TILE_SHEET_FIRST : TILE_SHEET_SECOND, TileId(s, row, col), TileX(row, col),
                         TileY(row, col), TILE_SIZE, TILE_SIZE});
  return cells;
}

// These ids are excluded from the missing-art report and from both review outputs.
bool neverDrawn(int id) {
  return id == 11 || id == 12 || id == 13 || id == 24 || id == 1083 || id == TILE_FIRST_ID + 118 ||
         id == TILE_FIRST_ID + 126;
}

// Tile ids form one run across both tile sheets, TILES_PER_SHEET ids each.
bool isTile(int id) { return id >= TILE_FIRST_ID && id < TILE_FIRST_ID + 2 * TILES_PER_SHEET; }

// Paints one sheet: tiles first (the bobber on sheet 12 is painted over two
// of them), then glyphs and table records in the loader's order.
Sheet paintSheet(int sheet, const Registry& reg, const Ctx& ctx, std::vector<int>& unpainted) {
  Sheet out(SheetSizeTable[sheet].width, SheetSizeTable[sheet].height);
  // The loading sheet is one picture filling the whole sheet, not a set of cells; without a
  // loading painter it is placed blank.
  if (sheet == SHEET_LOADING) {
    Canvas canvas(out.w, out.h);
    if (reg.loading) reg.loading(canvas, ctx);
    place(out, canvas, 0, 0, out.w, out.h);
    return out;
  }
  std::vector<Cell> cells = allCells();
  std::vector<Cell> ordered;
  // Two passes put tiles ahead of everything else, so later cells on the same sheet paint over
  // them.
  for (const Cell& c : cells)
    if (c.sheet == sheet && isTile(c.id)) ordered.push_back(c);
  for (const Cell& c : cells)
    if (c.sheet == sheet && !isTile(c.id)) ordered.push_back(c);
  for (const Cell& c : ordered) {
    const Painter* p = nullptr;
    if (isTile(c.id)) {
      // Tile painters are keyed by the id's offset from TILE_FIRST_ID; sprite painters are keyed
      // by the id itself.
      auto it = reg.tiles.find(c.id - TILE_FIRST_ID);
      if (it != reg.tiles.end()) p = &it->second;
    } else {
      auto it = reg.sprites.find(c.id);
      if (it != reg.sprites.end()) p = &it->second;
    }
    if (!p) {
      // Collected per sheet; run reports these unless neverDrawn.
      unpainted.push_back(c.id);
      continue;
    }
    Canvas canvas(c.w, c.h);
    (*p)(canvas, ctx);
    // A sprite whose id has a family gets that family's colour pass after painting; tiles never
    // do.
    if (!isTile(c.id))
      if (const char* family = familyOf(c.id)) onFamilyColours(canvas, ctx, family);
    place(out, canvas, c.x, c.y, c.w, c.h);
  }
  return out;
}

// A review page: the cells of one sheet (or of all, `sheet` < 0) in rows,
// each under its id, large pictures shrunk to fit the box and small ones
// shown at `zoom`.
void writeContactSheet(const std::string& path, const std::vector<Sheet>& sheets, const FontFace& font, int sheet,
                       int zoom) {
  // A cell is shrunk until it is at most 320 wide and 160 high; the kLabel rows above each picture
  // hold its id.
  constexpr int kBox = 160, kLabel = 14, kPad = 6, kWidth = 2048;
  std::vector<Cell> cells;
  for (const Cell& c : allCells())
    if ((sheet < 0 || c.sheet == sheet) && !neverDrawn(c.id)) cells.push_back(c);
  // Lay the cells out in rows; `div` shrinks, `mul` enlarges.
  struct Placed {
    Cell c;
    int x, y, w, h;
    int div, mul;
  };
  std::vector<Placed> placed;
  int x = kPad, y = kPad, rowH = 0;
  for (const Cell& c : cells) {
    int div = 1, mul = 1;
    while (c.w / div > kBox * 2 || c.h / div > kBox) ++div;
    // Only unshrunk cells are enlarged, by zoom but never past the box: at zoom 3 a 16x16 cell
    // becomes 48x48, while a 100x100 cell stays at 1x.
    if (div == 1) mul = std::max(1, std::min(zoom, kBox / std::max(c.w, c.h)));
    const int cw = c.w * mul / div, ch = c.h * mul / div;
    // Each slot is at least 40 wide so the id label fits.
    const int w = std::max(cw, 40), h = ch + kLabel;
    // Starts a new row when the slot would pass the right edge; the next row begins below the
    // tallest slot of the current one.
    if (x + w + kPad > kWidth) {
      x = kPad;
      y += rowH + kPad;
      rowH = 0;
    }
    placed.push_back({c, x, y, cw, ch, div, mul});
    x += w + kPad;
    rowH = std::max(rowH, h);
  }
  Sheet page(kWidth, y + rowH + kPad);
  for (uint32_t& p : page.px) p = 0x303038;
  for (const Placed& p : placed) {
    const Sheet& src = sheets[p.c.sheet];
    for (int yy = 0; yy < p.h; ++yy)
      for (int xx = 0; xx < p.w; ++xx) {
        // Nearest-neighbour sampling back into the source cell: with div 3, page pixel 10 reads
        // cell pixel 30; with mul 3, it reads pixel 3.
        int sx = p.c.x + xx * p.div / p.mul, sy = p.c.y + yy * p.div / p.mul;
        // Pixels past the sheet's edge are treated as key.
        uint32_t v = (sx < src.w && sy < src.h) ? src.at(sx, sy) : kKey;
        if (v == kKey) v = (((xx / 4) + (yy / 4)) & 1) ? 0x8C8C94 : 0x6C6C74;  // show the key as a checker
        page.put(p.x + xx, p.y + kLabel + yy, v);
      }
    TextMask label = font.render(std::to_string(p.c.id), 11, 11);
    // Only label ink at half coverage or more is drawn, as one solid colour with no blending.
    for (int yy = 0; yy < label.h; ++yy)
      for (int xx = 0; xx < label.w; ++xx)
        if (label.at(xx, yy) >= 0.5f) page.put(p.x + xx, p.y + 1 + yy, 0xFFF0A0);
  }
  writeFileAtomic(path, encodePng(page));
}

// One contact sheet per image sheet, and a table of the colours each
// sprite uses: "id family colours".
void writeReview(const std::string& dir, const std::vector<Sheet>& sheets, const FontFace& font) {
  std::filesystem::create_directories(dir);
  // One page per image sheet in load order at zoom 3, named by the two-digit sheet number.
  for (int i = 0; i < SHEET_LOAD_COUNT; ++i) {
    const int sheet = SheetLoadOrder[i];
    if (sheet == SHEET_LOADING) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/sheet%02d.png", sheet);
    writeContactSheet(dir + name, sheets, font, sheet, 3);
  }
  std::string table;
  for (const Cell& c : allCells()) {
    if (c.sheet == SHEET_LOADING || neverDrawn(c.id)) continue;
    std::set<uint32_t> colours;
    const Sheet& src = sheets[c.sheet];
    // Counts each cell's distinct non-key colours, clipped to the sheet. Each table line holds the
    // id, the family or "-", and that count.
    for (int yy = c.y; yy < c.y + c.h && yy < src.h; ++yy)
      for (int xx = c.x; xx < c.x + c.w && xx < src.w; ++xx)
        if (src.at(xx, yy) != kKey) colours.insert(src.at(xx, yy));
    const char* family = isTile(c.id) ? nullptr : familyOf(c.id);
    table += std::to_string(c.id) + " " + (family ? family : "-") + " " + std::to_string(colours.size()) + "\n";
  }
  writeFileAtomic(dir + "/colours.txt", std::vector<uint8_t>(table.begin(), table.end()));
}

int run(int argc, char** argv) {
  std::string contentDir = "content", fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string outDir = ".", contact, review;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the following argument; a flag given last gets an empty value.
    auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--content")
      contentDir = next();
    else if (a == "--font")
      fontPath = next();
    else if (a == "--out")
      outDir = next();
    else if (a == "--contact-sheet")
      contact = next();
    else if (a == "--review")
      review = next();
    else {
      // Any unknown argument prints the usage line and exits with status 2.
      std::fprintf(stderr,
                   "usage: contentgen [--content DIR] [--font TTF] [--out GAMEDIR] [--contact-sheet PNG]"
                   " [--review DIR]\n");
      return 2;
    }
  }
  Content content;
  // Loading errors end the run with status 1 before any painting.
  if (int errors = loadContent(contentDir, content); errors > 0) {
    std::fprintf(stderr, "contentgen: %d error(s) in %s\n", errors, contentDir.c_str());
    return 1;
  }
  // All four families need palettes before painting starts.
  for (const char* family : {"people", "creatures", "machines", "stone"})
    if (!content.palettes.count(family)) {
      std::fprintf(stderr, "contentgen: no palette for the %s family\n", family);
      return 1;
    }
  FontFace font;
  if (!font.open(fontPath)) {
    std::fprintf(stderr, "contentgen: cannot open font %s\n", fontPath.c_str());
    return 1;
  }
  // Every register call fills the registry before any worker starts; the workers only read it.
  Registry reg;
  registerFonts(reg);
  registerPictures(reg);
  registerHud(reg);
  registerHeroine(reg);
  registerTiles(reg);
  registerEnemies(reg);
  registerBosses(reg);
  registerBackgrounds(reg);
  Ctx ctx{content, font};

  std::vector<Sheet> sheets(SHEET_COUNT);
  std::vector<std::vector<int>> unpainted(SHEET_COUNT);
  std::vector<std::thread> workers;
  // One thread per sheet in load order. Each thread writes only its own entries of sheets and
  // unpainted, and renders on the shared font run one at a time under its lock.
  for (int i = 0; i < SHEET_LOAD_COUNT; ++i) {
    int sheet = SheetLoadOrder[i];
    workers.emplace_back([&, sheet]() { sheets[sheet] = paintSheet(sheet, reg, ctx, unpainted[sheet]); });
  }
  // Every sheet has to be painted before files are written or the unpainted lists are read.
  for (auto& w : workers) w.join();

  std::filesystem::create_directories(std::filesystem::path(outDir) / "dat");
  int failures = 0;
  for (int i = 0; i < SHEET_LOAD_COUNT; ++i) {
    int sheet = SheetLoadOrder[i];
    std::string path = outDir + "/" + SheetFileTable[sheet];
    // A failed write is counted, but the remaining sheets are still written.
    if (!writeFileAtomic(path, encodeSheetFile(sheets[sheet], SHEET_FILLER))) {
      std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  // Rectangles the game cuts but never draws, and the two tiles under the
  // bobber, may stay keyed; anything else without art is a fault.
  std::string ids;
  for (const auto& list : unpainted)
    for (int id : list)
      if (!neverDrawn(id)) ids += " " + std::to_string(id);
  if (!ids.empty()) {
    std::fprintf(stderr, "contentgen: no art for sprite ids:%s\n", ids.c_str());
    ++failures;
  }
  // The combined contact sheet shows all sheets at zoom 1.
  if (!contact.empty()) writeContactSheet(contact, sheets, font, -1, 1);
  if (!review.empty()) writeReview(review, sheets, font);
  // Exit status is 1 when any write failed or any drawn id lacked art.
  return failures > 0 ? 1 : 0;
}

}  // namespace
}  // namespace cg

int main(int argc, char** argv) { return cg::run(argc, argv); }
