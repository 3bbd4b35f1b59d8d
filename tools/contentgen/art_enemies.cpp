// Traps, turrets and ordinary enemies (sheet 2), and the figures drawn from
// poses: the walker, the guard's intro pose and runners, the door boss.
#include <cmath>

#include "art.h"
#include "figure.h"

namespace cg {
namespace {

constexpr float kTau = 6.2831853f;

// Draws the pose stored under this figure and id, scaled by k; when there is no such pose nothing
// is drawn, but the outline pass still runs.
void posed(Canvas& c, const Ctx& ctx, const char* figure, int id, const FigureStyle& s, float k = 1) {
  if (const Pose* p = findPose(ctx, figure, id)) drawFigure(c, *p, s, k);
  c.finish(kOutline());
}

// Mixes two iron tones by t; mount passes t = 0.3 + 0.15 * frame, so frames 0, 1 and 2 give t =
// 0.3, 0.45 and 0.6.
Col iron(float t) { return mix(rgb(200, 204, 220), rgb(70, 72, 96), t); }

void crusher(Canvas& c, const Ctx&) {
  Path body;
  body.add(roundRectPts(8, 4, 48, 50, 6));
  c.fill(body, linear(8, 4, rgb(210, 214, 230), 56, 54, rgb(80, 84, 110)));
  Path teeth;
  // Five triangles, each 9.6 wide, start at x = 8 and so end at 56, matching the 48-wide body;
  // each hangs from row 53 to a tip on row 61.
  for (int i = 0; i < 5; ++i) teeth.add({Pt{8 + 9.6f * i, 53}, Pt{12.8f + 9.6f * i, 61}, Pt{17.6f + 9.6f * i, 53}});
  c.fill(teeth, rgb(236, 240, 250));
  for (float x : {18.0f, 46.0f})
    for (float y : {14.0f, 40.0f}) c.fill(Path().add(ellipsePts(x, y, 3, 3)), rgb(60, 60, 80));
  c.fill(capsule(26, 4, 38, 4, 6, 6), rgb(90, 90, 110));
  c.finish(kOutline());
}

void chainLink(Canvas& c, int y0, int frame) {
  // A vertical chain in the middle of a 64x16 strip; frames shimmer.
  Path ring;
  // Frame 0 draws the link flat, a ring 12 wide with a hole; any other frame draws it edge-on, a
  // solid sliver 6 wide in a brighter tone, so alternating frames shimmer.
  bool flat = frame == 0;
  ring.add(ellipsePts(32, y0 + 8.0f, flat ? 6.0f : 3.0f, 8));
  if (flat) ring.addHole(ellipsePts(32, y0 + 8.0f, 2.5f, 4.5f));
  c.fill(ring, flat ? rgb(200, 204, 220) : rgb(240, 244, 255));
}

// frame moves the gleam 12 pixels right per step (x = 20, 32, 44) and changes the hook's tone;
// withLink adds a link in the 16-row strip starting at row 48, under the hook.
void mount(Canvas& c, int frame, bool withLink) {
  Path plate;
  plate.add(roundRectPts(6, 0, 52, 18, 4));
  c.fill(plate, linear(6, 0, rgb(180, 170, 160), 58, 18, rgb(90, 84, 80)));
  Path hook;
  hook.add({Pt{22, 18}, Pt{42, 18}, Pt{36, 40}, Pt{28, 40}});
  c.fill(hook, iron(0.3f + 0.15f * frame));
  Path gleam;
  gleam.add(starPts(20.0f + 12 * frame, 8, 4, 1.2f, 4, 0));
  c.fill(gleam, rgb(255, 255, 255));
  if (withLink) chainLink(c, 48, frame);
  c.finish(kOutline());
}

void slab(Canvas& c, const Ctx&) {
  Path p;
  p.add(rectPts(2, 2, 124, 46));
  c.fill(p, linear(0, 0, rgb(190, 180, 170), 0, 48, rgb(100, 92, 88)));
  // Eight triangles, each 15.5 wide, from x = 2 reach 2 + 8 * 15.5 = 126, exactly the width of the
  // 124-wide face, with tips on row 62.
  for (int i = 0; i < 8; ++i) {
    Path t;
    t.add({Pt{2 + 15.5f * i, 48}, Pt{9.75f + 15.5f * i, 62}, Pt{17.5f + 15.5f * i, 48}});
    c.fill(t, rgb(220, 224, 236));
  }
  c.fill(capsule(10, 8, 118, 8, 3, 3), rgb(235, 230, 220));
  c.finish(kOutline());
}

void vent(Canvas& c, int frame) {
  Path base;
  base.add({Pt{8, 63}, Pt{16, 20}, Pt{48, 20}, Pt{56, 63}});
  c.fill(base, linear(8, 20, rgb(170, 160, 150), 56, 63, rgb(80, 70, 70)));
  Path mouth;
  mouth.add(ellipsePts(32, 18, 17, 6));
  c.fill(mouth, rgb(30, 20, 20));
  // Frame 0 shows only the dark mouth; frame 1 draws a rounder flame (10 by 9, centred on row 9),
  // frame 2 a wider and flatter one (13 by 7, on row 7).
  if (frame > 0) {
    Path fire;
    fire.add(ellipsePts(32, frame == 1 ? 9.0f : 7.0f, frame == 1 ? 10.0f : 13.0f, frame == 1 ? 9.0f : 7.0f));
    c.fill(fire, radial(32, 10, 14, rgb(255, 250, 200), rgb(255, 110, 20)));
  }
  c.finish(kOutline());
}

void turret(Canvas& c, int frame) {
  Path base;
  base.add(ellipsePts(32, 40, 20, 20));
  c.fill(base, radial(26, 34, 26, rgb(220, 224, 236), rgb(70, 76, 110)));
  // Frame 1 pushes the barrel and its cap down 4 pixels and frame 2 by 2, as a recoil settling
  // back; frames 0 and 3 leave them at rest, and frame 3 instead turns the eye yellow.
  float recoil = frame == 1 ? 4.0f : (frame == 2 ? 2.0f : 0.0f);
  Path barrel;
  barrel.add(rectPts(26, 4 + recoil, 12, 30));
  c.fill(barrel, linear(26, 0, rgb(200, 200, 214), 38, 0, rgb(90, 90, 110)));
  c.fill(Path().add(rectPts(24, 2 + recoil, 16, 6)), rgb(60, 60, 80));
  Path eye;
  eye.add(ellipsePts(32, 44, 6, 6));
  c.fill(eye, frame == 3 ? rgb(255, 240, 120) : rgb(255, 70, 60));
  c.finish(kOutline());
}

void fountain(Canvas& c, int frame) {
  Path bowl;
  bowl.add({Pt{4, 22}, Pt{28, 22}, Pt{22, 30}, Pt{10, 30}});
  c.fill(bowl, linear(4, 22, rgb(220, 220, 236), 28, 30, rgb(110, 110, 140)));
  c.fill(capsule(16, 22, 16, 10, 4, 5), rgb(160, 160, 180));
  // Each frame adds 2 to the spray's height and 1 to its width: frame 0 gives h = 4 and a centre
  // on row 6, frame 2 gives h = 8 and a centre on row 4.
  float h = 4.0f + 2.0f * frame;
  Path spray;
  spray.add(ellipsePts(16, 8 - h / 2, 3.5f + frame, h));
  c.fill(spray, rgb(160, 220, 255));
  c.finish(kOutline());
}

void imp(Canvas& c, int frame) {
  // Symmetric winged imp, head at the top; wings beat over eight frames.
  float beat = std::sin(frame * kTau / 8);
  Path wings;
  for (int side = -1; side <= 1; side += 2) {
    // beat = sin(frame * tau / 8): frame 2 gives 1 and wing tips on row 4, frame 6 gives -1 and
    // tips on row 32, frames 0 and 4 give tips on row 18; side mirrors each wing about x = 32.
    float tipY = 18 - 14 * beat;
    wings.add({Pt{32.0f + side * 6, 30}, Pt{32.0f + side * 30, tipY}, Pt{32.0f + side * 26, tipY + 14},
               Pt{32.0f + side * 18, 38}});
  }
  c.fill(wings, linear(0, 10, rgb(220, 180, 255), 0, 44, rgb(120, 60, 170)));
  Path body;
  body.add(ellipsePts(32, 36, 10, 13));
  c.fill(body, radial(30, 32, 14, rgb(255, 170, 170), rgb(170, 50, 80)));
  Path head;
  head.add(ellipsePts(32, 18, 9, 8));
  c.fill(head, radial(30, 15, 10, rgb(255, 200, 200), rgb(190, 70, 90)));
  Path horns;
  horns.add({Pt{25, 13}, Pt{22, 4}, Pt{28, 11}});
  horns.add({Pt{39, 13}, Pt{42, 4}, Pt{36, 11}});
  c.fill(horns, rgb(250, 240, 220));
  for (int side = -1; side <= 1; side += 2)
    c.fill(Path().add(ellipsePts(32.0f + side * 3.5f, 18, 2, 2.5f)), rgb(255, 255, 120));
  c.fill(capsule(28, 48, 26, 56, 3, 2), rgb(170, 50, 80));
  c.fill(capsule(36, 48, 38, 56, 3, 2), rgb(170, 50, 80));
  c.finish(kOutline());
}

void patroller(Canvas& c, const Ctx&) {
  Path shell;
  shell.add(ellipsePts(34, 40, 26, 18));
  c.fill(shell, linear(10, 22, rgb(150, 230, 160), 58, 58, rgb(30, 110, 70)));
  c.fill(capsule(34, 24, 34, 56, 2, 2), rgb(20, 70, 40));
  Path head;
  head.add(ellipsePts(12, 46, 9, 8));
  c.fill(head, rgb(60, 60, 80));
  c.fill(capsule(6, 40, 0, 32, 2, 1.5f), rgb(60, 60, 80));
  c.fill(Path().add(ellipsePts(8, 45, 2.5f, 2.5f)), rgb(255, 240, 120));
  for (float x : {18.0f, 30.0f, 42.0f, 52.0f}) c.fill(capsule(x, 54, x - 4, 61, 3, 2.5f), rgb(50, 50, 70));
  c.finish(kOutline());
}

void caster(Canvas& c, bool casting) {
  Path robe;
  robe.add({Pt{32, 10}, Pt{50, 62}, Pt{14, 62}});
  c.fill(robe, linear(14, 10, rgb(130, 110, 210), 50, 62, rgb(50, 30, 100)));
  Path hood;
  hood.add(ellipsePts(32, 18, 12, 13));
  c.fill(hood, rgb(90, 70, 170));
  c.fill(Path().add(ellipsePts(32, 21, 7, 7)), rgb(20, 10, 40));
  for (int side = -1; side <= 1; side += 2)
    c.fill(Path().add(ellipsePts(32.0f + side * 3, 21, 1.6f, 1.6f)), rgb(255, 240, 120));
  c.fill(capsule(18, 56, 46, 56, 3, 3), rgb(240, 230, 255));
  // Casting raises both arms outward with a star at each hand (x = 7 and 57); otherwise the arms
  // meet in front over a held orb.
  if (casting) {
    c.fill(capsule(22, 34, 8, 10, 5, 4), rgb(110, 90, 200));
    c.fill(capsule(42, 34, 56, 10, 5, 4), rgb(110, 90, 200));
    for (float x : {7.0f, 57.0f}) c.fill(Path().add(starPts(x, 7, 7, 2.5f, 4, 0)), rgb(255, 250, 200));
  } else {
    c.fill(capsule(24, 34, 32, 42, 5, 4), rgb(110, 90, 200));
    c.fill(capsule(40, 34, 32, 42, 5, 4), rgb(110, 90, 200));
    c.fill(Path().add(ellipsePts(32, 43, 4, 4)), rgb(200, 230, 255));
  }
  c.finish(kOutline());
}

void boulder(Canvas& c, const Ctx&) {
  const float cx = 112, cy = 96;
  Path spikes;
  spikes.add(starPts(cx, cy, 95, 78, 14, 0.1f));
  c.fill(spikes, rgb(150, 140, 130));
  // The seed is fixed and one generator feeds both the outline and the spots, so any draw added
  // before the spot loop changes where the spots land.
  Rng rng(796);
  std::vector<Pt> rock;
  for (int i = 0; i < 24; ++i) {
    float a = kTau * i / 24;
    // Twenty-four points, one every 15 degrees, at radius 80 plus or minus 4, make a lumpy rim.
    float r = 80 + rng.range(-4, 4);
    rock.push_back(Pt{cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  c.fill(Path().add(rock), radial(cx - 30, cy - 30, 130, rgb(210, 196, 180), rgb(90, 76, 66)));
  for (int i = 0; i < 9; ++i) {
    // Nine darker spots, each centred 10 to 60 pixels from the middle and drawn at 0.8 strength,
    // so all of them stay well inside the rim.
    float a = rng.range(0, kTau), r = rng.range(10, 60);
    c.fill(Path().add(ellipsePts(cx + std::cos(a) * r, cy + std::sin(a) * r, rng.range(6, 12), rng.range(4, 8),
                                 rng.range(0, 3))),
           rgb(120, 104, 94), 0.8f);
  }
  c.finish(kOutline());
}

}  // namespace

// The guard's runners: spectral hounds galloping left (paws on row 60,
// outline on 61): a pale back fading to a deep blue underside, a deep chest
// and heavy haunches, legs four to five pixels thick, a wisp of a tail and
// a glowing eye. Frames 0..2 are stretched, legs under the body, and
// gathered.
void spectralHound(Canvas& c, int frame) {
  // Frame 1, legs under the body, lifts the body, tail, head and leg tops by 1.5 pixels; the paws
  // keep the rows set in the gait table.
  const float bob = frame == 1 ? -1.5f : 0;
  const Col pale = rgb(206, 236, 255), mid = rgb(110, 160, 236), deep = rgb(28, 52, 140);
  // The tail streams back into wisps that flicker from frame to frame.
  const float wave = std::sin(frame * kTau / 3);
  Path tail;
  tail.add({Pt{48, 33 + bob}, Pt{56, 26 + 3 * wave}, Pt{63, 18 + 2 * wave}, Pt{59, 29 + 2 * wave},
            Pt{63, 33 - 2 * wave}, Pt{54, 38}, Pt{48, 40 + bob}});
  c.fill(tail, linear(48, 36, mid, 63, 22, pale));
  // Legs: shoulder (22, 40) and hip (44, 39), a joint (elbow or hock), and
  // the paw on the floor; near and far legs.
  struct Leg {
    Pt joint, paw;
  };
  struct Gait {
    Leg frontNear, frontFar, backNear, backFar;
  };
  // One gait per frame, indexed directly by frame, so frame must be 0, 1 or 2; joints and paws are
  // absolute, and the paws stay on rows 58..59 whatever the bob.
  static const Gait gaits[3] = {
      {{{14, 49}, {6, 58}}, {{17, 51}, {12, 59}}, {{53, 48}, {59, 58}}, {{51, 50}, {55, 59}}},  // stretched
      {{{21, 51}, {19, 59}}, {{26, 51}, {27, 59}}, {{47, 51}, {42, 59}}, {{51, 51}, {49, 59}}},  // under the body
      {{{19, 50}, {25, 59}}, {{23, 51}, {29, 59}}, {{49, 50}, {38, 59}}, {{52, 51}, {42, 59}}},  // gathered
  };
  const Gait& g = gaits[frame];
  const Pt shoulder{22, 40 + bob}, hip{44, 39 + bob};
  // Each leg runs from its top to the joint (width upperW tapering to 5), then to the paw (4.5 to
  // 4), with a flat paw just left of it; inkPart gives each leg its own layer and outline, so legs
  // drawn over each other stay apart.
  auto leg = [&](Pt top, const Leg& l, float upperW, Col upper, Col lower) {
    Path p = capsule(top.x, top.y, l.joint.x, l.joint.y, upperW, 5);
    p.addPath(capsule(l.joint.x, l.joint.y, l.paw.x, l.paw.y, 4.5f, 4));
    p.add(ellipsePts(l.paw.x - 1, l.paw.y, 3, 1.9f));
    inkPart(c, p, linear(0, top.y, upper, 0, l.paw.y, lower));
  };
  // The far legs, behind the body and in deep blue.
  leg(Pt{shoulder.x + 2, shoulder.y}, g.frontFar, 6, rgb(50, 84, 180), deep);
  leg(Pt{hip.x + 2, hip.y}, g.backFar, 8, rgb(50, 84, 180), deep);
  // Body, neck and head: light along the back, deep blue underneath.
  Path body;
  body.add(ellipsePts(23, 38 + bob, 10, 8.5f, -0.2f));  // the deep chest
  body.add(ellipsePts(34, 37 + bob, 13, 6.5f, 0));      // the tucked belly
  body.add(ellipsePts(44, 37 + bob, 8.5f, 8, 0.1f));    // the haunch
  body.addPath(capsule(22, 36 + bob, 15, 27 + bob, 9, 6.5f));
  body.add(ellipsePts(13, 25 + bob, 8, 6.5f, 0.15f));
  body.add({Pt{8, 22 + bob}, Pt{0, 28 + bob}, Pt{3, 31 + bob}, Pt{12, 30 + bob}});  // snout
  body.add({Pt{14, 20 + bob}, Pt{20, 9 + bob}, Pt{21, 21 + bob}});                 // ear
  // The gradient runs from the pale back at row 29 to deep blue at row 44, moving with bob so the
  // shading stays on the body.
  c.fill(body, linear(0, 29 + bob, pale, 0, 44 + bob, deep));
  // The near legs over the body, the haunch a round thigh of its own.
  leg(shoulder, g.frontNear, 7, mix(pale, deep, 0.3f), mix(pale, deep, 0.75f));
  leg(hip, g.backNear, 7, mix(pale, deep, 0.3f), mix(pale, deep, 0.75f));
  // The haunch is drawn last, as a round thigh over the top of the near back leg.
  inkPart(c, Path().add(ellipsePts(hip.x + 1, hip.y, 7, 8, 0.3f)), linear(0, hip.y - 7, pale, 0, hip.y + 9, deep));
  // Ribs of darker light along the flank.
  for (float x : {28.0f, 32.0f, 36.0f}) c.fill(capsule(x, 33 + bob, x - 2, 39 + bob, 1, 0.8f), mid);
  // Eye and the open jaw.
  c.fill(Path().add(ellipsePts(10, 24 + bob, 2.4f, 1.8f, 0.2f)), rgb(255, 255, 200));
  // A dark wedge under the snout reads as the open jaw.
  c.fill(Path().add({Pt{2, 30 + bob}, Pt{10, 29 + bob}, Pt{5, 32 + bob}}), rgb(20, 30, 80));
  c.finish(kOutline());
}

void registerEnemies(Registry& r) {
  r.sprites[768] = crusher;
  // 777 is the mount at frame 2 with no link; 778 and 779 are frames 0 and 1 with a link.
  r.sprites[777] = [](Canvas& c, const Ctx&) { mount(c, 2, false); };
  r.sprites[778] = [](Canvas& c, const Ctx&) { mount(c, 0, true); };
  r.sprites[779] = [](Canvas& c, const Ctx&) { mount(c, 1, true); };
  r.sprites[780] = [](Canvas& c, const Ctx&) {
    chainLink(c, 0, 0);
    c.finish(kOutline());
  };
  r.sprites[781] = [](Canvas& c, const Ctx&) {
    chainLink(c, 0, 1);
    c.finish(kOutline());
  };
  r.sprites[792] = slab;
  // Vent frames 0..2 go to ids 786..788.
  for (int f = 0; f < 3; ++f) r.sprites[786 + f] = [f](Canvas& c, const Ctx&) { vent(c, f); };
  r.sprites[789] = [](Canvas& c, const Ctx&) { turret(c, 0); };
  // 789 and 1059 both get turret frame 0; 1060..1062 get frames 1..3.
  r.sprites[1059] = [](Canvas& c, const Ctx&) { turret(c, 0); };
  r.sprites[1060] = [](Canvas& c, const Ctx&) { turret(c, 1); };
  r.sprites[1061] = [](Canvas& c, const Ctx&) { turret(c, 2); };
  r.sprites[1062] = [](Canvas& c, const Ctx&) { turret(c, 3); };
  for (int f = 0; f < 3; ++f) r.sprites[1056 + f] = [f](Canvas& c, const Ctx&) { fountain(c, f); };
  // The eight imp frames go to ids 769..776, one full wing beat.
  for (int f = 0; f < 8; ++f) r.sprites[769 + f] = [f](Canvas& c, const Ctx&) { imp(c, f); };
  // The walker's ids are not consecutive; each looks up the pose stored under its own id.
  for (int id : {782, 783, 784, 785, 790, 791})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { posed(c, ctx, "walker", id, soldierStyle()); };
  r.sprites[793] = patroller;
  r.sprites[794] = [](Canvas& c, const Ctx&) { caster(c, false); };
  r.sprites[795] = [](Canvas& c, const Ctx&) { caster(c, true); };
  r.sprites[796] = boulder;
  // The guard's intro pose is drawn at 0.85 scale.
  r.sprites[1037] = [](Canvas& c, const Ctx& ctx) { posed(c, ctx, "rivalintro", 1037, rivalStyle(), 0.85f); };
  // Hound frames 0..2 go to ids 1070..1072, the only frames the gait table holds.
  for (int f = 0; f < 3; ++f) r.sprites[1070 + f] = [f](Canvas& c, const Ctx&) { spectralHound(c, f); };
  for (int id : {1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { posed(c, ctx, "gunner", id, gunnerStyle()); };
  // Firing: the muzzle flash bursts at the picture's left edge.
  r.sprites[1081] = [](Canvas& c, const Ctx& ctx) {
    // The figure is drawn first and the flash after it, so the burst sits over the figure's left
    // edge, centred near (7, 37).
    if (const Pose* p = findPose(ctx, "gunner", 1081)) drawFigure(c, *p, gunnerStyle());
    c.fill(Path().add(starPts(7, 37, 8, 3, 6, 0.2f)), rgb(255, 220, 120));
    c.fill(Path().add(ellipsePts(6, 37, 3.5f, 3)), rgb(255, 255, 230));
    c.finish(kOutline());
  };
}

}  // namespace cg
