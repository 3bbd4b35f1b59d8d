/*
 * Turns UTF-8 strings into FreeType coverage masks, picks the largest size at which a string fits
 * a box, and builds outlined, shadowed lettering canvases from those masks. render lays glyphs
 * along a pen, crops the union of their ink and records where the baseline falls inside the crop.
 * fit calls render again and again at falling sizes and narrower widths. lettering calls fit for
 * each '|'-separated line under one shared em cap, then paints, thresholds, outlines and shadows
 * each line into its own slot. FontFace owns the FreeType library and face from open until
 * destruction, and a mutex serialises renders on the shared face.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

namespace cg {

namespace {
// The lead byte sets how many continuation bytes follow and which of its own bits carry the code
// point; each continuation adds six bits. For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
// 0xE9. A sequence cut short by the end of the string keeps the bits gathered so far.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Always yields at least one line: "" gives one empty line, "A|B" gives "A" and "B", and a
// trailing bar adds an empty last line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    lines.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return lines;
}
}  // namespace

// The face is released before the library that created it.
FontFace::~FontFace() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// On failure both handles stay null and any library created here is freed, so isOpen stays false.
bool FontFace::open(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return false;
  }
  library_ = lib;
  face_ = face;
  return true;
}

TextMask FontFace::render(const std::string& utf8, int pixelW, int pixelH, int spacing) const {
  TextMask m;
  if (!face_) return m;
  // The face's pixel size and glyph slot are shared state, so the whole layout runs under the
  // lock.
  std::lock_guard<std::mutex> hold(lock_);
  FT_Face face = static_cast<FT_Face>(face_);
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(1, pixelW)), static_cast<FT_UInt>(std::max(1, pixelH)));
  struct Piece {
    int x, y, w, h;
    std::vector<float> cov;
  };
  std::vector<Piece> pieces;
  int pen = 0;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (uint32_t cp : decodeUtf8(utf8)) {
    // Characters the face cannot load are skipped and do not advance the pen.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // bitmap_top counts upward from the baseline, so its negation gives the glyph top in rows
    // relative to the baseline, with y growing downward.
    Piece p{pen + g->bitmap_left, -g->bitmap_top, static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
    p.cov.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) p.cov[static_cast<size_t>(y) * p.w + x] = bm.buffer[y * bm.pitch + x] / 255.0f;
    // Blank glyphs such as a space add nothing to the ink box, but the pen still moves past them
    // below.
    if (p.w > 0 && p.h > 0) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x + p.w);
      maxY = std::max(maxY, p.y + p.h);
      pieces.push_back(std::move(p));
    }
    // The advance is 26.6 fixed point; shifting by 6 keeps whole pixels.
    pen += static_cast<int>(g->advance.x >> 6) + spacing;
  }
  m.penAdvance = pen;
  if (pieces.empty()) return m;
  m.w = maxX - minX;
  m.h = maxY - minY;
  // minY is the highest ink row relative to the baseline (negative above it), so -minY is the
  // baseline's row inside the crop.
  m.baseline = -minY;
  m.v.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
  for (const Piece& p : pieces)
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        float& dst = m.v[static_cast<size_t>(p.y - minY + y) * m.w + (p.x - minX + x)];
        // Where glyphs overlap, their coverage adds up, capped at full.
        dst = std::min(1.0f, dst + p.cov[static_cast<size_t>(y) * p.w + x]);
      }
  // Ink that starts left of the pen origin shifts the crop; keep the advance honest.
  return m;
}

TextMask FontFace::fit(const std::string& utf8, int maxW, int maxInkH, int maxH, float minXScale,
                       int spacing) const {
  TextMask best;
  // Em sizes are tried from maxH down to 6; a size whose ink is taller than maxInkH is skipped
  // outright.
  for (int em = maxH; em >= 6; --em) {
    TextMask m = render(utf8, em, em, spacing);
    if (m.h > maxInkH) continue;
    if (m.w <= maxW) return m;
    // Narrow the glyphs before giving up height.
    float need = static_cast<float>(maxW) / std::max(1, m.w);
    if (need >= minXScale) {
      for (int pw = static_cast<int>(em * need); pw >= static_cast<int>(em * minXScale) && pw > 0; --pw) {
        TextMask n = render(utf8, pw, em, spacing);
        if (n.w <= maxW && n.h <= maxInkH) return n;
      }
    }
    // Keeps the last size that fit in height but not in width. If no size fits in height, the
    // result is an empty mask.
    best = m;
  }
  return best;
}

void paintText(Canvas& c, const TextMask& m, int x, int y, const Paint& paint) {
  for (int yy = 0; yy < m.h; ++yy)
    for (int xx = 0; xx < m.w; ++xx) {
      float a = m.v[static_cast<size_t>(yy) * m.w + xx];
      if (a > 0) c.blend(x + xx, y + yy, paint(x + xx + 0.5f, y + yy + 0.5f), a);
    }
}

Canvas lettering(const FontFace& font, const std::string& text, int w, int h, Col top, Col bottom, int outline,
                 int maxEm, int margin) {
  Canvas out(w, h);
  std::vector<std::string> lines = splitLines(text);
  const int n = static_cast<int>(lines.size());
  // The shadow is offset by two pixels when the outline is two or more wide, otherwise by one.
  const int shadow = outline >= 2 ? 2 : 1;
  const int innerW = w - 2 * margin - 2 * outline - shadow;
  // Each line gets an equal horizontal slot; the ink has to leave room for the outline on both
  // sides and for the shadow.
  const int slotH = (h - 2 * margin) / n;
  const int inkH = slotH - 2 * outline - shadow;
  // One em size for every line, so that a two-line caption reads as one text.
  int em = maxEm;
  std::vector<TextMask> masks;
  // If any line misses at an em size, every line is refitted one size smaller. Below 6 the masks
  // from the last attempt are kept as they are.
  while (em >= 6) {
    masks.clear();
    bool ok = true;
    for (const std::string& line : lines) {
      TextMask m = font.fit(line, innerW, inkH, em, 0.8f);
      masks.push_back(m);
      if (m.w > innerW || m.h > inkH) ok = false;
    }
    if (ok) break;
    --em;
  }
  // Only empty when maxEm is below 6.
  if (masks.empty()) return out;
  // Lines share a baseline grid: centre the block of cap heights.
  int capH = 0;
  for (const TextMask& m : masks) capH = std::max(capH, m.baseline);
  for (int i = 0; i < n; ++i) {
    const TextMask& m = masks[i];
    if (m.w == 0) continue;
    int slotTop = margin + i * slotH;
    // Centres the tallest cap height in the slot's ink area and sets each line on that baseline.
    // With inkH 20 and capH 14, the baseline lands 3 + 14 rows below slotTop + outline.
    int baseY = slotTop + outline + (inkH - capH) / 2 + capH;
    // When capH exceeds inkH, centring would lift the ink above the outline margin, so the
    // baseline drops until the line's top stays inside.
    if (baseY - m.baseline < slotTop + outline) baseY = slotTop + outline + m.baseline;
    int x = (w - m.w) / 2;
    int y = baseY - m.baseline;
    Canvas glyphs(w, h);
    // The gradient runs from the ink top to the baseline, so descenders take the bottom colour.
    paintText(glyphs, m, x, y, linear(0, static_cast<float>(y), top, 0, static_cast<float>(y + m.baseline), bottom));
    // Alpha is made hard before outlining, so the outline passes see crisp edges.
    glyphs.threshold();
    Canvas edged = glyphs;
    for (int k = 0; k < outline; ++k) edged.outlinePass(rgb(8, 6, 16));
    // A hard shadow down and right, under the outline.
    Canvas shade(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        if (edged.alpha(xx - shadow, yy - shadow) >= 0.5f) shade.set(xx, yy, rgb(10, 8, 20), 1);
    out.draw(shade, 0, 0);
    out.draw(edged, 0, 0);
  }
  return out;
}

}  // namespace cg
