#include "art.h"

namespace cg {

bool paintArt(Canvas& c, const Ctx& ctx, int id) {
  auto it = ctx.content.arts.find(id);
  if (it == ctx.content.arts.end()) return false;
  const ArtDef& d = it->second;
  blitTextArt(c, d.art, ctx.content.palette(d.palette).entries, d.x, d.y, d.scale);
  return true;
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
