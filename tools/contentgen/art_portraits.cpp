// The cut-scene portraits and the rival's banner figure: busts painted like
// the in-game sprites, at half size, on the people's colours, outlined one
// pixel wide and then doubled, so they read as the same cast drawn close
// up. Each stands in an arched frame that holds it over the darkened still.
#include <cmath>
#include <vector>

#include "art.h"

namespace cg {
namespace {

constexpr float kPi = 3.1415927f;

// Head space: units of a head 80 wide, origin at the middle of the face,
// +x toward the way the character faces, +y down.
struct Head {
  float x, y, u, f;  // centre in art pixels, pixels per unit, facing (+1 right, -1 left)
  float lean = 0;    // radians the whole bust is turned, + clockwise
  Pt p(float hx, float hy) const {
    const float lx = f * hx * u, ly = hy * u;
    const float cs = std::cos(lean), sn = std::sin(lean);
    return Pt{x + lx * cs - ly * sn, y + lx * sn + ly * cs};
  }
  std::vector<Pt> pts(std::initializer_list<Pt> list) const {
    std::vector<Pt> out;
    for (const Pt& q : list) out.push_back(p(q.x, q.y));
    return out;
  }
  Path poly(std::initializer_list<Pt> list) const { return Path().add(pts(list)); }
  Path oval(float cx, float cy, float rx, float ry, float angle = 0) const {
    const Pt c = p(cx, cy);
    return Path().add(ellipsePts(c.x, c.y, rx * u, ry * u, angle * f + lean));
  }
  Path line(std::initializer_list<Pt> list, float w) const { return stroke(pts(list), w * u); }
  Paint down(float y0, Col top, float y1, Col bottom) const {
    const Pt a = p(0, y0), b = p(0, y1);
    return linear(a.x, a.y, top, b.x, b.y, bottom);
  }
};

// A smooth tapered band along a spine (a lock of hair, a ponytail, a cape
// edge): width w0 at the first point to w1 at the last.
Path band(const Head& h, const std::vector<Pt>& spine, float w0, float w1) {
  std::vector<Pt> left, right;
  const size_t n = spine.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt a = spine[i > 0 ? i - 1 : 0], b = spine[i + 1 < n ? i + 1 : n - 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::max(0.001f, std::sqrt(dx * dx + dy * dy));
    dx /= len;
    dy /= len;
    const float w = (w0 + (w1 - w0) * static_cast<float>(i) / static_cast<float>(n - 1)) / 2;
    left.push_back(h.p(spine[i].x - dy * w, spine[i].y + dx * w));
    right.push_back(h.p(spine[i].x + dy * w, spine[i].y - dx * w));
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return Path().add(left);
}

struct Look {
  Col skin, skinShade, hair, hairLight, hairDark, iris, irisLight, brow;
  bool stern;
};

// The face over a head of skin: eyes with lids, lashes, irises and glints,
// brows, the nose's shadow, the mouth and the shade under the hair.
void face(Canvas& c, const Head& h, const Look& k, bool shouting = false) {
  const Col lash = rgb(40, 24, 44);
  for (int near = 0; near < 2; ++near) {
    const float ex = near ? 17.0f : -13.0f, ey = 8;
    const float w = near ? 9.0f : 7.0f;  // half widths: the far eye turned away
    // White of the eye, then the iris toward the way she looks.
    c.fill(h.poly({{ex - w, ey + 1}, {ex - w * 0.4f, ey - 5}, {ex + w * 0.5f, ey - 5.5f}, {ex + w, ey - 2},
                   {ex + w * 0.7f, ey + 5}, {ex - w * 0.3f, ey + 6}}),
           rgb(250, 250, 255));
    const float ix = ex + w * 0.25f;
    c.fill(h.oval(ix, ey + 0.5f, w * 0.5f, 6.2f), h.down(ey - 6, k.iris, ey + 6, k.irisLight));
    c.fill(h.oval(ix, ey, w * 0.26f, 3.6f), rgb(20, 14, 36));
    c.fill(h.oval(ix - w * 0.2f, ey - 2.6f, 1.7f, 1.7f), rgb(255, 255, 255));
    c.fill(h.oval(ix + w * 0.25f, ey + 3, 1.0f, 1.0f), rgb(255, 255, 255));
    // Upper lid and lash, flicked out at the outer corner; a thin lower lid.
    const float outer = near ? ex + w + 2.5f : ex - w - 2.5f;
    if (near)
      c.fill(h.line({{ex - w, ey - 1}, {ex - w * 0.3f, ey - 6}, {ex + w * 0.6f, ey - 6}, {outer, ey - 3.5f}}, 2.6f), lash);
    else
      c.fill(h.line({{ex + w, ey - 2}, {ex + w * 0.3f, ey - 6}, {ex - w * 0.6f, ey - 6}, {outer, ey - 3}}, 2.6f), lash);
    c.fill(h.line({{ex - w * 0.5f, ey + 6.2f}, {ex + w * 0.6f, ey + 5.4f}}, 1.0f), mix(lash, k.skinShade, 0.4f));
    // The brow: arched, or drawn down toward the nose when stern.
    const float bx = ex, by = k.stern ? ey - 12 : ey - 14;
    const float inner = near ? bx - w - 1 : bx + w + 1, out = near ? bx + w + 2 : bx - w - 2;
    if (k.stern)
      c.fill(h.line({{inner, by + 3}, {bx, by - 1}, {out, by - 1.5f}}, 2.4f), k.brow);
    else
      c.fill(h.line({{inner, by + 1}, {bx, by - 2.5f}, {out, by}}, 2.2f), k.brow);
  }
  // Nose: a shadow down the far side of its ridge and a tip.
  c.fill(h.line({{6, 13}, {10, 22}, {6, 24}}, 1.5f), k.skinShade);
  // Mouth: open in a shout, or closed and set, a little lower lip in shade.
  if (shouting) {
    c.fill(h.poly({{-3, 33}, {6, 31.5f}, {13, 33}, {10, 40}, {2, 41}}), rgb(90, 24, 40));
    c.fill(h.line({{-1, 33.5f}, {11, 33}}, 1.6f), rgb(250, 250, 255));
  } else if (k.stern) {
    c.fill(h.line({{-2, 35}, {6, 34.5f}, {12, 35.5f}}, 1.6f), mix(lash, k.skinShade, 0.3f));
  } else {
    c.fill(h.line({{-2, 33.5f}, {5, 35.5f}, {12, 33.5f}}, 1.8f), rgb(150, 50, 70));
    c.fill(h.line({{2, 38}, {8, 38}}, 1.2f), k.skinShade);
  }
}

// A hand seen from the back, fingers curled round a grip across it: knuckles
// toward `f`, the thumb over the front.
void fist(Canvas& c, const Head& h, float cx, float cy, float s, Col skin, Col shade) {
  c.fill(h.oval(cx - 4 * s, cy, 9 * s, 8 * s), h.down(cy - 8 * s, skin, cy + 8 * s, shade));
  for (int i = 0; i < 4; ++i) {
    const float fy = cy - 6 * s + 4.2f * s * i;
    c.fill(h.line({{cx + 2 * s, fy}, {cx + 7 * s, fy + 0.5f * s}}, 4.2f * s), i % 2 ? shade : skin);
    c.fill(h.line({{cx + 7.5f * s, fy - 1.2f * s}, {cx + 8.2f * s, fy + 1.6f * s}}, 1.0f * s), shade);
  }
  c.fill(h.line({{cx - 6 * s, cy - 5 * s}, {cx + 1 * s, cy - 8 * s}, {cx + 5 * s, cy - 7 * s}}, 3.8f * s), skin);
}

// The arched frame behind a bust: a lit panel under a rim, with rings of
// faint light behind the head.
void arch(Canvas& c, float x0, float x1, float top, Col rim, Col rimDark, Col inner, Col outer, Pt glowAt) {
  const float cx = (x0 + x1) / 2, r = (x1 - x0) / 2;
  const float h = static_cast<float>(c.h());
  auto shape = [&](float inset) {
    std::vector<Pt> pts;
    for (int i = 0; i <= 32; ++i) {
      const float a = kPi + kPi * static_cast<float>(i) / 32;
      pts.push_back(Pt{cx + std::cos(a) * (r - inset), top + r + std::sin(a) * (r - inset)});
    }
    pts.push_back(Pt{x1 - inset, h + 1});
    pts.push_back(Pt{x0 + inset, h + 1});
    return Path().add(pts);
  };
  c.fill(shape(0), linear(x0, top, rim, x1, h, rimDark));
  c.fill(shape(5), radial(glowAt.x, glowAt.y, r * 1.6f, inner, outer));
  for (float rr : {r * 0.55f, r * 0.8f}) c.fillInside(stroke(ellipsePts(glowAt.x, glowAt.y, rr, rr), 1.5f, true), solid(inner), 0.6f);
  c.fillInside(stroke(shape(7).contours[0], 1.2f, true), solid(rim), 0.7f);
}

// The heroine's colours.
const Look kHeroine{rgb(252, 214, 186), rgb(226, 150, 128), rgb(200, 52, 74), rgb(240, 110, 100), rgb(130, 26, 50),
                    rgb(46, 80, 170), rgb(130, 190, 255), rgb(130, 26, 50), false};
const Col kTunic = rgb(60, 120, 220), kTunicDark = rgb(30, 50, 130), kTrim = rgb(244, 244, 250);

// The heroine from the chest up: red hair with a fringe of locks and a
// ponytail, a blue tunic with a white collar, one fist raised with a few
// links of her chain. `reach` stretches the other arm out ahead (the wide
// picture) instead of leaving it at her side.
void heroineBust(Canvas& c, const Head& h, bool reach, float reachTo) {
  const Look& k = kHeroine;
  const float swing = reach ? 1.0f : 0.0f;
  // Ponytail and the hair behind the head, in the hair's darker tones.
  // The tail rises from the tie, arcs back and falls in a curl (streaming
  // out behind her in the throw), with a few strands along it.
  const std::vector<Pt> tail = {{-28, -36},
                                {-48, -44 - 4 * swing},
                                {-64, -30 - 10 * swing},
                                {-70, -6 - 18 * swing},
                                {-66, 20 - 30 * swing},
                                {-72, 44 - 40 * swing},
                                {-84, 56 - 44 * swing}};
  inkPart(c, band(h, tail, 24, 3), h.down(-44, k.hair, 50, k.hairDark));
  for (float d : {-4.0f, 4.0f}) {
    std::vector<Pt> strand;
    for (size_t i = 1; i + 1 < tail.size(); ++i) strand.push_back(h.p(tail[i].x + d * 0.8f, tail[i].y + d * 0.3f));
    c.fill(stroke(strand, 1.0f * h.u), k.hairDark);
  }
  inkPart(c, h.oval(-6, -4, 44, 46), h.down(-50, k.hair, 40, k.hairDark));
  inkPart(c, h.poly({{-44, 0}, {-40, 54}, {-24, 60}, {-4, 36}}), h.down(0, k.hair, 60, k.hairDark));
  // Neck, shoulders and tunic, the side away from the light in shade.
  inkPart(c, h.poly({{-16, 26}, {12, 26}, {12, 66}, {-18, 66}}), h.down(30, k.skinShade, 60, k.skin));
  const Path torso = h.poly({{-62, 150}, {-58, 84}, {-40, 64}, {-8, 58}, {22, 60}, {50, 70}, {66, 92}, {70, 150}});
  const Path torsoShade = h.poly({{-66, 60}, {-34, 60}, {-26, 150}, {-66, 150}});
  inkPart(c, torso, h.down(60, kTunic, 150, kTunicDark), &torsoShade, kTunicDark);
  // Collar: a white band round a V of skin; the sash.
  c.fill(h.poly({{-18, 60}, {16, 60}, {2, 84}}), h.down(60, k.skinShade, 84, k.skin));
  c.fill(h.line({{-30, 62}, {-14, 66}, {2, 88}, {18, 64}, {32, 62}}, 5), kTrim);
  c.fill(h.line({{-58, 126}, {68, 122}}, 6), kTrim);
  c.fill(h.line({{-58, 131}, {68, 127}}, 1.5f), rgb(170, 176, 200));
  if (reach) {
    // The near arm stretched out ahead, the hand open after the throw.
    const Path under = h.poly({{40, 72}, {reachTo, 70}, {reachTo, 90}, {40, 90}});
    inkPart(c, band(h, {{38, 76}, {70, 71}, {reachTo - 22, 66}}, 30, 18), h.down(56, kTunic, 84, kTunicDark), &under, kTunicDark);
    inkPart(c, h.line({{reachTo - 26, 66}, {reachTo - 12, 65}}, 14), k.skin);
    Path hand = h.oval(reachTo - 8, 65, 8, 7);
    for (int i = 0; i < 4; ++i) {
      const float a = -0.6f + 0.36f * static_cast<float>(i);
      hand.addPath(h.line({{reachTo - 4, 65}, {reachTo - 4 + 14 * std::cos(a), 65 + 14 * std::sin(a)}}, 3.6f));
    }
    hand.addPath(h.line({{reachTo - 10, 60}, {reachTo - 2, 53}}, 4));
    inkPart(c, hand, h.down(52, k.skin, 78, k.skinShade));
    // The chain flying ahead of it, the spiked head at its end.
    for (int i = 0; i < 6; ++i) {
      const float lx = reachTo + 16 + 14 * static_cast<float>(i), ly = 64 - 4.0f * std::sin(static_cast<float>(i) * 0.7f);
      if (i % 2 == 0) {
        Path ring = h.oval(lx, ly, 7, 4.5f);
        ring.addHole(h.oval(lx, ly, 3.5f, 1.6f).contours[0]);
        inkPart(c, ring, h.down(ly - 5, rgb(230, 234, 246), ly + 5, rgb(120, 124, 150)));
      } else {
        inkPart(c, h.line({{lx - 6, ly}, {lx + 6, ly}}, 2.8f), rgb(170, 174, 196));
      }
    }
    const Pt ball = h.p(reachTo + 106, 58);
    Path spikes;
    spikes.add(starPts(ball.x, ball.y, 17 * h.u, 8 * h.u, 8, 0.2f));
    inkPart(c, spikes, rgb(200, 204, 220));
    inkPart(c, Path().add(ellipsePts(ball.x, ball.y, 11 * h.u, 11 * h.u)),
        radial(ball.x - 4 * h.u, ball.y - 4 * h.u, 14 * h.u, rgb(240, 244, 255), rgb(90, 94, 120)));
  } else {
    // The near arm down from the shoulder, the fist raised before the chest
    // with her chain wound over the knuckles.
    const Path under = h.poly({{50, 70}, {70, 70}, {70, 140}, {50, 140}});
    inkPart(c, band(h, {{44, 76}, {58, 104}, {50, 128}}, 24, 17), h.down(70, kTunic, 130, kTunicDark), &under, kTunicDark);
    inkPart(c, h.line({{48, 126}, {36, 110}, {30, 100}}, 12), h.down(96, k.skin, 130, k.skinShade));
    for (int i = 0; i < 4; ++i) {
      const float ly = 84 + 11 * static_cast<float>(i);
      inkPart(c, h.oval(18 - 2 * static_cast<float>(i), ly, i % 2 ? 2 : 5, i % 2 ? 6 : 5), rgb(196, 200, 216));
    }
    Canvas hand(c.w(), c.h());
    fist(hand, h, 26, 92, 1.1f, k.skin, k.skinShade);
    hand.threshold();
    hand.outlinePass(kOutline(), false);
    c.draw(hand, 0, 0);
  }
  // The head: skin with its far cheek in shade, the face, then the hair.
  Path head = h.oval(0, -6, 36, 40);
  head.addPath(h.poly({{-34, 0}, {-28, 24}, {-12, 42}, {10, 50}, {24, 42}, {34, 22}, {37, 2}}));
  const Path cheek = h.poly({{-40, -30}, {-26, -30}, {-26, 14}, {-14, 48}, {-40, 48}});
  inkPart(c, head, solid(k.skin), &cheek, k.skinShade);
  face(c, h, k);
  // Fringe: locks from the crown to points over the brow, a long lock down
  // each side of the face.
  Path fringe = h.poly({{-44, -6}, {-40, -36}, {-18, -50}, {12, -50}, {34, -38}, {44, -16}, {40, -8}, {0, -22}, {-30, -14}});
  const float tips[][3] = {{-26, -2, 12}, {-10, 0, 12}, {6, -4, 12}, {20, -4, 10}, {32, 2, 9}};
  for (const auto& t : tips) fringe.addPath(band(h, {{t[0] * 0.6f, -40}, {t[0] * 0.9f + 2, -20}, {t[0] + 4, t[1]}}, t[2], 1));
  fringe.addPath(band(h, {{36, -20}, {40, 4}, {38, 30}, {32, 46}}, 11, 2));
  fringe.addPath(band(h, {{-36, -12}, {-40, 14}, {-36, 40}}, 12, 3));
  inkPart(c, fringe, h.down(-52, k.hairLight, 10, k.hair));
  // Strands between the locks and a broken band of shine across the crown.
  for (const auto& t : tips) c.fill(h.line({{t[0] * 0.7f + 4, -30}, {t[0] + 5, t[1] - 8}}, 1.0f), k.hairDark);
  for (float x : {-26.0f, -10.0f, 6.0f})
    c.fill(h.line({{x, -37 + std::fabs(x + 8) * 0.2f}, {x + 10, -39 + std::fabs(x + 2) * 0.2f}}, 2.6f), rgb(255, 168, 150));
  // A gold hair tie where the ponytail starts.
  inkPart(c, h.oval(-30, -34, 4, 5, -0.5f), rgb(230, 180, 70));
}

void heroinePortrait(Canvas& out, const Ctx& ctx) {
  Canvas art(out.w() / 2, out.h() / 2);  // 176 x 240
  arch(art, 4, 172, 14, rgb(220, 190, 120), rgb(110, 80, 40), rgb(120, 170, 240), rgb(24, 36, 96), Pt{88, 96});
  heroineBust(art, Head{94, 108, 1.0f, 1}, false, 0);
  out.draw(closeUp(art, ctx, 2), 0, 0);
}

void heroineWide(Canvas& out, const Ctx& ctx) {
  Canvas art(out.w() / 2, out.h() / 2);  // 304 x 240
  arch(art, 4, 300, 14, rgb(220, 190, 120), rgb(110, 80, 40), rgb(120, 170, 240), rgb(24, 36, 96), Pt{100, 110});
  heroineBust(art, Head{88, 106, 0.95f, 1}, true, 104);
  out.draw(closeUp(art, ctx, 2), 0, 0);
}

// The rival's colours: pale silver hair, cold eyes.
const Look kRival{rgb(238, 212, 198), rgb(196, 150, 140), rgb(200, 204, 222), rgb(238, 240, 250), rgb(110, 114, 140),
                  rgb(70, 40, 130), rgb(170, 110, 255), rgb(90, 92, 120), true};
const Col kSteel = rgb(226, 230, 242), kSteelDark = rgb(90, 94, 122), kGold = rgb(214, 170, 70);
const Col kCape = rgb(122, 46, 154), kCapeDark = rgb(42, 16, 64);

// The rival knight from the chest up, facing left: an open-faced helm with
// a plume and cheek guards, silver hair falling from under it, pauldrons,
// a breastplate with gold trim and a purple cape. Her gauntlet grips the
// sword: held upright beside her, or raised over her head (`raised`).
void rivalBust(Canvas& c, const Head& h, bool raised) {
  const Look& k = kRival;
  // The cape behind the shoulders, flaring when she strikes.
  const float flare = raised ? 26.0f : 0.0f;
  inkPart(c, h.poly({{-70, 150}, {-92 - flare, 130}, {-74 - flare, 70}, {-40, 56}, {40, 56}, {70, 70}, {84, 150}}),
      h.down(56, kCape, 150, kCapeDark));
  // Hair under the helm, long down the back, in straight strands.
  inkPart(c, band(h, {{-20, -10}, {-38, 20}, {-46, 60}, {-50, 96}}, 44, 22), h.down(-10, k.hair, 96, k.hairDark));
  for (float d : {-10.0f, 0.0f, 10.0f}) c.fill(h.line({{-34 + d * 0.6f, 10}, {-44 + d * 0.8f, 60}, {-48 + d, 92}}, 1), k.hairDark);
  inkPart(c, h.poly({{-16, 26}, {12, 26}, {12, 64}, {-18, 64}}), h.down(30, k.skinShade, 60, k.skin));
  // Breastplate and pauldrons.
  const Path chest = h.poly({{-54, 150}, {-52, 86}, {-30, 62}, {0, 58}, {30, 62}, {52, 84}, {56, 150}});
  const Path chestShade = h.poly({{-60, 60}, {-28, 60}, {-20, 150}, {-60, 150}});
  inkPart(c, chest, h.down(60, kSteel, 150, kSteelDark), &chestShade, kSteelDark);
  c.fill(h.line({{-26, 66}, {0, 92}, {26, 66}}, 4), kGold);
  c.fill(h.line({{0, 92}, {0, 150}}, 3), kGold);
  inkPart(c, h.poly({{-10, 100}, {0, 94}, {10, 100}, {0, 116}}), rgb(170, 110, 255));  // a gem on the breast
  for (float side : {-1.0f, 1.0f}) {
    const float px = 52 * side;
    inkPart(c, h.oval(px, 76, 26, 20, side * 0.3f), h.down(56, kSteel, 96, side < 0 ? kSteelDark : mix(kSteel, kSteelDark, 0.5f)));
    c.fill(h.line({{px - 22 * side, 70}, {px, 58}, {px + 22 * side, 72}}, 3), kGold);
  }
  // The head, its far cheek in shade.
  Path head = h.oval(0, -4, 35, 39);
  head.addPath(h.poly({{-32, 0}, {-26, 24}, {-12, 42}, {10, 48}, {24, 42}, {33, 22}, {36, 2}}));
  const Path cheek = h.poly({{-40, -30}, {-24, -30}, {-24, 14}, {-14, 46}, {-40, 46}});
  inkPart(c, head, solid(k.skin), &cheek, k.skinShade);
  face(c, h, k, raised);
  // Silver hair over the brow, parted and straight.
  Path fringe = h.poly({{-40, -4}, {-36, -32}, {-8, -44}, {24, -40}, {38, -20}, {36, -6}, {20, -14}, {6, -6}, {-6, -18},
                        {-24, -10}});
  fringe.addPath(band(h, {{34, -16}, {38, 10}, {34, 36}}, 10, 3));
  inkPart(c, fringe, h.down(-44, k.hairLight, 30, k.hair));
  c.fill(h.line({{-6, -18}, {-18, -26}}, 1), k.hairDark);
  c.fill(h.line({{20, -14}, {26, -26}}, 1), k.hairDark);
  // The helm: a plume swept back, a crown over the hair, a gold brow band
  // with a gem, and a cheek guard.
  inkPart(c, band(h, {{-4, -60}, {-30, -74}, {-60, -70}, {-84, -50}, {-96, -22}}, 22, 8), h.down(-76, kCape, -20, kCapeDark));
  inkPart(c, h.poly({{-44, -14}, {-46, -40}, {-30, -58}, {0, -64}, {28, -58}, {42, -40}, {40, -28}, {0, -36}, {-28, -28}, {-34, -10}}),
      h.down(-64, kSteel, -14, kSteelDark));
  c.fill(h.line({{-38, -30}, {0, -38}, {40, -30}}, 3.5f), kGold);
  c.fill(h.line({{-30, -52}, {0, -58}, {24, -52}}, 1.5f), rgb(250, 252, 255));
  inkPart(c, h.poly({{-2, -36}, {4, -50}, {10, -36}, {4, -30}}), rgb(170, 110, 255));
  inkPart(c, h.poly({{-42, -16}, {-32, -12}, {-28, 26}, {-36, 34}, {-44, 20}}), h.down(-16, kSteel, 34, kSteelDark));
  // The sword and the gauntlet that holds it.
  Canvas hand(c.w(), c.h());
  if (raised) {
    inkPart(c, band(h, {{48, 80}, {44, 104}, {38, 130}}, 24, 18), h.down(70, kSteel, 130, kSteelDark));
    inkPart(c, h.line({{44, 92}, {72, 40}, {100, -40}, {116, -90}}, 9), h.down(-90, rgb(250, 252, 255), 92, rgb(180, 190, 220)));
    c.fill(h.line({{64, 52}, {106, -66}}, 2), rgb(150, 156, 190));
    inkPart(c, h.line({{28, 74}, {62, 90}}, 6), kGold);  // the cross-guard
    fist(hand, h, 42, 86, 1.2f, kSteel, kSteelDark);
  } else {
    inkPart(c, h.line({{62, 150}, {62, 90}, {62, -20}, {62, -70}}, 9), h.down(-70, rgb(250, 252, 255), 150, rgb(180, 190, 220)));
    c.fill(h.line({{62, 80}, {62, -60}}, 2), rgb(150, 156, 190));
    inkPart(c, h.line({{44, 96}, {80, 96}}, 6), kGold);
    inkPart(c, h.oval(62, 90, 5, 5), kGold);
    fist(hand, h, 58, 112, 1.2f, kSteel, kSteelDark);
  }
  hand.threshold();
  hand.outlinePass(kOutline(), false);
  c.draw(hand, 0, 0);
}

void rivalPortrait(Canvas& out, const Ctx& ctx) {
  Canvas art(out.w() / 2, out.h() / 2);  // 240 x 240
  arch(art, 24, 216, 10, rgb(214, 176, 80), rgb(90, 60, 30), rgb(170, 120, 220), rgb(40, 16, 70), Pt{120, 90});
  rivalBust(art, Head{128, 104, 1.0f, -1}, false);
  out.draw(closeUp(art, ctx, 2), 0, 0);
}

// The banner figure: the rival striking, sword raised, in a round frame.
void rivalBanner(Canvas& out, const Ctx& ctx) {
  Canvas art(out.w() / 2, out.h() / 2);  // 240 x 240
  arch(art, 10, 230, 4, rgb(214, 176, 80), rgb(90, 60, 30), rgb(173, 92, 200), rgb(42, 16, 64), Pt{120, 100});
  rivalBust(art, Head{136, 116, 0.92f, -1, -0.14f}, true);
  out.draw(closeUp(art, ctx, 2), 0, 0);
}

}  // namespace

void registerPortraits(Registry& r) {
  r.sprites[26] = rivalPortrait;
  r.sprites[27] = rivalBanner;
  r.sprites[28] = heroinePortrait;
  r.sprites[29] = heroineWide;
}

}  // namespace cg
