// The painters: one per sprite id (and one per tile and glyph cell), each
// filling a canvas of exactly its rectangle's size.
#pragma once

#include <functional>
#include <map>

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
void registerHud(Registry& r);
void registerHeroine(Registry& r);
void registerTiles(Registry& r);
void registerEnemies(Registry& r);
void registerBosses(Registry& r);
void registerColossusAndArm(Registry& r);  // called by registerBosses
void registerBackgrounds(Registry& r);

// Shared character colours.
inline Col kOutline() { return rgb(16, 10, 24); }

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
