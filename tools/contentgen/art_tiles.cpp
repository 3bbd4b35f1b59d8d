// The 128 map tiles (sheets 11 and 12). Fills are built from patterns and
// noise that repeat every 64 px, so walls and floors join without seams.
#include <cmath>

#include "art.h"
#include "tileset.h"

namespace cg {
namespace {

// Draws each 64×64 map tile onto a Canvas and registers one drawing function per tile index in the
// registry's tile table. Environment blocks go through envTile: it turns a role into four
// open-side flags, fills the cell with material(), and then edges() and innerCorner() paint caps,
// face lines and cut corners over that fill. Props and hazards are built from paths, gradients and
// strokes, and most of them end with finish(kOutline()) or threshold(). registerTiles sets the
// fixed indices first, then the environment roles, then the named hazard tiles, so a later
// assignment to the same index replaces an earlier one.
constexpr float kTau = 6.2831853f;
// Tile side in pixels. It is also the third argument of every fbm call here, which the comments
// treat as the repeat period, so fills wrap across neighbouring tiles.
constexpr int T = 64;

// Solid material of environment `env` at a pixel; periodic in 64.
Col material(int env, int x, int y) {
  // The seed depends only on the environment (1000 for env 0, 1004 for env 4). Each environment
  // therefore gets its own grain, and a given pixel comes out the same on every call.
  Noise n(1000u + static_cast<uint32_t>(env));
  float v = n.fbm(static_cast<float>(x), static_cast<float>(y), T, 4, 3);
  switch (env) {
    case 0: {  // garden earth with pebbles
      Col c = mix(rgb(92, 58, 36), rgb(150, 102, 60), v);
      // Pebble mask from coarser value noise. Where p exceeds 0.78 the earth blends toward grey by
      // (p - 0.78) * 4; for example, p = 0.9 gives a weight of 0.48.
      float p = Noise(77).value(x / 8.0f, y / 8.0f, 8);
      if (p > 0.78f) c = mix(c, rgb(176, 160, 140), (p - 0.78f) * 4);
      return c;
    }
    case 1: {  // cloister bricks: rows of 16, bricks of 32, offset every row
      // Running bond: odd rows shift 16 px. For x = 20, y = 20: row 1, so bx = (20 + 16) % 32 = 4
      // and by = 4, which is brick, not mortar. Both 16 and 32 divide 64, so the pattern wraps.
      int row = y / 16;
      int bx = (x + (row % 2) * 16) % 32;
      int by = y % 16;
      bool mortar = by == 15 || bx == 31;
      Col brick = mix(rgb(120, 118, 130), rgb(176, 172, 184), v);
      // One lattice value per brick, keyed by brick-column parity and row mod 4, so neighbouring
      // bricks differ slightly in tint.
      float tint = Noise(99).lattice(((x + (row % 2) * 16) / 32) % 2, row % 4);
      brick = mix(brick, rgb(150, 140, 140), tint * 0.4f);
      // Mortar takes the last row and column of each brick. The first pixel row of each brick is
      // lifted 30% toward pale as a top highlight.
      return mortar ? rgb(70, 66, 80) : (by == 0 ? mix(brick, rgb(220, 220, 230), 0.3f) : brick);
    }
    case 2: {  // archive slabs with moss
      // Seams at 31 mod 32 split each tile into four slabs.
      bool seam = (x % 32 == 31) || (y % 32 == 31);
      Col c = mix(rgb(40, 86, 104), rgb(76, 140, 150), v);
      float moss = Noise(55).fbm(static_cast<float>(x), static_cast<float>(y), T, 2, 2);
      // Moss weight grows from 0 at 0.62. A moss value of 0.82 gives (0.82 - 0.62) * 2.5 = 0.5.
      if (moss > 0.62f) c = mix(c, rgb(70, 150, 70), (moss - 0.62f) * 2.5f);
      return seam ? rgb(20, 40, 56) : c;
    }
    case 3: {  // spire: dark red panels with a diamond motif
      int lx = x % 32, ly = y % 32;
      // Manhattan distance from the panel centre. Points with d < 9 form the gold diamond: (15,
      // 15) gives d = 1 and is gold, while any pixel in column 0 has d ≥ 15.5 and stays red.
      float d = std::fabs(lx - 15.5f) + std::fabs(ly - 15.5f);
      Col c = mix(rgb(96, 20, 36), rgb(140, 36, 52), v);
      if (d < 9) c = mix(rgb(220, 190, 110), rgb(250, 230, 160), v);
      // The panel border is drawn last so it cuts through the diamond and the noise alike.
      if (lx == 31 || ly == 31) c = rgb(40, 10, 20);
      return c;
    }
    default: {  // sanctum marble with veins
      // Veins run diagonally along x + y and are bent by the noise. |sin| repeats every 32 of x +
      // y, and the phase adds a whole turn at +64, so the veins wrap.
      float vein = std::fabs(std::sin((x + y) * kTau / 64 + v * 6));
      Col c = mix(rgb(214, 206, 232), rgb(246, 244, 252), v);
      if (vein < 0.12f) c = mix(c, rgb(150, 120, 200), 0.6f);
      // Only the last row and column get the border. Neighbouring tiles therefore share a single
      // 1-px line.
      if (x % 64 == 63 || y % 64 == 63) c = rgb(150, 140, 176);
      return c;
    }
  }
}

// Gradient for a top cap: t = 0 is the cap's uppermost row, and values toward 1 reach its lower
// edge.
Col capColour(int env, float t) {
  switch (env) {
    case 0: return mix(rgb(150, 230, 90), rgb(50, 140, 50), t);
    case 1: return mix(rgb(230, 230, 236), rgb(150, 150, 164), t);
    case 2: return mix(rgb(150, 220, 210), rgb(50, 120, 120), t);
    case 3: return mix(rgb(255, 220, 130), rgb(180, 120, 40), t);
    default: return mix(rgb(255, 255, 255), rgb(190, 170, 230), t);
  }
}

// Covers every pixel at alpha 1. The shade factor only darkens, as with the background's 0.42.
void fillMaterial(Canvas& c, int env, float shade = 1) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) c.set(x, y, scale(material(env, x, y), shade), 1);
}

// Declared ahead because envTile calls it before its definition.
void cracked(Canvas& c, int env, uint32_t seed);

// The wavy lip of a top surface (grass blades in the garden), periodic in 64.
int capDepth(int x) {
  // Sines with periods 32 and 16 keep the lip wrapping every 64 px. The depth stays between 3 and
  // 13. For x = 0: 8 + int(0 + 2·sin 1 ≈ 1.68) = 9.
  return 8 + static_cast<int>(3 * std::sin(x * kTau / 32) + 2 * std::sin(x * kTau / 16 + 1));
}

// Edges and caps over a filled block: top, bottom, left, right. Outer
// corners are rounded off (keyed) where two open sides meet.
void edges(Canvas& c, int env, bool top, bool bottom, bool left, bool right) {
  if (top) {
    for (int x = 0; x < T; ++x) {
      int depth = capDepth(x);
      // Rows above the lip get the cap gradient. The row at the lip itself becomes darkened
      // material as a shadow line.
      for (int y = 0; y < depth; ++y) c.set(x, y, capColour(env, static_cast<float>(y) / depth), 1);
      c.set(x, depth, scale(material(env, x, depth), 0.55f), 1);
    }
  }
  // Darkens the last 6 rows of whatever is already there, by 0.45 + 0.08·(63 - y): 0.45 at y = 63
  // up to 0.85 at y = 58. It must run after the fill.
  if (bottom)
    for (int x = 0; x < T; ++x)
      for (int y = T - 6; y < T; ++y) c.set(x, y, scale(c.colour(x, y), 0.45f + 0.08f * (T - 1 - y)), 1);
  // Face lines start below the cap region and stop above the bottom shading and its cut corners.
  const int y0 = top ? 10 : 0, y1 = bottom ? T - 8 : T;
  if (left)
    for (int y = y0; y < y1; ++y) {
      // The left face has a dark outer column and a column lifted 35% toward white. The right face
      // mirrors it with a column darkened to 0.6.
      c.set(0, y, rgb(24, 18, 30), 1);
      c.set(1, y, mix(c.colour(1, y), rgb(255, 255, 255), 0.35f), 1);
    }
  if (right)
    for (int y = y0; y < y1; ++y) {
      c.set(T - 1, y, rgb(24, 18, 30), 1);
      c.set(T - 2, y, scale(c.colour(T - 2, y), 0.6f), 1);
    }
  // Clears a right triangle with 12-px legs to alpha 0. Row y loses 12 - y pixels, so row 0 loses
  // 12 and row 11 loses 1. The bottom corners use 8-px legs.
  if (left && top)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12 - y; ++x) c.set(x, y, Col{}, 0);
  if (right && top)
    for (int y = 0; y < 12; ++y)
      for (int x = T - 12 + y; x < T; ++x) c.set(x, y, Col{}, 0);
  if (left && bottom)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8 - y; ++x) c.set(x, T - 1 - y, Col{}, 0);
  if (right && bottom)
    for (int y = 0; y < 8; ++y)
      for (int x = T - 8 + y; x < T; ++x) c.set(x, T - 1 - y, Col{}, 0);
}

// Where a floor meets a rising wall: the floor's lip runs on into the
// corner and the wall's face line ends in it.
void innerCorner(Canvas& c, int env, bool right) {
  // Over the 10 columns nearest the chosen side, the cap depth tapers by 1 - i/10. At x = 5 on the
  // left, capDepth is 10, scaled by 0.5 to 5. The cap thins away from the corner.
  for (int i = 0; i < 10; ++i) {
    const int x = right ? T - 1 - i : i;
    const int depth = static_cast<int>(capDepth(x) * (1.0f - i / 10.0f));
    for (int y = 0; y < depth; ++y) c.set(x, y, capColour(env, static_cast<float>(y) / std::max(depth, 1)), 1);
    c.set(x, depth, scale(material(env, x, depth), 0.55f), 1);
  }
  // Stub of the wall's face line, 3 px, in the outer column.
  for (int y = 0; y < 3; ++y) c.set(right ? T - 1 : 0, y, rgb(24, 18, 30), 1);
}

// Maps an auto-tiling role to a drawing. Background and cracked return early. For other roles,
// open sides are derived from the role name. A column counts as open left and right. Single and
// platform roles are open top and bottom. The inner-corner roles set no side flag, so only
// innerCorner draws over their fill.
void envTile(Canvas& c, int env, int role) {
  using namespace tiles;
  if (role == ROLE_BACKGROUND) {
    fillMaterial(c, env, 0.42f);
    return;
  }
  if (role == ROLE_CRACKED) {
    cracked(c, env, 8u + env);
    return;
  }
  const bool column = role == ROLE_COLUMN || role == ROLE_COLUMN_TOP || role == ROLE_COLUMN_BOTTOM;
  const bool top = role == ROLE_TOP || role == ROLE_TOP_LEFT || role == ROLE_TOP_RIGHT || role == ROLE_SINGLE ||
                   role == ROLE_PLATFORM || role == ROLE_PLATFORM_LEFT || role == ROLE_PLATFORM_RIGHT ||
                   role == ROLE_COLUMN_TOP;
  const bool bottom = role == ROLE_BOTTOM || role == ROLE_BOTTOM_LEFT || role == ROLE_BOTTOM_RIGHT ||
                      role == ROLE_SINGLE || role == ROLE_PLATFORM || role == ROLE_PLATFORM_LEFT ||
                      role == ROLE_PLATFORM_RIGHT || role == ROLE_COLUMN_BOTTOM;
  const bool left = role == ROLE_LEFT || role == ROLE_TOP_LEFT || role == ROLE_BOTTOM_LEFT || role == ROLE_SINGLE ||
                    role == ROLE_PLATFORM_LEFT || column;
  const bool right = role == ROLE_RIGHT || role == ROLE_TOP_RIGHT || role == ROLE_BOTTOM_RIGHT ||
                     role == ROLE_SINGLE || role == ROLE_PLATFORM_RIGHT || column;
  fillMaterial(c, env);
  if (column) {
    // A column is rounded by the light: bright down its left side, falling
    // into shadow toward its right.
    for (int y = 0; y < T; ++y)
      for (int x = 2; x < T - 2; ++x) {
        // u runs from 0 at x = 2 to 1 at x = 61. k is 1.12 at the left edge, falls to 1 by u =
        // 0.15, stays at 1 up to u = 0.55, then falls to 0.82 at u = 1. Columns 0, 1, 62 and 63
        // are left for the face lines.
        const float u = (x - 2) / static_cast<float>(T - 5);
        const float k = u < 0.15f ? 1.12f - 0.8f * u : 1.0f - 0.4f * std::max(0.0f, u - 0.55f);
        c.set(x, y, scale(c.colour(x, y), k), 1);
      }
  }
  // Edges come after the column shading so caps and outlines are not scaled by it.
  edges(c, env, top, bottom, left, right);
  if (role == ROLE_INNER_TOP_LEFT) innerCorner(c, env, false);
  if (role == ROLE_INNER_TOP_RIGHT) innerCorner(c, env, true);
  // Rounded corners get the dark outline along their cut.
  if ((top || bottom) && (left || right)) c.outlinePass(rgb(24, 18, 30), false);
}

// Breakable pieces: a cracked wall (leaves rubble), a treasure block and a plain block.
void cracked(Canvas& c, int env, uint32_t seed) {
  fillMaterial(c, env);
  Rng rng(seed);
  Path crack;
  // The crack starts at (32, 4) and steps 10 px down six times, reaching y = 64. Each step drifts
  // sideways by rng.range(-9, 9). The seed is fixed per environment, so the same crack is drawn
  // every run.
  float x = 32, y = 4;
  std::vector<Pt> pts{{x, y}};
  for (int i = 0; i < 6; ++i) {
    x += rng.range(-9, 9);
    y += 10;
    pts.push_back(Pt{x, y});
  }
  crack = stroke(pts, 2.5f);
  // Two branches leave the third point (y = 24, toward the lower right) and the fifth (y = 44,
  // toward the lower left).
  crack.addPath(stroke({pts[2], Pt{pts[2].x + 14, pts[2].y + 8}}, 2));
  crack.addPath(stroke({pts[4], Pt{pts[4].x - 14, pts[4].y + 6}}, 2));
  c.fill(crack, rgb(20, 14, 20));
}

// A solid block that visibly holds something: weathered stone behind a gold
// frame with a star boss in the middle. It leaves rubble when broken.
void treasure(Canvas& c) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // Its own noise seed (114) keeps the stone distinct from every environment's material.
      const float v = Noise(114).fbm(static_cast<float>(x), static_cast<float>(y), T, 3, 2);
      c.set(x, y, mix(rgb(112, 100, 96), rgb(160, 150, 140), v), 1);
    }
  c.fill(stroke(roundRectPts(4, 4, 56, 56, 8), 5, true), linear(4, 4, rgb(255, 236, 150), 60, 60, rgb(190, 130, 40)));
  Path star;
  star.add(starPts(32, 32, 14, 6, 4, 0));
  c.fill(star, radial(30, 28, 14, rgb(255, 255, 230), rgb(240, 180, 50)));
  // A 1.5-px dark rim on the tile's edge is drawn last so it sits over the gold frame.
  c.fill(stroke(rectPts(0.5f, 0.5f, 63, 63), 1.5f, true), rgb(60, 44, 30));
  c.threshold();
}

// A floating bubble that holds something; it vanishes when broken (its tile
// lies outside the rubble range).
void bubble(Canvas& c) {
  Path ball;
  ball.add(ellipsePts(32, 32, 22, 22));
  c.fill(ball, radial(26, 24, 26, rgb(200, 240, 255), rgb(60, 110, 190)), 0.9f);
  c.fill(stroke(ellipsePts(32, 32, 22, 22), 3, true), rgb(255, 230, 120));
  Path sparkle;
  sparkle.add(starPts(32, 33, 10, 3, 4, 0));
  c.fill(sparkle, rgb(255, 255, 255));
  // A small white ellipse at the upper left of the ball, as a highlight.
  c.fill(Path().add(ellipsePts(24, 22, 5, 3, -0.6f)), rgb(255, 255, 255), 0.8f);
  c.finish(kOutline());
}

void stoneBlock(Canvas& c) {
  c.fillAll(linear(0, 0, rgb(190, 186, 196), 64, 64, rgb(110, 104, 124)));
  c.fill(stroke(rectPts(2, 2, 60, 60), 3, true), rgb(60, 54, 72));
  Path bevel;
  // A light quadrilateral along the inner top edge, as a bevel highlight.
  bevel.add({Pt{5, 5}, Pt{59, 5}, Pt{53, 11}, Pt{11, 11}});
  c.fill(bevel, rgb(236, 232, 240));
  c.threshold();
}

void torch(Canvas& c) {
  Path bowl;
  // A bowl trapezoid sits on a stem from y = 42 to 60 with a foot at y = 62. The flame is drawn
  // separately, as tile 28.
  bowl.add({Pt{16, 30}, Pt{48, 30}, Pt{40, 42}, Pt{24, 42}});
  c.fill(bowl, linear(16, 30, rgb(230, 190, 90), 48, 42, rgb(130, 80, 30)));
  c.fill(capsule(32, 42, 32, 60, 6, 8), rgb(90, 80, 96));
  c.fill(capsule(22, 62, 42, 62, 4, 4), rgb(70, 60, 80));
  c.fill(capsule(20, 31, 44, 31, 3, 3), rgb(255, 230, 150));
  c.finish(kOutline());
}

void flame(Canvas& c) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // An ellipse centred at (32, 26) with radii of 12 across and 18 down.
      float dx = (x + 0.5f - 32) / 12.0f, dy = (y + 0.5f - 26) / 18.0f;
      float rise = std::max(0.0f, 1 - (y / 40.0f));
      // The horizontal divisor grows from 0.25 at y = 0 to 1 at y ≥ 40, so the half-width goes
      // from 6 px at the top toward 12 px lower down. At y = 26 it is about 10.3. This gives the
      // tapering tip.
      float d = dx * dx / (0.25f + 0.75f * (1 - rise)) + dy * dy;
      // Pixels below row 38, outside the ellipse, or with v under 0.08 stay untouched. This leaves
      // a soft ragged edge.
      if (y > 38 || d >= 1) continue;
      float v = (1 - d);
      if (v < 0.08f) continue;
      c.set(x, y, mix(rgb(200, 50, 0), rgb(255, 250, 200), v), 1);
    }
}

void spikeDown(Canvas& c) {
  Path p;
  p.add({Pt{14, 0}, Pt{50, 0}, Pt{32, 48}});
  c.fill(p, linear(14, 0, rgb(236, 240, 250), 50, 30, rgb(100, 104, 130)));
  c.fill(capsule(10, 2, 54, 2, 5, 5), rgb(90, 80, 100));
  c.finish(kOutline());
  // Runs after finish, so rows 49 to 63 are left empty whatever finish drew below the tip at y =
  // 48.
  for (int y = 49; y < T; ++y)
    for (int x = 0; x < T; ++x) c.set(x, y, Col{}, 0);
}

// lockKind ≥ 0 adds a plate in keyShade(lockKind), a key bow and a keyhole to a closed door. A
// value of -1 draws a plain door. The open state draws only a dark interior.
void door(Canvas& c, bool open, int lockKind) {
  Path frame;
  frame.add(roundRectPts(6, 2, 52, 62, 20));
  c.fill(frame, linear(6, 2, rgb(170, 150, 130), 58, 62, rgb(90, 70, 60)));
  Path inside;
  inside.add(roundRectPts(12, 8, 40, 56, 16));
  if (open) {
    c.fill(inside, linear(12, 8, rgb(20, 10, 40), 12, 64, rgb(50, 30, 80)));
  } else {
    c.fill(inside, linear(12, 8, rgb(150, 90, 50), 52, 64, rgb(90, 50, 30)));
    for (float x : {22.0f, 32.0f, 42.0f}) c.fill(capsule(x, 12, x, 62, 1.5f, 1.5f), rgb(70, 36, 20));
    c.fill(capsule(14, 24, 50, 24, 3, 3), rgb(60, 60, 70));
    c.fill(capsule(14, 48, 50, 48, 3, 3), rgb(60, 60, 70));
    // The lock is drawn after the planks and the two iron bands, so it covers them.
    if (lockKind >= 0) {
      Path plate;
      plate.add(roundRectPts(20, 28, 24, 18, 4));
      c.fill(plate, keyShade(lockKind));
      drawKeyBow(c, 32, 35, 6, lockKind);
      c.fill(capsule(32, 39, 32, 43, 3, 2), rgb(10, 8, 14));
    }
  }
  c.finish(kOutline());
}

void warpDoor(Canvas& c, bool open) {
  Path arch;
  arch.add(roundRectPts(4, 0, 56, 64, 26));
  c.fill(arch, linear(4, 0, rgb(230, 210, 255), 60, 64, rgb(120, 80, 170)));
  Path inside;
  inside.add(roundRectPts(12, 8, 40, 56, 20));
  if (open)
    c.fill(inside, radial(32, 40, 30, rgb(40, 10, 70), rgb(5, 0, 15)));
  else {
    c.fill(inside, linear(12, 8, rgb(180, 120, 220), 52, 64, rgb(90, 40, 130)));
    Path star;
    star.add(starPts(32, 34, 10, 4, 4, 0));
    c.fill(star, rgb(255, 240, 255));
  }
  c.finish(kOutline());
}

void crates(Canvas& c) {
  // Each tuple is (x, y, side). A 36-px crate sits at the lower left, a 26-px crate at the lower
  // right, and a 26-px crate on top. They are drawn in list order, so the top crate overlaps the
  // big one.
  for (auto [x, y, s] : {std::tuple{2.0f, 26.0f, 36.0f}, {36.0f, 36.0f, 26.0f}, {14.0f, 2.0f, 26.0f}}) {
    Path box;
    box.add(rectPts(x, y, s, s));
    c.fill(box, linear(x, y, rgb(220, 170, 100), x + s, y + s, rgb(140, 90, 40)));
    c.fill(stroke(rectPts(x + 2, y + 2, s - 4, s - 4), 2, true), rgb(110, 66, 30));
    // A diagonal brace from the inset's upper left to its lower right.
    c.fill(capsule(x + 3, y + 3, x + s - 3, y + s - 3, 2.5f, 2.5f), rgb(110, 66, 30));
  }
  c.finish(kOutline());
}

void checkpoint(Canvas& c) {
  c.fill(capsule(32, 20, 32, 62, 6, 8), rgb(140, 150, 170));
  c.fill(capsule(20, 62, 44, 62, 5, 5), rgb(100, 110, 130));
  Path crystal;
  crystal.add(starPts(32, 16, 13, 6, 4, 0));
  c.fill(crystal, radial(30, 12, 14, rgb(240, 255, 255), rgb(40, 200, 240)));
  c.finish(kOutline());
}

void exitGate(Canvas& c) {
  Path arch;
  arch.add(roundRectPts(6, 2, 52, 62, 24));
  // The hole leaves the arch as a ring. The portal is then filled separately into the same rounded
  // rectangle.
  arch.addHole(roundRectPts(14, 10, 36, 54, 18));
  c.fill(arch, linear(6, 2, rgb(255, 240, 160), 58, 64, rgb(200, 140, 40)));
  Path portal;
  portal.add(roundRectPts(14, 10, 36, 54, 18));
  c.fill(portal, radial(32, 40, 30, rgb(255, 255, 255), rgb(120, 220, 255)));
  Path star;
  star.add(starPts(32, 34, 9, 3.5f, 5, -kTau / 4));
  c.fill(star, rgb(255, 230, 90));
  c.finish(kOutline());
}

// The kind is both the RNG seed and the selector for the wall strip. Kind 47 gets only the
// pebbles.
void rubble(Canvas& c, int kind) {
  // 47 open above, 49 wall on the left, 50 wall above, 51 wall on the right.
  Rng rng(static_cast<uint32_t>(kind));
  if (kind == 49 || kind == 50 || kind == 51) {
    for (int y = 0; y < T; ++y)
      for (int x = 0; x < T; ++x) {
        // A wavy band 2 to 10 px thick along the named side. Its width is 6 ± 4·sin at 0.5 rad per
        // pixel.
        bool edge = (kind == 49 && x < 6 + static_cast<int>(4 * std::sin(y * 0.5f))) ||
                    (kind == 51 && x > 57 - static_cast<int>(4 * std::sin(y * 0.5f))) ||
                    (kind == 50 && y < 6 + static_cast<int>(4 * std::sin(x * 0.5f)));
        // Always uses environment 1's brick material, darkened to 0.7, whatever map the rubble
        // lies in.
        if (edge) c.set(x, y, scale(material(1, x, y), 0.7f), 1);
      }
  }
  for (int i = 0; i < 9; ++i) {
    // Nine three-pointed chips scattered along the bottom, with centres at y 50 to 60 and radii 4
    // to 8.
    float x = rng.range(6, 58), y = rng.range(50, 60), r = rng.range(4, 8);
    Path p;
    p.add(starPts(x, y, r, r * 0.7f, 3, rng.range(0, 6)));
    c.fill(p, mix(rgb(110, 100, 96), rgb(180, 170, 160), rng.uniform()));
  }
  c.finish(kOutline());
}

// Unbroken: a full plank face with three seams and two uprights. Broken: only two jagged stubs
// hanging from the top corners. Tile 52 passes true and tile 53 passes false.
void beam(Canvas& c, bool broken) {
  if (!broken) {
    c.fillAll(linear(0, 0, rgb(190, 130, 70), 0, 64, rgb(110, 70, 36)));
    for (float y : {16.0f, 32.0f, 48.0f}) c.fill(capsule(0, y, 64, y, 1.5f, 1.5f), rgb(80, 46, 24));
    c.fill(capsule(10, 8, 10, 56, 3, 3), rgb(80, 70, 80));
    c.fill(capsule(54, 8, 54, 56, 3, 3), rgb(80, 70, 80));
    c.threshold();
    return;
  }
  Path a, b;
  a.add({Pt{0, 0}, Pt{20, 0}, Pt{14, 10}, Pt{22, 18}, Pt{8, 30}, Pt{0, 26}});
  b.add({Pt{64, 0}, Pt{44, 0}, Pt{52, 12}, Pt{42, 22}, Pt{58, 34}, Pt{64, 30}});
  c.fill(a, rgb(160, 110, 60));
  c.fill(b, rgb(150, 100, 56));
  c.finish(kOutline());
}

void sinkTop(Canvas& c) {
  c.fill(Path().add(roundRectPts(0, 0, 64, 20, 4)),
         linear(0, 0, rgb(230, 220, 200), 0, 20, rgb(140, 130, 120)));
  // The shaft below the slab uses the same x range and gradient as sinkShaft, so the two tiles
  // stack without a step.
  c.fill(Path().add(rectPts(12, 20, 40, 44)), linear(12, 0, rgb(170, 160, 150), 52, 0, rgb(100, 90, 90)));
  c.threshold();
}

void sinkShaft(Canvas& c) {
  c.fill(Path().add(rectPts(12, 0, 40, 64)), linear(12, 0, rgb(170, 160, 150), 52, 0, rgb(100, 90, 90)));
  for (float y : {16.0f, 48.0f}) c.fill(capsule(12, y, 52, y, 2, 2), rgb(80, 70, 70));
  c.threshold();
}

void spikes(Canvas& c, int dir) {
  // dir 0 floor (points up), 1 ceiling, 2 on a left wall (points right), 3 right wall.
  Path p;
  // Four 16-px-wide teeth span the cell, with tips at y = 22 and bases at y = 64, on a base strip
  // covering y 56 to 64.
  for (int i = 0; i < 4; ++i) {
    float a = 16.0f * i, m = a + 8;
    p.add({Pt{a, 64}, Pt{m, 22}, Pt{a + 16, 64}});
  }
  p.add(rectPts(0, 56, 64, 8));
  // Rotation about the cell centre (32, 32): none for dir 0, a half turn for 1, a quarter turn for
  // 2 and minus a quarter turn for 3.
  float ang = dir == 0 ? 0 : (dir == 1 ? kTau / 2 : (dir == 2 ? kTau / 4 : -kTau / 4));
  Path t = p.transformed(32, 32, ang, 1, 1, 0, 0);
  c.fill(t, linear(0, 0, rgb(240, 244, 255), 64, 64, rgb(110, 114, 140)));
  c.finish(kOutline());
}

void lava(Canvas& c, bool surface) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      float v = Noise(110).fbm(static_cast<float>(x), static_cast<float>(y), T, 4, 3);
      // The surface line wraps every 32 px and lies between rows 10 and 18. Rows above it stay
      // empty. Without a surface, top is -1 and every row is painted.
      int top = surface ? 14 + static_cast<int>(4 * std::sin(x * kTau / 64 * 2)) : -1;
      if (y < top) continue;
      Col col = mix(rgb(200, 40, 10), rgb(255, 200, 60), v);
      // The first 3 rows below the surface line form a pale crust.
      if (surface && y < top + 3) col = rgb(255, 240, 160);
      c.set(x, y, col, 1);
    }
}

void pitFog(Canvas& c) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      float v = Noise(111).fbm(static_cast<float>(x), static_cast<float>(y), T, 4, 2);
      // The blend weight rises with y, from 0.2·v at the top to about 1.18·v at the bottom. The
      // fog lightens toward the lower edge.
      c.set(x, y, mix(rgb(20, 10, 40), rgb(90, 70, 130), v * (y / 64.0f) + 0.2f * v), 1);
    }
}

// Water, in blues with almost no red or green: the game halves red and
// green inside a pool but draws a pool's first and last cell of each row
// (and the cells beside a broken bubble) untinted, so only a colour the
// tint barely changes keeps those cells from showing as pale strips.
void water(Canvas& c, bool surface) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      const float v = Noise(112).fbm(static_cast<float>(x), static_cast<float>(y), T, 4, 2);
      // y is doubled so the ripple noise is squeezed vertically. 2y still wraps within the period.
      const float ripple = Noise(113).fbm(static_cast<float>(x), static_cast<float>(y) * 2, T, 8, 2);
      // The surface line lies between rows 5 and 11 and wraps every 32 px.
      const int top = surface ? 8 + static_cast<int>(3 * std::sin(x * kTau / 32)) : -1;
      if (y < top) continue;
      Col col = mix(rgb(10, 16, 140), rgb(20, 26, 228), v);
      if (std::fabs(ripple - 0.5f) < 0.04f) col = mix(col, rgb(30, 36, 255), 0.8f);  // caustic lines
      // A bright 2-row crest is followed by one dark row under it.
      if (surface && y < top + 2) col = rgb(34, 40, 255);
      else if (surface && y < top + 3) col = rgb(8, 12, 120);
      c.set(x, y, col, 1);
    }
}

void windowProp(Canvas& c) {
  Path f;
  f.add(roundRectPts(12, 4, 40, 56, 18));
  c.fill(f, rgb(110, 100, 120));
  Path glass;
  glass.add(roundRectPts(16, 8, 32, 48, 15));
  c.fill(glass, linear(16, 8, rgb(170, 210, 255), 48, 56, rgb(60, 80, 160)));
  c.fill(capsule(32, 8, 32, 56, 2, 2), rgb(110, 100, 120));
  c.fill(capsule(16, 30, 48, 30, 2, 2), rgb(110, 100, 120));
  c.finish(kOutline());
}

void banner(Canvas& c) {
  c.fill(capsule(10, 4, 54, 4, 4, 4), rgb(200, 170, 90));
  Path cloth;
  cloth.add({Pt{16, 4}, Pt{48, 4}, Pt{48, 58}, Pt{32, 48}, Pt{16, 58}});
  c.fill(cloth, linear(16, 4, rgb(200, 40, 60), 48, 58, rgb(110, 20, 40)));
  Path emblem;
  emblem.add(starPts(32, 24, 8, 3.5f, 5, -kTau / 4));
  c.fill(emblem, rgb(255, 220, 120));
  c.finish(kOutline());
}

void pillar(Canvas& c) {
  c.fill(Path().add(rectPts(18, 0, 28, 64)), linear(18, 0, rgb(230, 226, 236), 46, 0, rgb(130, 124, 150)));
  for (float x : {25.0f, 32.0f, 39.0f}) c.fill(capsule(x, 0, x, 64, 1.2f, 1.2f), rgb(150, 144, 170));
  c.threshold();
}

void bookcase(Canvas& c) {
  c.fillAll(solid(rgb(90, 56, 36)));
  Rng rng(117);
  for (int shelf = 0; shelf < 3; ++shelf) {
    // Shelves start at y = 4, 24 and 44. Books stand on the line y0 + 16, with heights of 12 to
    // 16.
    float y0 = 4 + 20.0f * shelf;
    float x = 4;
    // Books 3 to 6 px wide, with a 1-px gap, fill from x = 4 until the next one would start at 58
    // or beyond. The last book therefore ends by x = 64.
    while (x < 58) {
      float w = rng.range(3, 6), h = rng.range(12, 16);
      Col col = mix(rgb(60, 90, 170), rgb(190, 60, 60), rng.uniform());
      c.fillRect(x, y0 + 16 - h, w, h, col);
      x += w + 1;
    }
    c.fillRect(0, y0 + 16, 64, 3, rgb(60, 36, 24));
  }
  c.threshold();
}

void vines(Canvas& c) {
  for (float x : {14.0f, 34.0f, 52.0f}) {
    std::vector<Pt> pts;
    // Points run from y = 0 to 64 inclusive, and the sine is 0 at both ends. A stem enters and
    // leaves at the same x, so stacked vine tiles join.
    for (int y = 0; y <= 64; y += 8) pts.push_back(Pt{x + 4 * std::sin(y * kTau / 32), static_cast<float>(y)});
    c.fill(stroke(pts, 3), rgb(60, 140, 60));
    // Leaves every 16 px from y = 4, hung 5 px to the right of the stem's centre line.
    for (int y = 4; y < 64; y += 16) c.fill(Path().add(ellipsePts(x + 5, static_cast<float>(y), 4, 2.5f, 0.5f)), rgb(110, 200, 90));
  }
  c.finish(kOutline());
}

void vase(Canvas& c) {
  Path v;
  // The body circle, neck and mouth are added to one path, so a single gradient spans the whole
  // vase.
  v.add(ellipsePts(32, 46, 16, 16));
  v.add(rectPts(24, 20, 16, 20));
  v.add(ellipsePts(32, 20, 11, 4));
  c.fill(v, linear(16, 30, rgb(120, 170, 240), 48, 62, rgb(40, 60, 150)));
  c.fill(capsule(20, 44, 44, 44, 3, 3), rgb(255, 230, 140));
  c.finish(kOutline());
  // Clears row 63 after finish, leaving the bottom row empty whatever finish drew there.
  for (int x = 0; x < T; ++x) c.set(x, 63, Col{}, 0);
}

void keyTile(Canvas& c, int kind) {
  // A key floating in its cell, with a soft halo of its colour.
  drawKey(c, 33, 33, 2.6f, kind, -0.5f);
  c.finish(kOutline());
}

// Tile 0 draws nothing.
void emptyTile(Canvas&, const Ctx&) {}

}  // namespace

void registerTiles(Registry& r) {
  // Indexed by tile number. Any index not set here is left as it was.
  auto& t = r.tiles;
  t[0] = emptyTile;
  t[1] = [](Canvas& c, const Ctx&) { torch(c); };
  t[3] = [](Canvas& c, const Ctx&) { warpDoor(c, true); };
  t[4] = [](Canvas& c, const Ctx&) { crates(c); };
  t[5] = [](Canvas& c, const Ctx&) { spikeDown(c); };
  t[6] = [](Canvas& c, const Ctx&) { warpDoor(c, false); };
  t[7] = [](Canvas& c, const Ctx&) { checkpoint(c); };
  t[11] = [](Canvas& c, const Ctx&) { sinkTop(c); };
  t[tiles::TILE_TREASURE] = [](Canvas& c, const Ctx&) { treasure(c); };
  t[tiles::TILE_BUBBLE] = [](Canvas& c, const Ctx&) { bubble(c); };
  t[27] = [](Canvas& c, const Ctx&) { sinkShaft(c); };
  t[28] = [](Canvas& c, const Ctx&) { flame(c); };
  // Keys 0 to 3 take tiles 36 to 39. Keys 4 to 6 take tiles 44 to 46.
  for (int k = 0; k < 4; ++k) t[36 + k] = [k](Canvas& c, const Ctx&) { keyTile(c, k); };
  for (int k = 4; k < 7; ++k) t[40 + k] = [k](Canvas& c, const Ctx&) { keyTile(c, k); };
  t[tiles::TILE_BLOCK] = [](Canvas& c, const Ctx&) { stoneBlock(c); };
  for (int k : {47, 49, 50, 51}) t[k] = [k](Canvas& c, const Ctx&) { rubble(c, k); };
  t[48] = [](Canvas& c, const Ctx&) { door(c, true, -1); };
  t[52] = [](Canvas& c, const Ctx&) { beam(c, true); };
  t[53] = [](Canvas& c, const Ctx&) { beam(c, false); };
  for (int k = 0; k < 7; ++k) t[56 + k] = [k](Canvas& c, const Ctx&) { door(c, false, k); };
  t[63] = [](Canvas& c, const Ctx&) { exitGate(c); };
  // Every environment's auto-tiling pieces, where the map compiler picks them.
  for (int e = 0; e < tiles::ENV_COUNT; ++e)
    for (int role = 0; role < tiles::ROLE_COUNT; ++role) {
      const int n = tiles::environments[e].tile[role];
      // A negative entry means the environment has no tile for that role and is skipped. Any index
      // set earlier is replaced.
      if (n >= 0) t[n] = [e, role](Canvas& c, const Ctx&) { envTile(c, e, role); };
    }
  t[tiles::TILE_FLOOR_SPIKES] = [](Canvas& c, const Ctx&) { spikes(c, 0); };
  t[tiles::TILE_CEILING_SPIKES] = [](Canvas& c, const Ctx&) { spikes(c, 1); };
  t[tiles::TILE_LAVA_TOP] = [](Canvas& c, const Ctx&) { lava(c, true); };
  t[tiles::TILE_LAVA] = [](Canvas& c, const Ctx&) { lava(c, false); };
  t[tiles::TILE_PIT] = [](Canvas& c, const Ctx&) { pitFog(c); };
  t[tiles::TILE_WATER_TOP] = [](Canvas& c, const Ctx&) { water(c, true); };
  t[tiles::TILE_WATER] = [](Canvas& c, const Ctx&) { water(c, false); };
  t[114] = [](Canvas& c, const Ctx&) { windowProp(c); };
  t[115] = [](Canvas& c, const Ctx&) { banner(c); };
  t[116] = [](Canvas& c, const Ctx&) { pillar(c); };
  t[117] = [](Canvas& c, const Ctx&) { bookcase(c); };
  t[119] = [](Canvas& c, const Ctx&) { vines(c); };
  t[120] = [](Canvas& c, const Ctx&) { vase(c); };
}

}  // namespace cg
