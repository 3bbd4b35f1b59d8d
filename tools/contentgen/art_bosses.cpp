// Bosses and their parts: the rival knight's frames, the flying beast, the
// shock-wave beam, the door boss's cannon and pillars, the ring idol, the
// bobber and the column caster. (The colossus and the arm family are in
// art_colossus_arm.cpp.)
#include <cmath>

#include "art.h"
#include "figure.h"

namespace cg {
namespace {

constexpr float kTau = 6.2831853f;

void rivalFrame(Canvas& c, const Ctx& ctx, int id) {
  if (const Pose* p = findPose(ctx, "rival", id)) drawFigure(c, *p, rivalStyle());
  if (id == 1082) {  // the orb being charged above the head
    Path orb;
    orb.add(ellipsePts(40, 14, 12, 12));
    c.fill(orb, radial(37, 11, 14, rgb(255, 255, 255), rgb(170, 110, 255)));
  }
  c.finish(kOutline());
}

void spikedBall(Canvas& c, const Ctx&) {
  Path spikes;
  spikes.add(starPts(40, 40, 39, 24, 12, 0));
  c.fill(spikes, linear(0, 0, rgb(240, 240, 250), 80, 80, rgb(110, 110, 130)));
  Path ball;
  ball.add(ellipsePts(40, 40, 28, 28));
  c.fill(ball, radial(32, 30, 36, rgb(150, 150, 170), rgb(40, 40, 60)));
  c.fill(capsule(28, 26, 34, 23, 6, 4), rgb(230, 230, 245));
  c.finish(kOutline());
}

// The cannon emplacement: an armoured gun tower on a plinth, a domed turret
// on its shoulder and a heavy barrel out of the turret. One picture serves
// two kinds: the cannon block (solid over columns 24..104, rows 8..184) lobs
// up-right from picture (96, 48); the wall cannon, mirrored, fires about
// straight sideways from picture (111, 48). So the barrel is laid shallow,
// between those two lines of fire, with its bell mouth over x 94..114 at
// row 48, and the tower fills the solid box. Light steel and stone, so the
// hit flashes read on it.
void cannon(Canvas& c, const Ctx&) {
  const Col steelLight = rgb(232, 232, 240), steelMid = rgb(170, 172, 190), steelDark = rgb(72, 74, 98);
  const Col stoneLight = rgb(226, 218, 204), stoneDark = rgb(116, 106, 98);
  const float px = 62, py = 64;
  // The plinth it stands on, wider than the tower.
  plate(c, Path().add(roundRectPts(12, 166, 104, 24, 6)), 12, 166, 116, 190, steelMid, steelDark);
  for (float x : {24.0f, 64.0f, 104.0f}) rivet(c, x, 178, 4);
  // The tower: stone courses behind steel corner bands.
  Path tower;
  tower.add({Pt{26, 92}, Pt{102, 92}, Pt{106, 168}, Pt{22, 168}});
  plate(c, tower, 22, 92, 106, 168, stoneLight, stoneDark);
  for (float y : {110.0f, 130.0f, 150.0f}) seam(c, {Pt{30, y}, Pt{98, y}}, 2, stoneDark);
  for (float x : {50.0f, 78.0f}) seam(c, {Pt{x, 112}, Pt{x, 128}}, 2, stoneDark);
  seam(c, {Pt{64, 132}, Pt{64, 148}}, 2, stoneDark);
  for (float x0 : {22.0f, 94.0f}) {
    Path band;
    band.add(rectPts(x0, 92, 12, 76));
    plate(c, band, x0, 92, x0 + 12, 168, steelLight, steelDark);
    for (float y : {102.0f, 130.0f, 158.0f}) rivet(c, x0 + 6, y, 3);
  }
  // A firing slit with a lit sight in it: the machine is awake.
  c.fill(capsule(44, 100, 84, 100, 4, 4), rgb(40, 32, 44));
  c.fill(capsule(58, 100, 70, 100, 2.5f, 2.5f), radial(64, 100, 8, rgb(255, 240, 190), rgb(255, 90, 40)));
  // The turret: a steel dome on the tower's shoulder, rising to row 28.
  Path dome;
  dome.add({Pt{22, 92}, Pt{22, 70}, Pt{26, 50}, Pt{40, 34}, Pt{58, 28}, Pt{76, 34}, Pt{88, 50}, Pt{92, 70}, Pt{96, 92}});
  plate(c, dome, 24, 28, 100, 92, steelLight, steelDark);
  seam(c, {Pt{24, 76}, Pt{96, 76}}, 3, steelDark);
  for (float x : {32.0f, 50.0f, 68.0f, 86.0f}) rivet(c, x, 86, 3.5f);
  c.fill(Path().add(ellipsePts(42, 44, 10, 5, -0.5f)), rgb(250, 250, 255), 0.5f);  // the dome's shine
  // The barrel, in front of the dome: from the trunnion at (62, 64) to the
  // mouth at (110, 48).
  const float angle = std::atan2(48.0f - py, 108.0f - px);
  const float len = std::hypot(108.0f - px, 48.0f - py);
  const auto along = [&](std::vector<Pt> pts) { return Path().add(std::move(pts)).transformed(0, 0, angle, 1, 1, px, py); };
  plate(c, along({Pt{0, -13}, Pt{len - 10, -10}, Pt{len - 10, 10}, Pt{0, 13}}), 40, 40, 70, 100, steelLight, steelDark);
  for (float t : {0.5f, 0.72f}) plate(c, along(rectPts(len * t, -13, 6, 26)), 60, 40, 80, 90, steelMid, steelDark);
  plate(c, along({Pt{len - 12, -12}, Pt{len + 2, -17}, Pt{len + 2, 17}, Pt{len - 12, 12}}), 90, 30, 112, 70, steelLight,
        steelDark);
  c.fill(along(ellipsePts(len + 1, 0, 3.5f, 13)), rgb(34, 28, 44));
  c.fill(along(ellipsePts(len + 1, 0, 2, 7)), radial(110, 47, 8, rgb(255, 170, 80), rgb(200, 70, 30)));
  // The trunnion hub the barrel turns on.
  plate(c, Path().add(ellipsePts(px, py, 15, 15)), px - 15, py - 15, px + 15, py + 15, steelMid, steelDark);
  c.fill(Path().add(ellipsePts(px, py, 5, 5)), steelDark);
  c.finish(kOutline());
}

void pillar(Canvas& c, bool fromAbove) {
  // A column of stone ending in a glowing spike; tip at row 0 (rising) or at
  // the bottom row (coming down).
  Path p;
  p.add({Pt{40, 0}, Pt{60, 40}, Pt{60, 256}, Pt{20, 256}, Pt{20, 40}});
  if (fromAbove) p = p.transformed(40, 128, 0, 1, -1, 0, 0);
  c.fill(p, linear(20, 0, rgb(220, 210, 250), 60, 0, rgb(90, 70, 140)));
  for (int i = 1; i < 6; ++i) {
    float y = fromAbove ? 256 - 40.0f * i - 20 : 40.0f * i + 20;
    c.fill(capsule(22, y, 58, y, 2, 2), rgb(70, 50, 110));
  }
  Path tip;
  tip.add({Pt{40, 0}, Pt{50, 22}, Pt{30, 22}});
  if (fromAbove) tip = tip.transformed(40, 128, 0, 1, -1, 0, 0);
  c.fill(tip, rgb(255, 240, 255));
  c.finish(kOutline());
}

// The ring idol: a pale stone priestess on a stepped pedestal, arms raised
// to hold the golden ring (the emitter, at picture (32, 16)) above her head.
void ringIdol(Canvas& c, const Ctx&) {
  const Col stoneLight = rgb(240, 236, 228), stoneDark = rgb(150, 142, 136);
  c.fill(Path().add(rectPts(6, 102, 52, 10)), linear(6, 102, rgb(214, 206, 196), 58, 112, rgb(120, 112, 106)));
  c.fill(Path().add(rectPts(12, 94, 40, 9)), linear(12, 94, rgb(226, 220, 210), 52, 103, rgb(136, 128, 120)));
  for (float x : {16.0f, 32.0f, 48.0f}) c.fill(capsule(x, 105, x, 109, 2, 2), rgb(120, 112, 106));
  Path robe;
  robe.add({Pt{32, 38}, Pt{42, 46}, Pt{48, 94}, Pt{16, 94}, Pt{22, 46}});
  c.fill(robe, linear(16, 38, stoneLight, 48, 94, stoneDark));
  for (float x : {26.0f, 32.0f, 38.0f}) c.fill(capsule(x, 56, x + (x - 32) * 0.4f, 92, 1.5f, 1.5f), rgb(170, 162, 156));
  c.fill(capsule(22, 62, 42, 62, 4, 4), rgb(214, 176, 96));  // girdle
  // Arms raised along the ring's sides.
  c.fill(capsule(24, 46, 19, 22, 6, 5), stoneLight);
  c.fill(capsule(40, 46, 45, 22, 6, 5), stoneDark);
  Path head;
  head.add(ellipsePts(32, 34, 7, 8));
  c.fill(head, linear(25, 26, stoneLight, 39, 42, stoneDark));
  c.fill(Path().add({Pt{24, 32}, Pt{32, 24}, Pt{40, 32}, Pt{38, 44}, Pt{26, 44}}), rgb(200, 192, 184), 0.7f);  // veil
  c.fill(capsule(29, 34, 30, 34, 1.5f, 1.5f), rgb(60, 50, 70));
  c.fill(capsule(34, 34, 35, 34, 1.5f, 1.5f), rgb(60, 50, 70));
  Path ring = stroke(ellipsePts(32, 16, 12, 12), 4, true);
  c.fill(ring, linear(20, 4, rgb(255, 240, 160), 44, 28, rgb(200, 140, 40)));
  for (int i = 0; i < 4; ++i) {
    const float a = kTau * i / 4 + kTau / 8;
    c.fill(Path().add(ellipsePts(32 + 12 * std::cos(a), 16 + 12 * std::sin(a), 2.2f, 2.2f)), rgb(120, 220, 255));
  }
  c.fill(Path().add(starPts(32, 16, 6, 2.5f, 4, 0)), rgb(255, 255, 230));
  c.finish(kOutline());
}

// A bat-winged drake facing left: a deep sea-green hide lit along its back,
// dark blue membranes spread between bone-pale fingers, pale horns, claws
// and belly plates for the hit flashes to show on, and a burning eye. Dark
// and saturated, so it stands out among the white and pink bullet trails.
// Wing 0 is raised, wing 1 beaten down; attacking, the jaw gapes with a
// glow in the throat, the eye burns red and the body leans into a dive.
struct Wing {
  Pt shoulder;
  Pt tips[3];
  Pt back;  // where the trailing edge meets the body
};

// A membrane from the shoulder through three finger tips, its edge scalloped
// toward the shoulder between them.
Path wingPath(const Wing& w) {
  std::vector<Pt> pts{w.shoulder};
  for (int i = 0; i < 3; ++i) {
    pts.push_back(w.tips[i]);
    const Pt next = i < 2 ? w.tips[i + 1] : w.back;
    pts.push_back(Pt{(w.tips[i].x + next.x) / 2 * 0.8f + w.shoulder.x * 0.2f,
                     (w.tips[i].y + next.y) / 2 * 0.8f + w.shoulder.y * 0.2f});
  }
  pts.push_back(w.back);
  return Path().add(pts);
}

void drawWing(Canvas& c, const Wing& w, float lean, Col light, Col dark, Col bone) {
  auto tilt = [&](const Path& p) { return p.transformed(44, 46, lean, 1, 1, 0, 0); };
  c.fill(tilt(wingPath(w)), linear(w.tips[1].x, w.tips[1].y, light, w.shoulder.x, w.shoulder.y, dark));
  Path fingers;
  for (const Pt& t : w.tips) fingers.addPath(capsule(w.shoulder.x, w.shoulder.y, t.x, t.y, 3, 1.5f));
  c.fill(tilt(fingers), bone);
}

void flyingBoss(Canvas& c, bool attacking, int wing) {
  const bool up = wing == 0;
  const float lean = attacking ? 0.2f : 0.0f;
  auto tilt = [&](const Path& p) { return p.transformed(44, 46, lean, 1, 1, 0, 0); };
  const Col boneLight = rgb(248, 242, 230);
  const Col hideLight = rgb(40, 150, 124), hideDark = rgb(8, 40, 44);
  const Col membraneLight = rgb(44, 120, 160), membraneDark = rgb(10, 24, 44);

  // The far wing, behind the body: darker, its tips further right.
  const Wing far = up ? Wing{{50, 38}, {{62, 2}, {74, 6}, {79, 20}}, {62, 42}}
                      : Wing{{50, 46}, {{64, 76}, {74, 68}, {79, 56}}, {62, 48}};
  drawWing(c, far, lean, scale(membraneLight, 0.75f), scale(membraneDark, 0.75f), scale(boneLight, 0.8f));

  // The tail: a long curl to the right ending in a barbed spade.
  Path tail = stroke({Pt{56, 50}, Pt{64, 57}, Pt{71, 60}, Pt{76, 57}}, 5);
  tail.add({Pt{74, 52}, Pt{80, 54}, Pt{77, 61}, Pt{73, 58}});
  c.fill(tilt(tail), linear(56, 46, hideLight, 80, 62, hideDark));

  // Body, haunch and tucked claws.
  Path body;
  body.add(ellipsePts(44, 47, 17, 10, 0.2f));
  body.add(ellipsePts(54, 52, 7, 6));
  c.fill(tilt(body), linear(34, 38, hideLight, 52, 60, hideDark));
  c.fill(tilt(Path().add(ellipsePts(42, 53, 11, 3.5f, 0.15f))), rgb(228, 214, 196));
  c.fill(tilt(stroke({Pt{30, 41}, Pt{40, 37.5f}, Pt{52, 39}}, 2)), rgb(82, 200, 160));  // light along the back
  Path claws;
  claws.addPath(capsule(42, 56, 38, 63, 4, 2.5f));
  claws.addPath(capsule(54, 57, 52, 65, 4, 2.5f));
  c.fill(tilt(claws), rgb(214, 198, 176));

  // A long neck and a wedge of a head, snout to the left, swept-back horns.
  Path neck;
  neck.add({Pt{34, 40}, Pt{24, 32}, Pt{18, 30}, Pt{20, 38}, Pt{30, 50}});
  c.fill(tilt(neck), linear(18, 28, hideLight, 34, 50, hideDark));
  Path horns;
  horns.add({Pt{20, 27}, Pt{30, 20}, Pt{34, 19}, Pt{24, 29}});
  c.fill(tilt(horns), linear(20, 18, rgb(255, 252, 244), 32, 30, rgb(170, 150, 130)));
  Path head;
  head.add({Pt{24, 28}, Pt{16, 26}, Pt{4, 30}, Pt{0, 33}, Pt{2, 36}, Pt{14, 37}, Pt{24, 36}});
  c.fill(tilt(head), linear(0, 24, hideLight, 20, 40, hideDark));
  Path jaw;
  if (attacking) {
    jaw.add({Pt{18, 36}, Pt{4, 44}, Pt{6, 46}, Pt{22, 38}});
  } else {
    jaw.add({Pt{18, 36}, Pt{3, 36}, Pt{4, 38}, Pt{18, 39}});
  }
  c.fill(tilt(jaw), rgb(214, 196, 178));
  if (attacking) {
    Path throat;
    throat.add({Pt{4, 37}, Pt{16, 36}, Pt{18, 38}, Pt{6, 43}});
    c.fill(tilt(throat), radial(9, 38, 8, rgb(255, 250, 200), rgb(255, 110, 40)));
  }
  // The eye: a hot centre in a glowing rim, two pixels tall at least.
  c.fill(tilt(Path().add(ellipsePts(14.5f, 30.5f, 3.2f, 2.4f))), attacking ? rgb(255, 80, 36) : rgb(255, 200, 60));
  c.fill(tilt(Path().add(ellipsePts(14, 30.5f, 1.6f, 1.3f))), attacking ? rgb(255, 240, 170) : rgb(255, 255, 220));

  // The near wing, in front, spread wide.
  const Wing near = up ? Wing{{38, 40}, {{22, 2}, {40, 0}, {58, 8}}, {50, 40}}
                       : Wing{{38, 44}, {{14, 74}, {32, 79}, {50, 72}}, {48, 50}};
  drawWing(c, near, lean, membraneLight, membraneDark, boneLight);
  c.finish(kOutline());
}

// The shock wave's column of light, drawn additively in overlapping copies:
// a thin hot core with a soft glow that dies away to black at the sides and
// along the ends, never a flat slab, so stacked copies brighten the middle
// instead of piling into a white box.
void beam(Canvas& c, const Ctx&) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 256; ++x) {
      const float d = std::fabs(y + 0.5f - 16) / 16;  // 0 on the centre line, 1 at the edge
      const float glow = std::exp(-d * d * 9.0f) * (1 - d);
      const float core = std::exp(-d * d * 90.0f);
      const float t = std::min(1.0f, std::min(x + 0.5f, 255.5f - x) / 96.0f);
      const float ends = t * t * (3 - 2 * t);
      const Col col{(0.10f * glow + 0.55f * core) * ends, (0.22f * glow + 0.55f * core) * ends,
                    (0.55f * glow + 0.45f * core) * ends};
      c.set(x, y, col, 1);
    }
}

void bobber(Canvas& c, const Ctx&) {
  Path body;
  body.add(roundRectPts(14, 6, 40, 118, 16));
  c.fill(body, linear(14, 0, rgb(220, 190, 140), 54, 0, rgb(120, 80, 50)));
  for (float y : {30.0f, 94.0f}) c.fill(capsule(16, y, 52, y, 3, 3), rgb(90, 60, 40));
  c.fill(Path().add(ellipsePts(24, 64, 9, 7)), rgb(40, 10, 10));  // the mouth, facing left
  c.fill(Path().add(ellipsePts(28, 46, 5, 4)), rgb(255, 250, 200));
  c.fill(Path().add(ellipsePts(26, 46, 2, 2)), rgb(30, 30, 30));
  c.finish(kOutline());
}

// The column caster: a tall hooded sorcerer in a pale robe with gold trim,
// sleeves raised and palms glowing, standing on its hem. Painted upright in
// a 192x176 canvas, then stored turned 90 degrees clockwise.
void columnCaster(Canvas& c, const Ctx&) {
  Canvas up(192, 176);
  const Col robeLight = rgb(232, 226, 246), robeDark = rgb(120, 104, 160);
  Path hem;
  hem.add({Pt{96, 40}, Pt{134, 120}, Pt{146, 174}, Pt{46, 174}, Pt{58, 120}});
  up.fill(hem, linear(46, 40, robeLight, 146, 174, robeDark));
  for (float x : {80.0f, 96.0f, 112.0f}) {
    up.fill(capsule(x, 90, x + (x - 96) * 0.6f, 170, 2, 3), rgb(170, 156, 200));
  }
  up.fill(stroke({Pt{48, 172}, Pt{144, 172}}, 5), rgb(222, 184, 96));
  up.fill(stroke({Pt{96, 60}, Pt{96, 170}}, 6), rgb(222, 184, 96));
  for (float y : {84.0f, 112.0f, 140.0f}) up.fill(Path().add(starPts(96, y, 6, 2.5f, 4, 0)), rgb(255, 240, 200));
  // Sleeves raised out to the palms.
  for (int side : {-1, 1}) {
    const float sx = 96 + side * 26.0f;
    const float hx = 96 + side * 72.0f;
    up.fill(capsule(sx, 70, hx, 30, 22, 14), linear(sx, 70, robeLight, hx, 30, robeDark));
    up.fill(capsule(hx - side * 6.0f, 34, hx - side * 2.0f, 31, 14, 14), rgb(222, 184, 96));
    up.fill(Path().add(ellipsePts(hx + side * 4.0f, 26, 7, 7)), radial(hx + side * 4.0f, 26, 9, rgb(255, 255, 240),
                                                                         rgb(170, 120, 255)));
    up.fill(Path().add(starPts(hx + side * 4.0f, 26, 13, 3, 4, 0.4f)), rgb(255, 250, 220));
  }
  // Hood with a dark face and two glowing eyes.
  up.fill(Path().add(ellipsePts(96, 40, 22, 26)), linear(74, 14, robeLight, 118, 66, robeDark));
  up.fill(Path().add(ellipsePts(96, 44, 12, 14)), rgb(34, 24, 56));
  for (float x : {91.0f, 101.0f}) up.fill(Path().add(ellipsePts(x, 44, 2.5f, 1.8f)), rgb(180, 240, 255));
  up.fill(stroke({Pt{78, 26}, Pt{96, 14}, Pt{114, 26}}, 3), rgb(222, 184, 96));
  up.finish(kOutline());
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 192; ++x)
      if (up.alpha(x, y) > 0.5f) c.set(175 - y, x, up.colour(x, y), 1);
}

}  // namespace

void registerBosses(Registry& r) {
  registerColossusAndArm(r);
  for (int id : {1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1082})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { rivalFrame(c, ctx, id); };
  r.sprites[1054] = spikedBall;
  r.sprites[1055] = cannon;
  r.sprites[1068] = [](Canvas& c, const Ctx&) { pillar(c, false); };
  r.sprites[1069] = [](Canvas& c, const Ctx&) { pillar(c, true); };
  r.sprites[1086] = ringIdol;
  r.sprites[1033] = [](Canvas& c, const Ctx&) { flyingBoss(c, false, 0); };
  r.sprites[1034] = [](Canvas& c, const Ctx&) { flyingBoss(c, false, 1); };
  r.sprites[1035] = [](Canvas& c, const Ctx&) { flyingBoss(c, true, 0); };
  r.sprites[1036] = [](Canvas& c, const Ctx&) { flyingBoss(c, true, 1); };
  r.sprites[1029] = beam;
  r.sprites[1084] = bobber;
  r.sprites[1085] = columnCaster;
}

}  // namespace cg
