// The two bitmap fonts on sheet 1, rendered from the bold sans face: white
// to light grey letters with a 1-px black outline, since the game tints them.
#include <algorithm>
#include <string>

#include "art.h"
#include "shell/sprite_rects.h"

namespace cg {
namespace {

struct GlyphBox {
  int cellW, inkW;     // ink (outline included) stays within inkW columns, centred at (inkW / 2)
  int inkLeft;         // first ink column allowed
  int capH;            // cap height of the letter body
  int baselineRow;     // first row below the body
};

// Small cells: pen advance 12, so ink in columns 0..11, body rows 3..12.
constexpr GlyphBox kSmall{16, 12, 0, 10, 13};
// Big cells: pen advance 20, ink centred in the 24-px cell (columns 2..21),
// body rows 4..27.
constexpr GlyphBox kBig{24, 20, 2, 24, 28};

int emForCapHeight(const FontFace& f, int capH) {
  for (int em = capH; em < capH * 3; ++em)
    if (f.render("H", em, em).h >= capH) return em;
  return capH;
}

void paintGlyph(Canvas& c, const Ctx& ctx, const GlyphBox& box, const std::string& text) {
  const int em = emForCapHeight(ctx.font, box.capH);
  const int maxBody = box.inkW - 2;
  TextMask m = ctx.font.render(text, em, em);
  for (int pw = em; m.w > maxBody && pw > em / 3; --pw) m = ctx.font.render(text, pw, em);
  const int x = box.inkLeft + 1 + (maxBody - m.w) / 2;
  const int y = box.baselineRow - m.baseline;
  paintText(c, m, x, y, linear(0, static_cast<float>(box.baselineRow - box.capH), rgb(255, 255, 255), 0,
                               static_cast<float>(box.baselineRow), rgb(214, 214, 226)));
  c.finish(rgb(0, 0, 0));
}

void paintEndCell(Canvas& c, const Ctx& ctx) {
  // END in small capitals, sitting on the letters' baseline.
  TextMask m = ctx.font.fit("END", kBig.inkW - 2, 14, 18, 0.45f);
  const int x = kBig.inkLeft + 1 + (kBig.inkW - 2 - m.w) / 2;
  paintText(c, m, x, kBig.baselineRow - m.baseline, solid(rgb(255, 255, 255)));
  c.finish(rgb(0, 0, 0));
}

}  // namespace

void registerFonts(Registry& r) {
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col) {
      const int id = SmallGlyphId(row, col);
      const char code = static_cast<char>(id - 128);
      r.sprites[id] = [id, code](Canvas& c, const Ctx& ctx) {
        if (id == SmallGlyphId(2, 12)) {
          paintArt(c, ctx, 3);  // the gem icon cell matches the HUD gem
          return;
        }
        if (paintArt(c, ctx, id)) return;
        paintGlyph(c, ctx, kSmall, std::string(1, code));
      };
    }
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col) {
      const int id = BigGlyphId(row, col);
      const char code = static_cast<char>(id - 159);
      r.sprites[id] = [id, code](Canvas& c, const Ctx& ctx) {
        if (code == 0x5C) {
          paintEndCell(c, ctx);
          return;
        }
        if (paintArt(c, ctx, id)) return;
        paintGlyph(c, ctx, kBig, std::string(1, code));
      };
    }
}

}  // namespace cg
