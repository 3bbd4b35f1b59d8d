// KitDrawText: the kit font through FreeType. The game asks for the Windows
// face "ＭＳ ゴシック"; IPA Gothic stands in for it (the data tree may carry its
// own copy, else the system's). Style 1, which the game uses, is edged and not
// anti-aliased: glyphs in the text colour inside a one-pixel edge.
#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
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

FT_Face currentFace() {
  if (face || faceTried) return face;
  faceTried = true;
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
  }
  if (library) {
    for (const std::string& path : fontCandidates()) {
      if (FT_New_Face(library, path.c_str(), 0, &face) == 0) break;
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

const Glyph* glyphFor(FT_Face f, uint32_t cp, bool antialiased) {
  const bool bold = settings.weight > 6;
  const uint64_t key = uint64_t{cp} | uint64_t{antialiased} << 32 | uint64_t{bold} << 33 |
                       uint64_t(static_cast<uint32_t>(settings.size)) << 34;
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return &it->second;
  Glyph g;
  const FT_Int32 flags = antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT | flags) == 0) {
    FT_GlyphSlot slot = f->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&slot->outline, (settings.weight - 6) * 16);
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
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
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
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
  // ascent share; an edge adds one pixel all round, and the whole stays below
  // and right of (x, y).
  const int64_t units = std::max<int64_t>(1, int64_t{f->ascender} - f->descender);
  const int ascent = static_cast<int>((int64_t{settings.size} * f->ascender + units / 2) / units);
  const int pad = edged ? 1 : 0;

  // Lay the glyphs out into one coverage mask with a border for the edge.
  struct Placed {
    const Glyph* g;
    int x, y;
  };
  std::vector<Placed> placed;
  int penX = 0, penY = 0, maxX = 0, lines = 1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const uint32_t cp = nextCodepoint(p);
    if (cp == '\n') {
      penX = 0;
      penY += settings.size + 2 * pad;
      ++lines;
      continue;
    }
    if (cp == '\r' || cp == 0) continue;
    const Glyph* g = glyphFor(f, cp, antialiased);
    placed.push_back({g, penX + g->left, penY + ascent - g->top});
    penX += g->advance;
    maxX = std::max(maxX, penX);
  }
  // Glyphs may reach a little outside their advance box; size the mask by ink.
  int minGX = 0, minGY = 0, maxGX = maxX, maxGY = lines * (settings.size + 2 * pad);
  for (const Placed& pl : placed) {
    minGX = std::min(minGX, pl.x);
    minGY = std::min(minGY, pl.y);
    maxGX = std::max(maxGX, pl.x + pl.g->width);
    maxGY = std::max(maxGY, pl.y + pl.g->height);
  }
  const int mw = maxGX - minGX + 2 * pad, mh = maxGY - minGY + 2 * pad;
  if (mw <= 0 || mh <= 0) return 0;
  std::vector<uint8_t> mask(static_cast<size_t>(mw) * static_cast<size_t>(mh), 0);
  for (const Placed& pl : placed) {
    for (int r = 0; r < pl.g->height; ++r)
      for (int c = 0; c < pl.g->width; ++c) {
        const uint8_t v = pl.g->coverage[static_cast<size_t>(r) * static_cast<size_t>(pl.g->width) + static_cast<size_t>(c)];
        uint8_t& m = mask[static_cast<size_t>(pl.y - minGY + pad + r) * static_cast<size_t>(mw) +
                          static_cast<size_t>(pl.x - minGX + pad + c)];
        m = std::max(m, v);
      }
  }

  const int64_t ox = int64_t{x} + minGX, oy = int64_t{y} + minGY;
  const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  const uint32_t edgeRgb = static_cast<uint32_t>(edgeColour) & 0xFFFFFFu;
  uint32_t* frame = backBuffer();
  for (int r = 0; r < mh; ++r) {
    const int64_t sy = oy + r;
    if (sy < 0 || sy >= KIT_SCREEN_H) continue;
    for (int c = 0; c < mw; ++c) {
      const int64_t sx = ox + c;
      if (sx < 0 || sx >= KIT_SCREEN_W) continue;
      uint32_t* d = frame + sy * KIT_SCREEN_W + sx;
      const uint8_t v = mask[static_cast<size_t>(r) * static_cast<size_t>(mw) + static_cast<size_t>(c)];
      if (edged && v < 255) {
        // The edge is the glyphs grown by one pixel in all eight directions.
        uint8_t e = 0;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            const int rr = r + dr, cc = c + dc;
            if (rr < 0 || rr >= mh || cc < 0 || cc >= mw) continue;
            e = std::max(e, mask[static_cast<size_t>(rr) * static_cast<size_t>(mw) + static_cast<size_t>(cc)]);
          }
        if (e) blendPixel(d, edgeRgb, e);
      }
      if (v) blendPixel(d, rgb, v);
    }
  }
  return 0;
}
