// KitDrawText: the kit font through FreeType. The game asks for the Windows
// face "ＭＳ ゴシック"; IPA Gothic stands in for it (the data tree may carry its
// own copy, else the system's). Style 1, which the game uses, is edged and not
// anti-aliased: glyphs in the text colour inside a one-pixel edge.
#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/raster.h"

namespace kit {
namespace {

struct FontSettings {
  int size = 12;
  int weight = 3;
  int style = KIT_FONT_EDGED;
  bool mincho = false;
};
FontSettings settings;

struct Glyph {
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;  // 0..255, width * height
};

FT_Library library = nullptr;
FT_Face face = nullptr;
bool faceTried = false;   // an open was attempted for the current candidates
bool missingReported = false;
int faceSize = 0;
std::unordered_map<uint64_t, Glyph> glyphs;

bool overridden = false;
std::vector<std::string> overrideList;

void closeFace() {
  if (face) FT_Done_Face(face);
  face = nullptr;
  faceTried = false;
  faceSize = 0;
  glyphs.clear();
}

// Line metrics a text can be laid out by: the ascender above the descender
// and the line between a quarter and four times the em. A font outside them
// (a damaged or hostile file) would place glyphs far off the line and make
// every draw huge; the next candidate is used instead.
bool saneMetrics(FT_Face f) {
  const int64_t em = f->units_per_EM, line = int64_t{f->ascender} - f->descender;
  return FT_IS_SCALABLE(f) && em > 0 && f->ascender > f->descender && 4 * line >= em && line <= 4 * em;
}

FT_Face currentFace() {
  if (face || faceTried) return face;
  faceTried = true;
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
  }
  if (library) {
    for (const std::string& path : fontCandidates()) {
      if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        face = nullptr;
        continue;
      }
      if (saneMetrics(face)) break;
      FT_Done_Face(face);
      face = nullptr;
    }
  }
  if (!face && !missingReported) {
    missingReported = true;
    std::string tried;
    for (const std::string& p : fontCandidates()) tried += (tried.empty() ? "" : ", ") + p;
    std::fprintf(stderr, "velmora: no font for the game's texts (looked for %s); texts are not drawn\n",
                 tried.empty() ? "nothing" : tried.c_str());
  }
  return face;
}

// Decodes one UTF-8 sequence; a malformed one gives 0 and is skipped.
uint32_t nextCodepoint(const unsigned char*& p) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int extra;
  uint32_t cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    return 0;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return 0;  // stops at the terminating zero too
    cp = (cp << 6) | (*p++ & 0x3Fu);
  }
  return cp;
}

// The largest glyph drawn and the longest advance, in multiples of the font
// size: a real glyph is about one size square. A glyph beyond them (from a
// damaged or hostile font) is drawn empty, and its advance is cut down.
constexpr int kMaxGlyphSizes = 4;

const Glyph* glyphFor(FT_Face f, uint32_t cp, bool antialiased) {
  const bool bold = settings.weight > 6;
  const uint64_t key = uint64_t{cp} | uint64_t{antialiased} << 32 | uint64_t{bold} << 33 |
                       uint64_t(static_cast<uint32_t>(settings.size)) << 34;
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return &it->second;
  Glyph g;
  const FT_Int32 flags = antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  const int64_t limit = int64_t{kMaxGlyphSizes} * settings.size;
  if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT | flags) == 0) {
    FT_GlyphSlot slot = f->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&slot->outline, (settings.weight - 6) * 16);
    FT_BBox box{};
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Get_CBox(&slot->outline, &box);
    const bool fits = (int64_t{box.xMax} - box.xMin) / 64 <= limit && (int64_t{box.yMax} - box.yMin) / 64 <= limit &&
                      std::abs(int64_t{box.xMin}) / 64 <= limit && std::abs(int64_t{box.yMax}) / 64 <= limit;
    if (fits && FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0 &&
        slot->bitmap.width <= limit && slot->bitmap.rows <= limit) {
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
      for (int r = 0; r < g.height; ++r) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        for (int c = 0; c < g.width; ++c) {
          uint8_t v;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
            v = ((src[c >> 3] >> (7 - (c & 7))) & 1) ? 255 : 0;
          else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            v = antialiased ? src[c] : (src[c] >= 128 ? 255 : 0);
          else
            v = 0;
          g.coverage[static_cast<size_t>(r) * static_cast<size_t>(g.width) + static_cast<size_t>(c)] = v;
        }
      }
    }
    g.advance = static_cast<int>(std::clamp<int64_t>((int64_t{slot->advance.x} + 32) >> 6, 0, limit));
  }
  return &glyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace

std::vector<std::string> fontCandidates() {
  if (overridden) return overrideList;
  if (settings.mincho)
    return {"dat/ipam.ttf", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
            "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf", "dat/ipag.ttf",
            "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"};
  return {"dat/ipag.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
          "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};
}

void overrideFontFiles(const std::vector<std::string>* files) {
  overridden = files != nullptr;
  overrideList = files ? *files : std::vector<std::string>{};
  closeFace();
  missingReported = false;
}

void textShutdown() {
  closeFace();
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  settings = FontSettings{};
}

}  // namespace kit

using namespace kit;

int KitSetFontSize(int pixels) {
  settings.size = std::clamp(pixels, 1, 256);
  return 0;
}

int KitSetFontWeight(int weight) {
  settings.weight = std::clamp(weight, 0, 9);
  return 0;
}

int KitSetFontName(const char* name, int /*charset*/) {
  // Every Windows gothic face maps to IPA Gothic, the mincho faces to IPA
  // Mincho; the texts are UTF-8 whatever character set was asked for.
  const bool mincho = name && (std::strstr(name, "明朝") || std::strstr(name, "Mincho") || std::strstr(name, "MINCHO"));
  if (mincho != settings.mincho) {
    settings.mincho = mincho;
    closeFace();
  }
  return 0;
}

int KitSetFontStyle(int style) {
  if (style < KIT_FONT_NORMAL || style > KIT_FONT_ANTIALIASED_EDGED) return -1;
  settings.style = style;
  return 0;
}

int KitDrawText(int x, int y, const char* text, int colour, int edgeColour) {
  if (!pixelWork()) return 0;
  if (!text || !*text) return 0;
  FT_Face f = currentFace();
  if (!f) return -1;
  if (faceSize != settings.size) {
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(settings.size)) != 0) return -1;
    faceSize = settings.size;
  }
  const bool antialiased = settings.style == KIT_FONT_ANTIALIASED || settings.style == KIT_FONT_ANTIALIASED_EDGED;
  const bool edged = settings.style == KIT_FONT_EDGED || settings.style == KIT_FONT_ANTIALIASED_EDGED;
  // The line box is the font size tall with the baseline placed by the face's
  // ascent share (from its metrics scaled to the size); an edge adds one
  // pixel all round, and the whole stays below and right of (x, y).
  const int64_t scale = f->size->metrics.y_scale;
  const int64_t ascender = FT_MulFix(f->ascender, scale), descender = FT_MulFix(f->descender, scale);
  const int64_t line = std::max<int64_t>(1, ascender - descender);
  const int64_t ascent = std::clamp<int64_t>((int64_t{settings.size} * ascender + line / 2) / line,
                                             -int64_t{settings.size}, 2 * int64_t{settings.size});
  const int pad = edged ? 1 : 0;

  // Text coordinates: (0, 0) is the line box's corner, drawn at (x + pad,
  // y + pad). Only what lands on the screen, with a pixel more for the edge,
  // is laid out into the coverage mask: a long text or one far off costs no
  // more than a screenful.
  const int64_t ox = int64_t{x} + pad, oy = int64_t{y} + pad;
  const int64_t wx0 = -ox - 1, wx1 = KIT_SCREEN_W - ox + 1;
  const int64_t wy0 = -oy - 1, wy1 = KIT_SCREEN_H - oy + 1;
  struct Placed {
    const Glyph* g;
    int64_t x, y;
  };
  std::vector<Placed> placed;
  const int64_t reach = int64_t{kMaxGlyphSizes} * settings.size;  // how far a glyph's ink can stray
  int64_t penX = 0, penY = 0;
  int64_t mx0 = wx1, my0 = wy1, mx1 = wx0, my1 = wy0;  // the ink inside the window
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const uint32_t cp = nextCodepoint(p);
    if (cp == '\n') {
      penX = 0;
      penY += settings.size + 2 * pad;
      continue;
    }
    if (cp == '\r' || cp == 0) continue;
    // Glyphs wholly off the window are not even looked up (the pen only
    // moves right along a line, and lines only move down).
    if (penX - 2 * reach >= wx1 || penY + ascent - 2 * reach >= wy1 || penY + ascent + 2 * reach < wy0) continue;
    const Glyph* g = glyphFor(f, cp, antialiased);
    const int64_t gx = penX + g->left, gy = penY + ascent - g->top;
    penX += g->advance;
    if (g->width == 0 || gx >= wx1 || gy >= wy1 || gx + g->width <= wx0 || gy + g->height <= wy0) continue;
    placed.push_back({g, gx, gy});
    mx0 = std::min(mx0, gx - pad);
    my0 = std::min(my0, gy - pad);
    mx1 = std::max(mx1, gx + g->width + pad);
    my1 = std::max(my1, gy + g->height + pad);
  }
  mx0 = std::max(mx0, wx0);
  my0 = std::max(my0, wy0);
  mx1 = std::min(mx1, wx1);
  my1 = std::min(my1, wy1);
  if (mx1 <= mx0 || my1 <= my0) return 0;
  const int mw = static_cast<int>(mx1 - mx0), mh = static_cast<int>(my1 - my0);
  std::vector<uint8_t> mask(static_cast<size_t>(mw) * static_cast<size_t>(mh), 0);
  for (const Placed& pl : placed) {
    const int64_t r0 = std::max<int64_t>(0, my0 - pl.y), r1 = std::min<int64_t>(pl.g->height, my1 - pl.y);
    const int64_t c0 = std::max<int64_t>(0, mx0 - pl.x), c1 = std::min<int64_t>(pl.g->width, mx1 - pl.x);
    for (int64_t r = r0; r < r1; ++r)
      for (int64_t c = c0; c < c1; ++c) {
        const uint8_t v = pl.g->coverage[static_cast<size_t>(r * pl.g->width + c)];
        uint8_t& m = mask[static_cast<size_t>((pl.y + r - my0) * mw + (pl.x + c - mx0))];
        m = std::max(m, v);
      }
  }

  // Row by row: the edge (the glyphs grown by one pixel in all eight
  // directions, under pixels not fully covered), then the glyphs over it.
  const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  const uint32_t edgeRgb = static_cast<uint32_t>(edgeColour) & 0xFFFFFFu;
  const int64_t sx0 = std::max<int64_t>(ox + mx0, 0), sx1 = std::min<int64_t>(ox + mx1, KIT_SCREEN_W);
  if (sx1 <= sx0) return 0;
  const int n = static_cast<int>(sx1 - sx0);
  const int c0 = static_cast<int>(sx0 - ox - mx0);
  std::vector<uint32_t> edgeRow(static_cast<size_t>(n)), glyphRow(static_cast<size_t>(n));
  uint32_t* frame = backBuffer();
  for (int r = 0; r < mh; ++r) {
    const int64_t sy = oy + my0 + r;
    if (sy < 0 || sy >= KIT_SCREEN_H) continue;
    const uint8_t* row = mask.data() + static_cast<size_t>(r) * static_cast<size_t>(mw);
    bool anyEdge = false, anyGlyph = false;
    for (int i = 0; i < n; ++i) {
      const int c = c0 + i;
      const uint8_t v = row[c];
      uint8_t e = 0;
      if (edged && v < 255) {
        for (int dr = -1; dr <= 1; ++dr) {
          if (r + dr < 0 || r + dr >= mh) continue;
          const uint8_t* nr = row + static_cast<ptrdiff_t>(dr) * mw;
          for (int dc = -1; dc <= 1; ++dc)
            if (c + dc >= 0 && c + dc < mw) e = std::max(e, nr[c + dc]);
        }
      }
      edgeRow[static_cast<size_t>(i)] = uint32_t{e} << 24 | edgeRgb;
      glyphRow[static_cast<size_t>(i)] = uint32_t{v} << 24 | rgb;
      anyEdge |= e != 0;
      anyGlyph |= v != 0;
    }
    uint32_t* d = frame + sy * KIT_SCREEN_W + sx0;
    if (anyEdge) blendRow(d, edgeRow.data(), n);
    if (anyGlyph) blendRow(d, glyphRow.data(), n);
  }
  return 0;
}
