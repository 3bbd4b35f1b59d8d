// The colossus, a giant walking machine put together from five parts, and
// the arm family: the armoured brute whose fist is thrown and slammed (also
// the twins, mirrored, and twin A's last form, the fist alone), its head
// frames and the bouncing bomb it leaves.
#include <cmath>
#include <vector>

#include "art.h"

namespace cg {

// --- shared shading for the armoured bosses ------------------------------------
// A plate lit from the top-left: a gradient over its box, edged with a
// dark line so that plates laid over each other stay apart.
void plate(Canvas& c, const Path& p, float x0, float y0, float x1, float y1, Col light, Col dark) {
  c.fill(p, linear(x0, y0, light, x1, y1, dark));
  Path edge;
  for (const auto& contour : p.contours) edge.addPath(stroke(contour, 1.6f, true));
  c.fillInside(edge, solid(rgb(40, 36, 48)), 0.85f);
}

void rivet(Canvas& c, float x, float y, float r) {
  c.fill(Path().add(ellipsePts(x, y, r, r)), radial(x - r * 0.4f, y - r * 0.4f, r * 1.5f, rgb(250, 246, 236), rgb(96, 88, 80)));
}

// A seam between plates: a dark line with a light line below it.
void seam(Canvas& c, std::vector<Pt> pts, float w, Col dark) {
  c.fillInside(stroke(pts, w), solid(dark));
  for (Pt& p : pts) p.y += w;
  c.fillInside(stroke(pts, w * 0.6f), solid(rgb(246, 240, 226)), 0.55f);
}

// A glowing round window: dark rim, hot centre.
void glow(Canvas& c, float x, float y, float r, Col hot, Col warm) {
  c.fill(Path().add(ellipsePts(x, y, r + 3, r + 3)), rgb(50, 44, 48));
  c.fill(Path().add(ellipsePts(x, y, r, r)), radial(x - r * 0.25f, y - r * 0.25f, r * 1.2f, hot, warm));
}

namespace {

// Colossus colours: weathered cream armour, iron, a furnace glow.
Col armourLight() { return rgb(236, 228, 210); }
Col armourMid() { return rgb(188, 176, 156); }
Col armourDark() { return rgb(104, 94, 86); }
Col ironLight() { return rgb(176, 180, 196); }
Col ironDark() { return rgb(58, 58, 74); }

// --- colossus: five parts that assemble into one walking machine ---------------
// Facing left. At rest (centre x, y; floor top at y + 159) the torso's top-left
// is (x-128, y-176), the head's (x-256, y-144), the legs' (x-128, y-16) and
// (x+32, y-16), the thighs' (x-160, y-16) and (x-96, y-16), and the knees'
// (x-112, y-64) and (x+24, y-64), each knee half-way between its leg and the
// body. So a knee stands over its leg's column 96 (far leg) or 72 (near leg):
// the shin is centred between them, at column 84, and the knee is big
// enough to sit on it from either side and through a whole stride.

void colossusTorso(Canvas& c, const Ctx&) {
  // The hull: a hunched dome, its front (left) hidden behind the head.
  Path hull;
  hull.add(ellipsePts(178, 112, 140, 104));
  hull.add(roundRectPts(24, 70, 270, 146, 46));
  plate(c, hull, 60, 8, 300, 220, armourLight(), armourDark());
  // A heavy shoulder plate over the front and a spine of plates along the top.
  Path shoulder;
  shoulder.add(ellipsePts(120, 70, 92, 58, -0.25f));
  plate(c, shoulder, 40, 14, 200, 128, rgb(248, 242, 228), armourMid());
  for (int i = 0; i < 5; ++i) {
    const float a = 3.4f + 0.42f * i;
    const float px = 178 + std::cos(a) * 128, py = 112 + std::sin(a) * 94;
    Path spine;
    spine.add(ellipsePts(px, py, 18, 11, a + 1.57f));
    plate(c, spine, px - 18, py - 11, px + 18, py + 11, rgb(250, 246, 234), armourDark());
  }
  // Plate seams across the back, and the belly band the legs hang from.
  seam(c, {Pt{210, 22}, Pt{244, 70}, Pt{258, 130}, Pt{250, 190}}, 3, armourDark());
  seam(c, {Pt{150, 12}, Pt{168, 60}}, 3, armourDark());
  Path belly;
  belly.add(roundRectPts(60, 168, 236, 44, 18));
  plate(c, belly, 60, 168, 60, 212, ironLight(), ironDark());
  for (float x = 80; x < 290; x += 26) rivet(c, x, 190, 4);
  // The furnace behind a grille: the machine's heart.
  glow(c, 206, 112, 28, rgb(255, 250, 200), rgb(240, 120, 40));
  for (float dx : {-14.0f, 0.0f, 14.0f}) c.fill(capsule(206 + dx, 88, 206 + dx, 136, 2.5f, 2.5f), rgb(60, 40, 40));
  // Exhaust vents on its back.
  for (int i = 0; i < 3; ++i) {
    const float y = 70.0f + 22 * i;
    c.fill(capsule(282, y, 304, y + 4, 5, 5), ironDark());
    c.fill(capsule(284, y - 1, 300, y + 2, 1.5f, 1.5f), rgb(255, 170, 90));
  }
  for (float a = 3.6f; a < 6.0f; a += 0.34f) rivet(c, 178 + std::cos(a) * 112, 112 + std::sin(a) * 80, 4);
  c.finish(kOutline());
}

void colossusHead(Canvas& c, const Ctx&) {
  // A massive armoured prow; the stream leaves the cannon mouth at (96, 150).
  Path neck;
  neck.add(roundRectPts(200, 70, 54, 150, 20));
  plate(c, neck, 200, 70, 254, 220, ironLight(), ironDark());
  for (float y = 90; y < 210; y += 24) c.fill(capsule(206, y, 248, y, 2, 2), ironDark());
  Path skull;
  skull.add({Pt{104, 96}, Pt{128, 52}, Pt{176, 36}, Pt{226, 48}, Pt{244, 96}, Pt{244, 160}, Pt{226, 196},
             Pt{150, 196}, Pt{112, 160}});
  plate(c, skull, 110, 36, 244, 196, armourLight(), armourDark());
  // Brow ridge and crest.
  Path brow;
  brow.add({Pt{96, 104}, Pt{120, 74}, Pt{196, 70}, Pt{214, 92}, Pt{150, 104}});
  plate(c, brow, 96, 70, 214, 104, rgb(250, 246, 234), armourMid());
  Path crest;
  crest.add({Pt{150, 40}, Pt{182, 14}, Pt{232, 22}, Pt{226, 52}, Pt{178, 42}});
  plate(c, crest, 150, 14, 232, 52, rgb(250, 246, 234), armourDark());
  // The visor: two furnace-lit eye slits under the brow.
  for (float x : {150.0f, 184.0f}) {
    c.fill(capsule(x, 114, x + 20, 112, 6, 5), rgb(40, 30, 36));
    c.fill(capsule(x + 2, 113, x + 17, 112, 3, 2.5f), radial(x + 8, 112, 12, rgb(255, 250, 200), rgb(255, 90, 40)));
  }
  // The lower jaw, a heavy grille of teeth.
  Path jaw;
  jaw.add({Pt{112, 176}, Pt{230, 176}, Pt{240, 226}, Pt{206, 246}, Pt{132, 240}, Pt{104, 208}});
  plate(c, jaw, 104, 176, 240, 246, armourMid(), armourDark());
  for (float x = 124; x < 226; x += 15) c.fill(capsule(x, 190, x + 2, 226, 3.5f, 2.5f), rgb(246, 240, 226));
  // The cannon: a thick barrel out of the mouth, its bore at (84, 150).
  Path barrel;
  barrel.add(roundRectPts(72, 124, 96, 52, 10));
  plate(c, barrel, 72, 124, 72, 176, rgb(226, 230, 244), rgb(76, 82, 106));
  for (float x : {110.0f, 134.0f}) c.fill(capsule(x, 126, x, 174, 3, 3), rgb(70, 74, 96));
  Path muzzle;
  muzzle.add(roundRectPts(62, 118, 26, 64, 9));
  plate(c, muzzle, 62, 118, 88, 182, rgb(236, 240, 250), rgb(86, 92, 116));
  c.fill(Path().add(ellipsePts(70, 150, 9, 19)), rgb(34, 26, 30));
  c.fill(Path().add(ellipsePts(72, 152, 5, 11)), radial(72, 152, 11, rgb(255, 190, 90), rgb(140, 40, 20)));
  for (float y : {130.0f, 170.0f}) rivet(c, 80, y, 3.5f);
  for (float x : {132.0f, 176.0f, 220.0f}) rivet(c, x, 150, 4);
  c.finish(kOutline());
}

void colossusLeg(Canvas& c, const Ctx&) {
  // Shin centred on column 84 from under the knee, ankle, and a great foot
  // whose sole is row 174, toes forward (left).
  Path shin;
  shin.add({Pt{56, 24}, Pt{114, 24}, Pt{120, 128}, Pt{50, 128}});
  plate(c, shin, 50, 24, 120, 128, armourLight(), armourDark());
  c.fill(capsule(126, 36, 122, 120, 6, 5), ironDark());  // the ram behind it
  c.fill(capsule(126, 40, 124, 86, 2.5f, 2), ironLight());
  seam(c, {Pt{58, 70}, Pt{112, 70}}, 3, armourDark());
  seam(c, {Pt{56, 100}, Pt{116, 100}}, 3, armourDark());
  c.fill(Path().add(ellipsePts(84, 136, 30, 18)), radial(76, 128, 34, ironLight(), ironDark()));  // ankle
  Path foot;
  foot.add({Pt{30, 174}, Pt{20, 160}, Pt{44, 140}, Pt{150, 138}, Pt{180, 150}, Pt{184, 174}});
  plate(c, foot, 20, 138, 184, 174, armourLight(), armourDark());
  for (int i = 0; i < 3; ++i) {
    const float x = 14.0f + 16 * i;
    Path toe;
    toe.add({Pt{x + 24, 150}, Pt{x + 4, 158}, Pt{x - 4, 174}, Pt{x + 30, 174}});
    plate(c, toe, x - 4, 150, x + 30, 174, rgb(250, 246, 236), armourMid());
  }
  c.fill(Path().add(rectPts(36, 168, 150, 6)), ironDark());  // the sole
  for (float x : {96.0f, 128.0f, 160.0f}) rivet(c, x, 156, 4);
  c.finish(kOutline());
}

void colossusThigh(Canvas& c, const Ctx&) {
  // A hip: an armoured housing under the belly and a skirt plate below it.
  // The head covers all of the far one and the near one's left part: what
  // shows is the near hip between the prow and the near knee, rising and
  // sinking as the machine breathes. Nothing below row 104, so no second
  // pair of feet appears under the prow.
  Path skirt;
  skirt.add({Pt{40, 50}, Pt{150, 50}, Pt{138, 102}, Pt{56, 102}});
  plate(c, skirt, 40, 50, 150, 102, armourMid(), armourDark());
  for (float x : {74.0f, 98.0f, 122.0f}) c.fill(capsule(x, 62, x - 2, 94, 2, 2), armourDark());
  Path housing;
  housing.add(roundRectPts(24, 4, 132, 58, 24));
  plate(c, housing, 24, 4, 156, 62, armourLight(), armourDark());
  seam(c, {Pt{34, 32}, Pt{146, 32}}, 3, armourDark());
  for (float x : {48.0f, 90.0f, 132.0f}) rivet(c, x, 18, 4);
  c.finish(kOutline());
}

void colossusKnee(Canvas& c, const Ctx&) {
  // A ball joint seen from the side: an iron sphere, lit from the top-left
  // with a bright glint and a shadowed underside, seated in an armoured cup
  // that clasps its upper half, and a short socket shank below it. No hub
  // or ring of bolts on the sphere's face, which would read as a wheel.
  const float cx = 80, cy = 88, r = 40;
  // The shank out of the bottom of the ball, toward the limb.
  Path shank;
  shank.add({Pt{cx - 16, cy + 20}, Pt{cx + 16, cy + 20}, Pt{cx + 12, cy + 62}, Pt{cx - 12, cy + 62}});
  plate(c, shank, cx - 16, cy + 20, cx + 16, cy + 62, ironLight(), ironDark());
  c.fill(Path().add(roundRectPts(cx - 20, cy + 50, 40, 12, 4)), linear(cx, cy + 50, armourMid(), cx, cy + 62, armourDark()));
  // The sphere: shading centred up-left, a dark crescent on the far side.
  c.fill(Path().add(ellipsePts(cx, cy, r, r)), radial(cx - 14, cy - 14, r * 1.55f, rgb(214, 218, 232), ironDark()));
  Path crescent;
  crescent.add(ellipsePts(cx, cy, r, r));
  crescent.addHole(ellipsePts(cx - 7, cy - 7, r - 2, r - 2));
  c.fillInside(crescent, solid(rgb(40, 40, 56)), 0.75f);
  c.fill(Path().add(ellipsePts(cx - 16, cy - 8, 7, 10, 0.6f)), rgb(246, 248, 255), 0.9f);
  c.fill(Path().add(ellipsePts(cx - 20, cy - 4, 2.5f, 3.5f, 0.6f)), rgb(255, 255, 255));
  // The cup: a thick band over the upper half, its lip casting a shadow line
  // on the ball, with bolts along the band.
  Path cup;
  std::vector<Pt> outer, inner;
  for (int i = 0; i <= 24; ++i) {
    const float a = 3.1415927f * (1.05f + 0.9f * i / 24);
    outer.push_back(Pt{cx + std::cos(a) * (r + 9), cy + 4 + std::sin(a) * (r + 11)});
    inner.push_back(Pt{cx + std::cos(a) * (r - 3), cy + 4 + std::sin(a) * (r - 9)});
  }
  std::vector<Pt> band = outer;
  band.insert(band.end(), inner.rbegin(), inner.rend());
  Path lipShadow = stroke(inner, 4);
  c.fillInside(lipShadow, solid(rgb(36, 34, 48)), 0.8f);
  cup.add(band);
  plate(c, cup, cx - r, cy - r - 10, cx + r, cy + 10, rgb(248, 242, 228), armourDark());
  seam(c, {Pt{cx - r + 2, cy - 4}, Pt{cx - 24, cy - 30}, Pt{cx, cy - 40}, Pt{cx + 24, cy - 30}, Pt{cx + r - 2, cy - 4}}, 2,
       armourDark());
  for (float a : {1.2f, 1.38f, 1.62f, 1.8f}) {
    const float t = 3.1415927f * a;
    rivet(c, cx + std::cos(t) * (r + 3), cy + 4 + std::sin(t) * (r + 1), 3.5f);
  }
  c.finish(kOutline());
}

// --- the arm boss and the twins ----------------------------------------------
// Facing left; the body at (x-64, y-101), feet on row 185; the gun port at
// (40, 77); the head 1064+k in the socket at columns 72..88 (65..81 when
// mirrored); the fist 1030 rests over the head at (x-19, y-163), so its
// knuckles touch the body's top at row 5 and its claws leave columns 20..43
// open for the head to look out between them.

Col steelLight() { return rgb(232, 232, 240); }
Col steelMid() { return rgb(168, 170, 188); }
Col steelDark() { return rgb(78, 80, 104); }

void armBody(Canvas& c, const Ctx&) {
  // A hunched, knuckle-walking brute: a great hump of a back, a chest with
  // the gun port, bowed legs, and its one arm reaching down to the floor.
  // Legs, the far one darker, toes forward.
  for (int far = 1; far >= 0; --far) {
    const float x = far ? 80.0f : 46.0f;
    const Col light = far ? steelMid() : steelLight();
    Path thigh;
    thigh.add(ellipsePts(x + 14, 130, 20, 18));
    plate(c, thigh, x - 6, 112, x + 34, 148, light, steelDark());
    Path shin;
    shin.add(roundRectPts(x, 138, 30, 36, 10));
    plate(c, shin, x, 138, x + 30, 174, light, steelDark());
    Path foot;
    foot.add({Pt{x - 16, 186}, Pt{x - 12, 172}, Pt{x + 30, 166}, Pt{x + 40, 176}, Pt{x + 40, 186}});
    plate(c, foot, x - 16, 166, x + 40, 186, light, steelDark());
  }
  // The hump of its back, up to the socket of the head.
  Path hump;
  hump.add(ellipsePts(82, 56, 44, 54));
  plate(c, hump, 40, 2, 126, 110, steelLight(), steelDark());
  Path yoke;
  yoke.add(roundRectPts(50, 0, 58, 28, 13));
  plate(c, yoke, 50, 0, 108, 28, rgb(248, 248, 252), steelMid());
  c.fill(Path().add(roundRectPts(62, 0, 34, 13, 6)), rgb(40, 40, 56));  // the head's socket
  for (float x : {54.0f, 104.0f}) c.fill(capsule(x, 12, x, 1, 4, 3), steelDark());
  // Plates down its back and the glowing coupling where the fist belongs.
  seam(c, {Pt{112, 34}, Pt{122, 60}, Pt{120, 90}}, 3, steelDark());
  c.fill(Path().add(ellipsePts(106, 40, 6, 3)), rgb(255, 160, 70));
  // The chest, pushed forward, and the belly plates under it.
  Path belly;
  belly.add(roundRectPts(36, 96, 78, 30, 12));
  plate(c, belly, 36, 96, 114, 126, steelMid(), steelDark());
  Path chest;
  chest.add(ellipsePts(52, 74, 42, 38));
  plate(c, chest, 10, 36, 94, 112, rgb(250, 250, 255), steelMid());
  seam(c, {Pt{30, 104}, Pt{86, 106}}, 2.5f, steelDark());
  // The gun port at (40, 77): a ring, a dark bore and the glow inside.
  c.fill(Path().add(ellipsePts(40, 77, 15, 15)), radial(36, 72, 20, steelLight(), steelDark()));
  c.fill(Path().add(ellipsePts(40, 77, 10, 10)), rgb(34, 26, 30));
  c.fill(Path().add(ellipsePts(40, 77, 5, 5)), radial(38, 75, 6, rgb(255, 240, 170), rgb(255, 110, 30)));
  for (float a = 0; a < 6.2f; a += 1.05f) rivet(c, 40 + std::cos(a) * 12.5f, 77 + std::sin(a) * 12.5f, 1.6f);
  // Its arm: a pauldron, the upper arm and forearm down the front, and a
  // big fist with its knuckles on the floor.
  Path upper;
  upper.add(roundRectPts(2, 48, 22, 62, 10));
  plate(c, upper, 2, 48, 24, 110, steelLight(), steelDark());
  Path fore;
  fore.add(roundRectPts(0, 104, 24, 52, 10));
  plate(c, fore, 0, 104, 24, 156, steelMid(), steelDark());
  Path fist;
  fist.add(roundRectPts(0, 148, 36, 38, 12));
  plate(c, fist, 0, 148, 36, 186, steelLight(), steelDark());
  for (float y : {160.0f, 172.0f}) c.fill(capsule(6, y, 30, y, 1.2f, 1.2f), steelDark());
  Path pauldron;
  pauldron.add(ellipsePts(24, 46, 24, 20, -0.3f));
  plate(c, pauldron, 0, 26, 48, 66, rgb(250, 250, 255), steelMid());
  for (float x : {14.0f, 30.0f}) rivet(c, x, 42, 2.5f);
  c.finish(kOutline());
}

void armHead(Canvas& c, int frame) {
  // A small domed helmet with one eye that looks about.
  Path dome;
  dome.add(roundRectPts(1, 2, 14, 22, 7));
  c.fill(dome, linear(1, 2, rgb(236, 236, 244), 15, 24, rgb(96, 98, 120)));
  c.fill(Path().add(ellipsePts(8, 11, 5.5f, 5)), rgb(30, 24, 30));
  const float look = (frame - 1.5f) * 1.4f;
  c.fill(Path().add(ellipsePts(8 + look, 11, 3, 3)), radial(7 + look, 10, 4, rgb(255, 250, 210), rgb(255, 60, 40)));
  c.finish(kOutline());
}

void arm(Canvas& c, bool hurt) {
  // The fist, knuckles down: a cuff with the glowing coupling on top, the
  // armoured back of the hand, a row of knuckles, and a thumb and little
  // finger reaching down either side: docked, they grip the boss's head
  // (which looks out between them); slammed, they strike the floor first
  // (tips on row 67).
  const Col light = hurt ? rgb(255, 214, 206) : steelLight();
  const Col mid = hurt ? rgb(220, 120, 110) : steelMid();
  const Col dark = hurt ? rgb(130, 40, 40) : steelDark();
  Path cuff;
  cuff.add(roundRectPts(16, 1, 32, 18, 6));
  plate(c, cuff, 16, 1, 48, 19, light, dark);
  c.fill(Path().add(ellipsePts(32, 5, 9, 3)), hurt ? rgb(255, 80, 60) : rgb(255, 180, 90));
  for (int side = 0; side < 2; ++side) {
    // Thumb (left) and little finger (right), hooked in at the tips; the
    // right one is the left one mirrored.
    const auto at = [side](float x, float y) { return side == 0 ? Pt{x, y} : Pt{64 - x, y}; };
    Path prong;
    prong.add({at(1, 30), at(19, 30), at(19, 48), at(17, 60), at(14, 67), at(8, 62), at(1, 48)});
    plate(c, prong, side == 0 ? 1.0f : 45.0f, 30, side == 0 ? 19.0f : 63.0f, 67, light, dark);
  }
  Path hand;
  hand.add(roundRectPts(2, 10, 60, 32, 14));
  plate(c, hand, 2, 10, 62, 42, light, dark);
  // The knuckle bar along its underside, split into three fingers.
  Path knuckles;
  knuckles.add(roundRectPts(14, 34, 36, 12, 5));
  plate(c, knuckles, 14, 34, 50, 46, light, mid);
  for (float x : {26.0f, 38.0f}) c.fill(capsule(x, 36, x, 44, 1, 1), dark);
  c.fill(capsule(32, 15, 32, 30, 4.5f, 3.5f), light);
  for (float x : {14.0f, 50.0f}) rivet(c, x, 22, 3);
  if (hurt) {
    c.fill(stroke({Pt{20, 14}, Pt{27, 24}, Pt{23, 30}, Pt{34, 40}}, 2.5f), rgb(40, 8, 8));
    c.fill(stroke({Pt{46, 16}, Pt{42, 26}, Pt{48, 34}}, 2), rgb(40, 8, 8));
  }
  c.finish(kOutline());
}

void smallBall(Canvas& c, const Ctx&) {
  // A riveted steel bomb with a red light, spinning while airborne.
  Path shell;
  shell.add(ellipsePts(16, 8, 14, 7));
  plate(c, shell, 4, 1, 28, 15, steelLight(), steelDark());
  c.fill(Path().add(rectPts(14, 1, 4, 14)), steelDark());
  c.fill(Path().add(ellipsePts(23, 6, 2.5f, 2.5f)), rgb(255, 70, 50));
  rivet(c, 8, 8, 1.6f);
  c.finish(kOutline());
}

}  // namespace

void registerColossusAndArm(Registry& r) {
  r.sprites[1024] = colossusTorso;
  r.sprites[1025] = colossusHead;
  r.sprites[1026] = colossusLeg;
  r.sprites[1027] = colossusThigh;
  r.sprites[1028] = colossusKnee;
  r.sprites[1032] = armBody;
  for (int f = 0; f < 4; ++f) r.sprites[1064 + f] = [f](Canvas& c, const Ctx&) { armHead(c, f); };
  r.sprites[1030] = [](Canvas& c, const Ctx&) { arm(c, false); };
  r.sprites[1031] = [](Canvas& c, const Ctx&) { arm(c, true); };
  r.sprites[1063] = smallBall;
}

}  // namespace cg
