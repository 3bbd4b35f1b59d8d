// The painters: one per sprite id (and one per tile and glyph cell), each
// filling a canvas of exactly its rectangle's size.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "content.h"
#include "glyphs.h"
#include "raster.h"

namespace cg {

struct Ctx {
  const Content& content;
  const FontFace& font;
};

using Painter = std::function<void(Canvas&, const Ctx&)>;

struct Registry {
  std::map<int, Painter> sprites;  // by sprite id (glyph cells included)
  std::map<int, Painter> tiles;    // by tile number 0..127
  Painter loading;                 // the whole loading-picture sheet
};

// Text art from content/sprites, placed at its offset and scale.
bool paintArt(Canvas& c, const Ctx& ctx, int id);
// Lettering from content/text for the sprite id, centred in the canvas.
bool paintLetters(Canvas& c, const Ctx& ctx, int id, Col top, Col bottom);

void registerFonts(Registry& r);
void registerPictures(Registry& r);
void registerPortraits(Registry& r);  // called by registerPictures
void registerHud(Registry& r);
void registerHeroine(Registry& r);
void registerTiles(Registry& r);
void registerEnemies(Registry& r);
void registerBosses(Registry& r);
void registerColossusAndArm(Registry& r);  // called by registerBosses
void registerBackgrounds(Registry& r);

// The family (a palette of content/palettes/families.pal) a sprite's colours
// are brought onto after painting, or null for pictures, effects, tiles and
// lettering, which keep their own.
const char* familyOf(int id);
void onFamilyColours(Canvas& c, const Ctx& ctx, const char* family);

// A person seen close up: the half- or sprite-size painting finished the
// way sprites are (cut at half coverage, the people's colours, a one-pixel
// outline) and enlarged pixel for pixel by `scale`.
Canvas closeUp(Canvas& small, const Ctx& ctx, int scale);

// Shared character colours.
inline Col kOutline() { return rgb(16, 10, 24); }

// A part drawn with its own outline, the way sprite parts overlap: filled on
// a layer of its own, cut at half coverage, ringed with the outline colour
// (no diagonals, so it stays one pixel thin) and laid over what is there.
// `shade`, if given, darkens the part where it covers.
void inkPart(Canvas& c, const Path& part, const Paint& paint, const Path* shade = nullptr, Col shadeCol = Col{});
void inkPart(Canvas& c, const Path& part, Col col);

// Shading of the armoured bosses and machines: a plate lit from the
// top-left and edged dark, a rivet, a seam (dark with a light line below),
// a glowing round window.
void plate(Canvas& c, const Path& p, float x0, float y0, float x1, float y1, Col light, Col dark);
void rivet(Canvas& c, float x, float y, float r);
void seam(Canvas& c, std::vector<Pt> pts, float w, Col dark);
void glow(Canvas& c, float x, float y, float r, Col hot, Col warm);

}  // namespace cg

namespace cg {
// Keys of kinds 0..6: the colour and the bow shape both tell them apart.
// Shared by the HUD icons, the key tiles and the locks on the doors.
Col keyColour(int kind);
Col keyShade(int kind);
void drawKey(Canvas& c, float cx, float cy, float s, int kind, float angle);
void drawKeyBow(Canvas& c, float cx, float cy, float r, int kind);
// A gem body (also the HUD and result-screen icon, scaled).
void drawGem(Canvas& c, float cx, float cy, float r, Col light, Col mid, Col dark);
}  // namespace cg
