// Bosses and their parts: the rival knight's frames, the arm boss, the
// flying beast, the colossus, the door boss's cannon and pillars, the ring
// idol, the bobber and the column caster.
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

void cannon(Canvas& c, const Ctx&) {
  Path block;
  block.add(roundRectPts(4, 80, 112, 108, 10));
  c.fill(block, linear(4, 80, rgb(190, 180, 170), 116, 188, rgb(80, 70, 70)));
  for (float y : {110.0f, 140.0f, 170.0f}) c.fill(capsule(12, y, 108, y, 2, 2), rgb(70, 60, 60));
  Path barrel = Path().add(rectPts(50, 66, 70, 30)).transformed(60, 90, -0.78f, 1, 1, 0, 0);
  c.fill(barrel, linear(60, 40, rgb(220, 224, 240), 110, 90, rgb(70, 76, 100)));
  Path mouth = Path().add(rectPts(112, 62, 10, 38)).transformed(60, 90, -0.78f, 1, 1, 0, 0);
  c.fill(mouth, rgb(60, 60, 80));
  c.fill(Path().add(ellipsePts(60, 90, 22, 22)), radial(54, 84, 26, rgb(230, 230, 240), rgb(90, 90, 110)));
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

void ringIdol(Canvas& c, const Ctx&) {
  Path base;
  base.add(rectPts(10, 96, 44, 15));
  c.fill(base, linear(10, 96, rgb(210, 200, 190), 54, 111, rgb(110, 100, 96)));
  Path robe;
  robe.add({Pt{32, 26}, Pt{50, 96}, Pt{14, 96}});
  c.fill(robe, linear(14, 26, rgb(240, 236, 250), 50, 96, rgb(150, 140, 180)));
  c.fill(Path().add(ellipsePts(32, 32, 9, 10)), rgb(240, 230, 220));
  c.fill(capsule(20, 50, 44, 50, 5, 5), rgb(200, 190, 220));
  Path ring = stroke(ellipsePts(32, 16, 12, 12), 3.5f, true);
  c.fill(ring, rgb(255, 220, 110));
  c.fill(Path().add(starPts(32, 16, 6, 2.5f, 4, 0)), rgb(255, 255, 220));
  c.finish(kOutline());
}

void armBody(Canvas& c, const Ctx&) {
  Path legs;
  legs.add(roundRectPts(30, 140, 30, 46, 8));
  legs.add(roundRectPts(70, 140, 30, 46, 8));
  c.fill(legs, linear(30, 140, rgb(150, 150, 170), 100, 186, rgb(60, 60, 80)));
  // The torso reaches the picture's top: the arm rests on its shoulders
  // (columns 45..109) and the head sits in the socket at columns 65..88
  // (72..88 facing left, 65..81 mirrored), both meeting it at row 6.
  Path torso;
  torso.add(roundRectPts(14, 4, 104, 142, 24));
  c.fill(torso, linear(14, 4, rgb(230, 220, 200), 118, 146, rgb(130, 110, 90)));
  c.fill(Path().add(roundRectPts(60, 1, 38, 14, 6)), rgb(90, 90, 110));  // socket for the head
  c.fill(Path().add(ellipsePts(40, 77, 13, 13)), rgb(40, 30, 30));     // gun port
  c.fill(Path().add(ellipsePts(40, 77, 7, 7)), rgb(255, 120, 40));
  for (float y : {40.0f, 100.0f, 124.0f}) c.fill(capsule(60, y, 110, y, 3, 3), rgb(120, 100, 80));
  c.finish(kOutline());
}

void armHead(Canvas& c, int frame) {
  Path eye;
  eye.add(ellipsePts(8, 12, 7, 10));
  c.fill(eye, rgb(240, 240, 250));
  float look = (frame - 1.5f) * 1.5f;
  c.fill(Path().add(ellipsePts(8 + look, 12, 3, 4)), rgb(200, 30, 40));
  c.finish(kOutline());
}

void arm(Canvas& c, bool hurt) {
  // A gauntlet that rests over the head like a claw: the back of the hand
  // on top, fingers reaching down on both sides. Below row 44 columns 19..44
  // stay open, where the head shows (columns 27..43 facing left, 20..36
  // mirrored); thrown, it lands on its fingertips (row 67).
  const Col light = hurt ? rgb(255, 200, 200) : rgb(230, 220, 200);
  const Col dark = hurt ? rgb(170, 60, 60) : rgb(120, 100, 80);
  c.fill(Path().add(roundRectPts(20, 0, 24, 16, 6)), linear(20, 0, light, 44, 16, dark));  // wrist
  Path hand;
  hand.add(roundRectPts(3, 10, 58, 36, 14));
  for (float x : {9.0f, 16.0f}) hand.addPath(capsule(x, 36, x - 1, 63, 4, 3.5f));
  for (float x : {48.0f, 55.0f}) hand.addPath(capsule(x, 36, x + 1, 63, 4, 3.5f));
  c.fill(hand, linear(3, 10, light, 61, 67, dark));
  for (float x : {20.0f, 32.0f, 44.0f}) c.fill(capsule(x, 18, x, 30, 3, 3), rgb(90, 70, 60));
  if (hurt) c.fill(stroke({Pt{22, 12}, Pt{28, 22}, Pt{24, 30}, Pt{36, 40}}, 2.5f), rgb(30, 10, 10));
  c.finish(kOutline());
}

void smallBall(Canvas& c, const Ctx&) {
  c.fill(Path().add(ellipsePts(16, 8, 11, 6.5f)), radial(13, 6, 12, rgb(255, 200, 120), rgb(170, 60, 20)));
  c.fill(capsule(24, 3, 28, 1, 2, 1.5f), rgb(250, 240, 200));
  c.finish(kOutline());
}

void flyingBoss(Canvas& c, bool attacking, int wing) {
  float up = wing == 0 ? -1.0f : 1.0f;
  Path wings;
  wings.add({Pt{34, 38}, Pt{56, 38 + up * 34}, Pt{76, 38 + up * 26}, Pt{60, 48}});
  wings.add({Pt{30, 40}, Pt{40, 40 + up * 30}, Pt{54, 40 + up * 30}, Pt{48, 50}});
  c.fill(wings, linear(30, 0, rgb(230, 200, 255), 76, 80, rgb(110, 50, 160)));
  Path body;
  body.add(ellipsePts(42, 46, 26, 15, attacking ? 0.3f : 0));
  c.fill(body, radial(36, 40, 30, rgb(120, 230, 200), rgb(20, 110, 100)));
  Path head;
  head.add(ellipsePts(16, attacking ? 52.0f : 40.0f, 13, 10));
  c.fill(head, radial(12, 36, 14, rgb(150, 240, 210), rgb(20, 110, 100)));
  Path jaw;
  jaw.add({Pt{4, attacking ? 54.0f : 42.0f}, Pt{18, attacking ? 60.0f : 46.0f}, Pt{6, attacking ? 64.0f : 48.0f}});
  c.fill(jaw, rgb(250, 240, 230));
  c.fill(Path().add(ellipsePts(13, attacking ? 48.0f : 37.0f, 2.5f, 2.5f)), attacking ? rgb(255, 60, 40) : rgb(255, 240, 100));
  c.fill(capsule(64, 48, 78, 58, 6, 2), rgb(20, 110, 100));
  c.finish(kOutline());
}

// Colossus parts, facing left.
void colossusTorso(Canvas& c, const Ctx&) {
  Path t;
  t.add(roundRectPts(40, 20, 250, 190, 50));
  c.fill(t, linear(40, 20, rgb(210, 200, 180), 290, 210, rgb(100, 90, 80)));
  for (int i = 0; i < 4; ++i) c.fill(capsule(70, 70.0f + 34 * i, 260, 70.0f + 34 * i, 4, 4), rgb(120, 100, 90));
  c.fill(Path().add(ellipsePts(160, 110, 28, 28)), radial(154, 104, 30, rgb(255, 230, 140), rgb(220, 100, 40)));
  c.finish(kOutline());
}

void colossusHead(Canvas& c, const Ctx&) {
  Path h;
  h.add(roundRectPts(110, 80, 120, 120, 30));
  c.fill(h, linear(110, 80, rgb(220, 210, 190), 230, 200, rgb(110, 100, 90)));
  Path cannon = Path().add(rectPts(40, 130, 90, 40));
  c.fill(cannon, linear(0, 130, rgb(200, 200, 220), 0, 170, rgb(80, 80, 100)));
  c.fill(Path().add(ellipsePts(96, 150, 10, 16)), rgb(40, 20, 20));
  c.fill(Path().add(ellipsePts(150, 120, 10, 7)), rgb(255, 90, 60));
  c.finish(kOutline());
}

void colossusLeg(Canvas& c, const Ctx&) {
  c.fill(Path().add(roundRectPts(66, 10, 60, 130, 20)), linear(66, 0, rgb(200, 190, 170), 126, 0, rgb(100, 90, 80)));
  c.fill(Path().add(roundRectPts(30, 132, 140, 44, 14)), linear(0, 132, rgb(190, 180, 160), 0, 176, rgb(80, 70, 60)));
  c.finish(kOutline());
}

void colossusJoint(Canvas& c, bool knee) {
  const float cx = 80, cy = knee ? 80.0f : 79.0f;
  c.fill(Path().add(ellipsePts(cx, cy, 60, 56)), radial(cx - 16, cy - 16, 70, rgb(210, 200, 180), rgb(90, 80, 70)));
  c.fill(Path().add(ellipsePts(cx, cy, 22, 22)), rgb(120, 110, 100));
  c.finish(kOutline());
}

void beam(Canvas& c, const Ctx&) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 256; ++x) {
      float d = std::fabs(y + 0.5f - 16) / 16;
      float ends = std::min(1.0f, std::min(x, 255 - x) / 24.0f);
      float v = (1 - d) * (1 - d) * ends;
      if (v < 0.05f) continue;
      c.set(x, y, mix(rgb(60, 100, 255), rgb(255, 255, 255), v), 1);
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

void columnCaster(Canvas& c, const Ctx&) {
  // Painted upright in a 192x176 canvas, then stored turned 90 degrees clockwise.
  Canvas up(192, 176);
  Path robe;
  robe.add({Pt{96, 30}, Pt{140, 172}, Pt{52, 172}});
  up.fill(robe, linear(52, 30, rgb(200, 180, 250), 140, 172, rgb(80, 50, 140)));
  up.fill(Path().add(ellipsePts(96, 34, 20, 22)), rgb(140, 110, 210));
  up.fill(Path().add(ellipsePts(96, 38, 11, 11)), rgb(20, 10, 40));
  up.fill(capsule(70, 80, 30, 40, 10, 8), rgb(150, 120, 220));
  up.fill(capsule(122, 80, 162, 40, 10, 8), rgb(150, 120, 220));
  for (float x : {28.0f, 164.0f}) up.fill(Path().add(starPts(x, 36, 12, 4, 4, 0)), rgb(255, 250, 210));
  up.finish(kOutline());
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 192; ++x)
      if (up.alpha(x, y) > 0.5f) c.set(175 - y, x, up.colour(x, y), 1);
}

}  // namespace

void registerBosses(Registry& r) {
  for (int id : {1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1082})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { rivalFrame(c, ctx, id); };
  r.sprites[1054] = spikedBall;
  r.sprites[1055] = cannon;
  r.sprites[1068] = [](Canvas& c, const Ctx&) { pillar(c, false); };
  r.sprites[1069] = [](Canvas& c, const Ctx&) { pillar(c, true); };
  r.sprites[1086] = ringIdol;
  r.sprites[1032] = armBody;
  for (int f = 0; f < 4; ++f) r.sprites[1064 + f] = [f](Canvas& c, const Ctx&) { armHead(c, f); };
  r.sprites[1030] = [](Canvas& c, const Ctx&) { arm(c, false); };
  r.sprites[1031] = [](Canvas& c, const Ctx&) { arm(c, true); };
  r.sprites[1063] = smallBall;
  r.sprites[1033] = [](Canvas& c, const Ctx&) { flyingBoss(c, false, 0); };
  r.sprites[1034] = [](Canvas& c, const Ctx&) { flyingBoss(c, false, 1); };
  r.sprites[1035] = [](Canvas& c, const Ctx&) { flyingBoss(c, true, 0); };
  r.sprites[1036] = [](Canvas& c, const Ctx&) { flyingBoss(c, true, 1); };
  r.sprites[1024] = colossusTorso;
  r.sprites[1025] = colossusHead;
  r.sprites[1026] = colossusLeg;
  r.sprites[1027] = [](Canvas& c, const Ctx&) { colossusJoint(c, false); };
  r.sprites[1028] = [](Canvas& c, const Ctx&) { colossusJoint(c, true); };
  r.sprites[1029] = beam;
  r.sprites[1084] = bobber;
  r.sprites[1085] = columnCaster;
}

}  // namespace cg
