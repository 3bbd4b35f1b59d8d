/*
 * Draws a posed humanoid figure from Pose data and a FigureStyle of proportions, colours and
 * equipment flags. drawFigure derives hip, shoulder and head from the lean, solves knees and
 * elbows with the two-bone ik helper, and fills shapes in a fixed back-to-front order so later
 * fills cover earlier ones. The style builders give each character's look, findPose reads poses
 * from the shared Content, and the picture functions paint at sprite size before enlarging through
 * closeUp.
 */
#include "figure.h"

#include <cmath>

namespace cg {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

// Law of cosines: a is the angle at root between the target line and the first bone. Distance is
// clamped to 0.001 and to 99.9% of full reach, so an unreachable target gives a nearly straight
// limb. Example: l1 = l2 = 10, root (0,0), target (0,10): cosA 0.5, a 60°, candidates (-8.66, 5)
// and (8.66, 5); bendLeft true picks the smaller x.
Pt ik(Pt root, Pt target, float l1, float l2, bool bendLeft) {
  float dx = target.x - root.x, dy = target.y - root.y;
  float d = std::sqrt(dx * dx + dy * dy);
  d = std::max(0.001f, std::min(d, (l1 + l2) * 0.999f));
  float base = std::atan2(dy, dx);
  float cosA = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d);
  float a = std::acos(std::max(-1.0f, std::min(1.0f, cosA)));
  Pt j1{root.x + l1 * std::cos(base + a), root.y + l1 * std::sin(base + a)};
  Pt j2{root.x + l1 * std::cos(base - a), root.y + l1 * std::sin(base - a)};
  return (j1.x < j2.x) == bendLeft ? j1 : j2;
}

// A target within len is returned as is; otherwise the point len along the line toward it, so the
// bone never stretches.
Pt reach(Pt root, Pt target, float len) {
  float dx = target.x - root.x, dy = target.y - root.y;
  float d = std::sqrt(dx * dx + dy * dy);
  if (d <= len || d < 0.001f) return target;
  return Pt{root.x + dx / d * len, root.y + dy / d * len};
}

}  // namespace

FigureStyle heroineStyle() {
  FigureStyle s;
  s.sole = 2.2f;  // boots that reach the floor line, not a pixel above it
  return s;
}

FigureStyle rivalStyle() {
  FigureStyle s;
  s.thigh = 24;
  s.shin = 24;
  s.upperArm = 17;
  s.foreArm = 17;
  s.torso = 32;
  s.headR = 10;
  s.thighW = 10;
  s.shinW = 9;
  s.armW = 8;
  s.torsoTop = 22;
  s.torsoBottom = 15;
  s.bootLen = 10;
  s.skin = rgb(236, 210, 196);
  s.hair = rgb(210, 214, 230);
  s.hairLight = rgb(250, 250, 255);
  s.body = rgb(150, 156, 178);
  s.bodyLight = rgb(226, 230, 242);
  s.trim = rgb(214, 176, 80);
  s.legs = rgb(70, 70, 96);
  s.boots = rgb(110, 114, 140);
  s.skirt = true;
  s.ponytail = false;
  s.helmet = true;
  s.cape = true;
  s.shield = true;
  s.gear = Gear::Sword;
  return s;
}

FigureStyle gunnerStyle() {
  FigureStyle s;
  s.hair = rgb(40, 36, 52);
  s.hairLight = rgb(90, 84, 110);
  s.body = rgb(40, 120, 80);
  s.bodyLight = rgb(120, 200, 150);
  s.trim = rgb(236, 236, 220);
  s.legs = rgb(60, 50, 40);
  s.boots = rgb(50, 40, 36);
  s.skirt = false;
  s.ponytail = false;
  s.cape = true;
  s.cape1 = rgb(200, 60, 50);
  s.cape2 = rgb(130, 30, 30);
  s.gear = Gear::Pistol;
  s.gearCol = rgb(84, 90, 110);
  return s;
}

// Starting from rivalStyle keeps the rival's helmet, arm and boot lengths, skin and hair.
FigureStyle soldierStyle() {
  FigureStyle s = rivalStyle();
  s.thigh = 19;
  s.shin = 19;
  s.torso = 28;
  s.headR = 10;
  s.torsoTop = 26;
  s.torsoBottom = 20;
  s.thighW = 12;
  s.shinW = 11;
  s.armW = 10;
  s.body = rgb(120, 110, 90);
  s.bodyLight = rgb(214, 200, 160);
  s.trim = rgb(240, 230, 200);
  s.legs = rgb(80, 72, 60);
  s.boots = rgb(60, 54, 46);
  s.cape = false;
  s.shield = false;
  s.visor = true;
  s.skirt = false;
  s.gear = Gear::Gun;
  s.gearCol = rgb(110, 116, 130);
  return s;
}

void drawFigure(Canvas& c, const Pose& p, const FigureStyle& s, float k, float ox, float oy) {
  auto P = [&](float x, float y) { return Pt{ox + x * k, oy + y * k}; };
  const float lean = p.lean * kDeg;
  // Image y grows downward, so lean 0 gives dir (0, -1) and side (1, 0). With rivalStyle, k 1,
  // lean 0 and hip (40, 60), the shoulder lands at (40, 28) and the head centre 12 higher at (40,
  // 16).
  const Pt dir{-std::sin(lean), -std::cos(lean)};  // from hip toward the shoulders
  const Pt side{-dir.y, dir.x};                     // across the body, toward the back
  const Pt hip = P(p.hipX, p.hipY);
  const Pt shoulder{hip.x + dir.x * s.torso * k, hip.y + dir.y * s.torso * k};
  const float tilt = lean + p.headTilt * kDeg;
  const Pt headDir{-std::sin(tilt), -std::cos(tilt)};
  const Pt head{shoulder.x + headDir.x * (s.headR + 2) * k, shoulder.y + headDir.y * (s.headR + 2) * k};

  auto limb = [&](Pt a, Pt b, float w1, float w2, Col col) { c.fill(capsule(a.x, a.y, b.x, b.y, w1 * k, w2 * k), col); };
  auto leg = [&](Pt foot, bool far) {
    // Knees bend toward -x (bendLeft true), elbows toward +x; reach then clips the foot to one
    // shin length from the knee.
    Pt knee = ik(hip, foot, s.thigh * k, s.shin * k, true);
    Pt ankle = reach(knee, foot, s.shin * k);
    float dim = far ? 0.72f : 1.0f;
    limb(hip, knee, s.thighW, s.shinW, scale(s.legs, dim * 1.1f));
    limb(knee, ankle, s.shinW, s.shinW * 0.9f, scale(s.boots, dim));
    // The foot points forward, square to the shin.
    float sx = ankle.x - knee.x, sy = ankle.y - knee.y;
    float sl = std::max(0.001f, std::sqrt(sx * sx + sy * sy));
    // (sy, -sx) / sl is the shin's unit direction turned a quarter turn; sl is floored at 0.001 so
    // a zero-length shin cannot divide by zero.
    Pt toe{ankle.x + sy / sl * s.bootLen * k, ankle.y - sx / sl * s.bootLen * k};
    limb(ankle, toe, s.shinW * 0.95f, s.shinW * 0.7f, scale(s.boots, dim));
    if (s.sole > 0) {
      const Pt down{sx / sl * s.sole * k, sy / sl * s.sole * k};
      // The sole is pushed sole pixels further along the shin, tapering to 60% of that push at the
      // toe.
      limb(Pt{ankle.x + down.x, ankle.y + down.y}, Pt{toe.x + down.x * 0.6f, toe.y + down.y * 0.6f}, s.shinW * 0.6f,
           s.shinW * 0.5f, scale(s.boots, dim * 0.8f));
    }
    if (s.helmet || s.visor) limb(knee, knee, s.shinW * 1.1f, s.shinW * 1.1f, scale(s.bodyLight, dim));
  };
  auto arm = [&](Pt hand, bool far) {
    Pt elbow = ik(shoulder, hand, s.upperArm * k, s.foreArm * k, false);
    Pt wrist = reach(elbow, hand, s.foreArm * k);
    float dim = far ? 0.72f : 1.0f;
    limb(shoulder, elbow, s.armW, s.armW * 0.9f, scale(s.body, dim * 1.15f));
    limb(elbow, wrist, s.armW * 0.9f, s.armW * 0.8f, scale(s.helmet || s.visor ? s.bodyLight : s.skin, dim));
    c.fill(capsule(wrist.x, wrist.y, wrist.x, wrist.y, s.armW * 1.1f * k, s.armW * k), scale(s.skin, dim));
    return std::pair<Pt, Pt>(elbow, wrist);
  };
  auto gear = [&](Pt elbow, Pt wrist, bool far) {
    // fx, fy is the forearm's unit direction: blades and barrels run along it, crossguard and grip
    // across it.
    float fx = wrist.x - elbow.x, fy = wrist.y - elbow.y;
    float fl = std::max(0.001f, std::sqrt(fx * fx + fy * fy));
    fx /= fl;
    fy /= fl;
    // Weapons go on the near hand only and the shield on the far hand only, so one figure shows at
    // most one of each.
    if (s.gear == Gear::Sword && !far) {
      Pt tip{wrist.x + fx * 30 * k, wrist.y + fy * 30 * k};
      c.fill(capsule(wrist.x, wrist.y, tip.x, tip.y, 4.5f * k, 1.5f * k), rgb(236, 240, 255));
      c.fill(capsule(wrist.x - fy * 6 * k, wrist.y + fx * 6 * k, wrist.x + fy * 6 * k, wrist.y - fx * 6 * k, 3 * k,
                     3 * k),
             s.trim);
    }
    if (s.gear == Gear::Gun && !far) {
      Pt muzzle{wrist.x + fx * 16 * k, wrist.y + fy * 16 * k};
      c.fill(capsule(wrist.x - fx * 3 * k, wrist.y - fy * 3 * k, muzzle.x, muzzle.y, 6 * k, 5 * k), s.gearCol);
    }
    if (s.gear == Gear::Pistol && !far) {
      // A heavy pistol: grip down from the hand, a dark barrel with a light
      // top edge, and a muzzle ring.
      Pt down{fy, -fx};
      // Of the two perpendiculars the one with non-negative y is kept, so the grip points down or
      // level on screen whichever way the forearm faces.
      if (down.y < 0) down = Pt{-fy, fx};
      const Pt muzzle{wrist.x + fx * 13 * k, wrist.y + fy * 13 * k};
      c.fill(capsule(wrist.x, wrist.y, wrist.x + down.x * 7 * k, wrist.y + down.y * 7 * k, 4 * k, 3.5f * k),
             rgb(70, 56, 48));
      c.fill(capsule(wrist.x - fx * 3 * k, wrist.y - fy * 3 * k, muzzle.x, muzzle.y, 5.5f * k, 5 * k), s.gearCol);
      c.fill(capsule(wrist.x - down.x * 1.5f * k, wrist.y - down.y * 1.5f * k, muzzle.x - down.x * 1.5f * k,
                     muzzle.y - down.y * 1.5f * k, 1.5f * k, 1.5f * k),
             rgb(220, 226, 240));
      c.fill(Path().add(ellipsePts(muzzle.x, muzzle.y, 2.2f * k, 2.2f * k)), rgb(30, 30, 40));
    }
    if (s.shield && far) {
      Path sh;
      // An upright ellipse turned by the lean, lit from a point up and left of its centre, with a
      // four-point trim star as boss.
      sh.add(ellipsePts(wrist.x, wrist.y, 9 * k, 15 * k, lean));
      c.fill(sh, radial(wrist.x - 3 * k, wrist.y - 5 * k, 16 * k, rgb(240, 240, 250), rgb(130, 136, 170)));
      Path boss;
      boss.add(starPts(wrist.x, wrist.y, 5 * k, 2 * k, 4, 0));
      c.fill(boss, s.trim);
    }
  };

  // Back to front: cape and hair, far limbs, body, near leg, head, near arm.
  const float swing = p.hair * kDeg;
  if (s.cape) {
    Pt a{shoulder.x + side.x * 3 * k, shoulder.y + side.y * 3 * k};
    float len = (s.torso + s.thigh) * k * 0.95f;
    float ang = lean + 0.35f + swing;
    // The cape hangs 3 pixels behind the shoulder, 95% of torso plus thigh long, angled 0.35 rad
    // past the lean plus swing; its tip is pushed a further quarter length toward +x.
    Pt b{a.x + std::sin(ang) * len * 0.7f + len * 0.25f, a.y + std::cos(ang) * len};
    Path cape;
    cape.add({a, Pt{a.x - side.x * 8 * k, a.y}, Pt{b.x - 6 * k, b.y}, Pt{b.x + 10 * k, b.y - 4 * k}});
    c.fill(cape, linear(a.x, a.y, s.cape1, b.x, b.y, s.cape2));
  }
  if (s.ponytail) {
    // Rooted 0.8 head radii toward the back and 2 pixels toward the neck, then two tapering
    // segments of 9 and 10 pixels, the second bent 0.3 rad more.
    Pt root{head.x - headDir.x * 2 * k + side.x * s.headR * 0.8f * k, head.y - headDir.y * 2 * k + side.y * s.headR * 0.8f * k};
    float ang = tilt + 0.9f + swing;
    Pt mid{root.x + std::sin(ang) * 9 * k, root.y + std::cos(ang) * 9 * k};
    Pt end{mid.x + std::sin(ang + 0.3f) * 10 * k, mid.y + std::cos(ang + 0.3f) * 10 * k};
    c.fill(capsule(root.x, root.y, mid.x, mid.y, 7 * k, 6 * k), s.hair);
    c.fill(capsule(mid.x, mid.y, end.x, end.y, 6 * k, 2.5f * k), s.hair);
  }
  auto farArm = arm(P(p.handFarX, p.handFarY), true);
  gear(farArm.first, farArm.second, true);
  leg(P(p.footFarX, p.footFarY), true);

  // Torso: a tapered block from the hips to the shoulders.
  Pt hs{hip.x + side.x * s.torsoBottom / 2 * k, hip.y + side.y * s.torsoBottom / 2 * k};
  Pt hf{hip.x - side.x * s.torsoBottom / 2 * k, hip.y - side.y * s.torsoBottom / 2 * k};
  Pt ss{shoulder.x + side.x * s.torsoTop / 2 * k, shoulder.y + side.y * s.torsoTop / 2 * k};
  Pt sf{shoulder.x - side.x * s.torsoTop / 2 * k, shoulder.y - side.y * s.torsoTop / 2 * k};
  Path torso;
  // hs/hf are the hip's back and front corners, ss/sf the shoulder's; the quad plus a lean-turned
  // ellipse rounds the shoulders, filled as one path from light at the front shoulder to body at
  // the back hip.
  torso.add({hs, ss, sf, hf});
  torso.add(ellipsePts(shoulder.x, shoulder.y, s.torsoTop / 2 * k, s.torsoTop / 2.6f * k, lean));
  c.fill(torso, linear(sf.x, sf.y, s.bodyLight, hs.x, hs.y, s.body));
  // A light sash across the waist: shows the red and blue hit flashes.
  Pt w1{hip.x + dir.x * 4 * k, hip.y + dir.y * 4 * k};
  c.fill(capsule(w1.x + side.x * s.torsoBottom / 2 * k, w1.y + side.y * s.torsoBottom / 2 * k,
                 w1.x - side.x * s.torsoBottom / 2 * k, w1.y - side.y * s.torsoBottom / 2 * k, 3 * k, 3 * k),
         s.trim);
  if (s.skirt) {
    // The skirt reaches 9 pixels below the hip and flares from half of torsoBottom to 0.85 of it
    // each side, with a trim hem at 0.8.
    Pt d{hip.x - dir.x * 9 * k, hip.y - dir.y * 9 * k};
    Path skirt;
    skirt.add({Pt{hs.x, hs.y}, Pt{hf.x, hf.y}, Pt{d.x - side.x * (s.torsoBottom * 0.85f) * k, d.y - side.y * (s.torsoBottom * 0.85f) * k},
               Pt{d.x + side.x * (s.torsoBottom * 0.85f) * k, d.y + side.y * (s.torsoBottom * 0.85f) * k}});
    c.fill(skirt, linear(hip.x, hip.y, s.body, d.x, d.y, scale(s.body, 0.75f)));
    c.fill(capsule(d.x - side.x * (s.torsoBottom * 0.8f) * k, d.y - side.y * (s.torsoBottom * 0.8f) * k,
                   d.x + side.x * (s.torsoBottom * 0.8f) * k, d.y + side.y * (s.torsoBottom * 0.8f) * k, 2 * k, 2 * k),
           s.trim);
  }
  leg(P(p.footNearX, p.footNearY), false);

  // Head: face toward the left, hair or helmet over the back of it.
  Path face;
  face.add(ellipsePts(head.x, head.y, s.headR * k, s.headR * 1.08f * k, tilt));
  c.fill(face, s.skin);
  if (s.helmet || s.visor) {
    Path helm;
    // The shell is 12% larger than the face and shifted 1 pixel back and up, covering it; the
    // opening is then painted back 0.45 head radii toward the front.
    helm.add(ellipsePts(head.x + side.x * 1 * k, head.y + side.y * 1 * k - 1 * k, s.headR * 1.12f * k,
                        s.headR * 1.12f * k, tilt));
    c.fill(helm, linear(head.x, head.y - s.headR * k, s.bodyLight, head.x, head.y + s.headR * k, s.body));
    // The face opening (or a dark visor slit) on the forward side.
    Path slit;
    Pt f{head.x - side.x * s.headR * 0.45f * k, head.y - side.y * s.headR * 0.45f * k};
    if (s.visor)
      slit.add(ellipsePts(f.x, f.y, s.headR * 0.55f * k, s.headR * 0.18f * k, tilt));
    else
      slit.add(ellipsePts(f.x, f.y + 1 * k, s.headR * 0.55f * k, s.headR * 0.6f * k, tilt));
    c.fill(slit, s.visor ? rgb(255, 80, 60) : s.skin);
    if (!s.visor) {
      Pt plume{head.x + side.x * s.headR * 0.4f * k - headDir.x * 0, head.y - s.headR * 1.1f * k};
      c.fill(capsule(plume.x, plume.y, plume.x + 10 * k, plume.y + 6 * k, 5 * k, 2 * k), s.cape1);
      Pt eye{f.x - 1.5f * k, f.y};
      c.fill(capsule(eye.x, eye.y, eye.x, eye.y + 1.5f * k, 1.6f * k, 1.6f * k), rgb(40, 30, 60));
    }
  } else {
    Path hair;
    // Hair sits 2 pixels back and 2 up from the face so the face shows in front; the fringe joins
    // the same path and fill.
    hair.add(ellipsePts(head.x + side.x * 2 * k + headDir.x * 2 * k, head.y + side.y * 2 * k + headDir.y * 2 * k,
                        s.headR * 1.05f * k, s.headR * 0.95f * k, tilt));
    // Fringe over the forehead.
    Pt fr{head.x - side.x * s.headR * 0.5f * k + headDir.x * s.headR * 0.55f * k,
          head.y - side.y * s.headR * 0.5f * k + headDir.y * s.headR * 0.55f * k};
    hair.add(ellipsePts(fr.x, fr.y, s.headR * 0.6f * k, s.headR * 0.35f * k, tilt));
    c.fill(hair, linear(head.x, head.y - s.headR * k, s.hairLight, head.x, head.y + s.headR * k, s.hair));
    Pt eye{head.x - side.x * s.headR * 0.55f * k - headDir.x * 1 * k, head.y - side.y * s.headR * 0.55f * k - headDir.y * 1 * k};
    c.fill(capsule(eye.x, eye.y, eye.x, eye.y + 1.5f * k, 1.8f * k, 1.8f * k), rgb(40, 30, 80));
  }
  auto nearArm = arm(P(p.handNearX, p.handNearY), false);
  gear(nearArm.first, nearArm.second, false);
}

// Returns null when the figure or that id is absent; otherwise a pointer into ctx.content's pose
// map.
const Pose* findPose(const Ctx& ctx, const char* figure, int id) {
  auto f = ctx.content.poses.find(figure);
  if (f == ctx.content.poses.end()) return nullptr;
  auto it = f->second.find(id);
  return it == f->second.end() ? nullptr : &it->second;
}

namespace {
// The frame's figure drawn and outlined at sprite size on the people's
// colours, then enlarged pixel for pixel: a big figure is the sprite seen
// closer, with the same outline and bands.
Canvas bigFigure(const Ctx& ctx, const char* figure, int poseId, int scale, const FigureStyle& style, int w, int h) {
  // A one-pixel margin on every side: drawn at k 1 with offset (1, 1), so 64 by 80 becomes 66 by
  // 82. A missing pose leaves the canvas blank, which is still enlarged.
  Canvas small(w + 2, h + 2);
  if (const Pose* p = findPose(ctx, figure, poseId)) drawFigure(small, *p, style, 1, 1, 1);
  return closeUp(small, ctx, scale);
}
}  // namespace

Canvas heroinePicture(const Ctx& ctx, int poseId, int scale) {
  return bigFigure(ctx, "heroine", poseId, scale, heroineStyle(), 64, 80);
}

Canvas rivalPicture(const Ctx& ctx, int poseId, int scale) {
  return bigFigure(ctx, "rival", poseId, scale, rivalStyle(), 96, 112);
}

}  // namespace cg
