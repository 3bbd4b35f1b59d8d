/*
 * Helpers for the sprite painters: paintArt and paintLetters draw a content entry found by id and
 * return false when it is missing, so the caller can draw something else, and inkPart gives one
 * part a layer of its own, thresholded and outlined alone, before putting it on the canvas.
 */
#include "art.h"

namespace cg {

bool paintArt(Canvas& c, const Ctx& ctx, int id) {
  auto it = ctx.content.arts.find(id);
  if (it == ctx.content.arts.end()) return false;
  const ArtDef& d = it->second;
  blitTextArt(c, d.art, ctx.content.palette(d.palette).entries, d.x, d.y, d.scale);
  return true;
}

void inkPart(Canvas& c, const Path& part, const Paint& paint, const Path* shade, Col shadeCol) {
  Canvas layer(c.w(), c.h());
  layer.fill(part, paint);
  if (shade) layer.fillInside(*shade, solid(shadeCol), 0.85f);
  layer.threshold();
  layer.outlinePass(kOutline(), false);
  c.draw(layer, 0, 0);
}

void inkPart(Canvas& c, const Path& part, Col col) { inkPart(c, part, solid(col)); }

Canvas closeUp(Canvas& small, const Ctx& ctx, int scale) {
  small.threshold();
  onFamilyColours(small, ctx, "people");
  small.outlinePass(kOutline());
  Canvas c(small.w() * scale, small.h() * scale);
  // Nearest-neighbour enlargement: each output pixel reads source pixel (x / scale, y / scale),
  // and any source pixel under half alpha leaves it empty; at scale 3, output columns 0..2 all
  // read column 0.
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x)
      if (small.alpha(x / scale, y / scale) >= 0.5f) c.set(x, y, small.colour(x / scale, y / scale), 1);
  return c;
}

bool paintLetters(Canvas& c, const Ctx& ctx, int id, Col top, Col bottom) {
  auto it = ctx.content.letters.find(id);
  if (it == ctx.content.letters.end()) return false;
  const LetterDef& d = it->second;
  Canvas text = lettering(ctx.font, d.text, c.w(), c.h(), top, bottom, d.outline, d.em);
  c.draw(text, 0, 0);
  return true;
}

}  // namespace cg
